/*
 * Shows a filled report page by page and sends it to a printer or a PDF. ShowReport() fills the
 * report first and then opens the window, which lays it out as a ReportDocument. The keys, buttons
 * and boxes lead to showPage(), setZoom() or setPaper(), and these end in render(), which draws
 * the current page as an image for the label in the scroll area. Printing and saving take the same
 * document, so they use the paper chosen on screen but not the zoom. Their outcome goes to the
 * status line.
 */
#include "foundation/screens/ReportPreview.h"

#include "foundation/report/ReportEngine.h"
#include "foundation/report/ReportOutput.h"
#include "foundation/screens/ScreenFit.h"
#include "foundation/screens/ScreenKeys.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace celvano {

namespace {

// Pixels to an inch of paper at zoom 1, before the display's own pixel ratio: 1440 twips take 96
// pixels.
constexpr double ScreenDpi = 96;

// One function shared by all previews. It is created empty on first use, so installing it does not
// depend on the order in which statics are set up.
ReceiptPrinting &receiptPrinting()
{
    static ReceiptPrinting installed;
    return installed;
}

QToolButton *toolButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Reached by Tab but not by a click, so clicking a button leaves the focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

// The document is laid out from m_report, not from the argument, which has been moved from by
// then. This relies on m_report being declared before m_document in the class.
ReportPreview::ReportPreview(Report report, QWidget *parent)
    : QWidget(parent, Qt::Window), m_report(std::move(report)),
      m_document(std::make_unique<ReportDocument>(m_report))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(m_report.caption());
    buildWindow();
    // A receipt reads best at its own size; a full page across the window.
    m_zoom = m_report.layout().page.thermal ? 1.0 : FitWidth;
    // The value has to be one of the list's own for findData() to find it: 1.0 is the 100% entry.
    // For a receipt the index changes and setZoom() runs through the signal; Fit Width is current
    // already, and the page is first drawn by showPage() below.
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(m_zoom));
    // As a document viewer opens: most of the screen, centred on it.
    screen::placeOnScreen(this, 0.9);
    showPage(0);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildWindow()
{
    auto *bar = new QHBoxLayout;
    m_first = toolButton(QStringLiteral("cmdFirst"), tr("First"), this);
    m_previous = toolButton(QStringLiteral("cmdPrevious"), tr("Previous"), this);
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("txtPage"));
    m_pageCount = new QLabel(this);
    m_next = toolButton(QStringLiteral("cmdNext"), tr("Next"), this);
    m_last = toolButton(QStringLiteral("cmdLast"), tr("Last"), this);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cboZoom"));
    // The two fits must stay at indexes 0 and 1, with the percentages rising from index 2: zooming
    // by the wheel counts on it.
    m_zoomBox->addItem(tr("Fit Width"), FitWidth);
    m_zoomBox->addItem(tr("Whole Page"), WholePage);
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    m_zoomBox->setCurrentIndex(0);
    m_paperBox = new QComboBox(this);
    m_paperBox->setObjectName(QStringLiteral("cboPaper"));
    m_paperBox->addItem(QStringLiteral("A4"), int(QPageSize::A4));
    m_paperBox->addItem(QStringLiteral("Letter"), int(QPageSize::Letter));
    m_paperBox->addItem(QStringLiteral("Legal"), int(QPageSize::Legal));
    m_paperBox->setVisible(!m_report.layout().page.thermal);
    auto *printButton = toolButton(QStringLiteral("cmdPrint"), tr("Print"), this);
    auto *pdfButton = toolButton(QStringLiteral("cmdSavePdf"), tr("Save as PDF"), this);
    auto *closeButton = toolButton(QStringLiteral("cmdClose"), tr("Close"), this);

    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_first, m_previous, m_pageBox, m_pageCount, m_next, m_last, m_zoomBox, m_paperBox})
        bar->addWidget(widget);
    bar->addStretch();
    bar->addWidget(printButton);
    bar->addWidget(pdfButton);
    bar->addWidget(closeButton);

    m_pageView = new QLabel;
    m_pageView->setObjectName(QStringLiteral("pageView"));
    m_pageView->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_pageView);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->viewport()->installEventFilter(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_status);

    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(m_document->pageCount() - 1); });
    // The box counts pages from 1 and showPage() from 0.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) { showPage(page - 1); });
    // Connected after both lists are filled, because the first item added to an empty combo box
    // becomes current and signals it. That would set the zoom and lay out the document again while
    // the window is being built.
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this] { setZoom(m_zoomBox->currentData().toDouble()); });
    connect(m_paperBox, &QComboBox::currentIndexChanged, this,
            [this] { setPaper(QPageSize::PageSizeId(m_paperBox->currentData().toInt())); });
    connect(printButton, &QToolButton::clicked, this, &ReportPreview::print);
    connect(pdfButton, &QToolButton::clicked, this, &ReportPreview::askAndSavePdf);
    connect(closeButton, &QToolButton::clicked, this, &QWidget::close);
}

void ReportPreview::showPage(int page)
{
    // Callers may pass a page out of range: of 3 pages, showPage(3) shows index 2 and showPage(-1)
    // index 0. The inner max keeps the upper limit at 0 when the document has no pages.
    m_page = std::clamp(page, 0, std::max(0, m_document->pageCount() - 1));
    const int pages = m_document->pageCount();
    // Setting the range or the value can emit valueChanged, which would call showPage() again from
    // inside itself.
    const QSignalBlocker blocker(m_pageBox);
    m_pageBox->setRange(1, std::max(1, pages));
    m_pageBox->setValue(m_page + 1);
    m_pageCount->setText(tr("of %1").arg(pages));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < pages);
    m_last->setEnabled(m_page + 1 < pages);
    render();
}

void ReportPreview::setZoom(double zoom)
{
    m_zoom = zoom;
    render();
}

void ReportPreview::setPaper(QPageSize::PageSizeId paper)
{
    // Other paper can break the report into a different number of pages, so the current page goes
    // through showPage() to be clamped again and to refresh the count and the buttons.
    m_document = std::make_unique<ReportDocument>(m_report, paper);
    showPage(m_page);
}

void ReportPreview::render()
{
    // Twips to inches: 12240 by 15840 becomes 8.5 by 11.
    const QSizeF paperInches = m_document->pageSizeTwips() / 1440.0;
    double zoom = m_zoom;
    const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
    // The fits are worked out afresh at each drawing, and m_zoom keeps the negative marker. On
    // paper of 8.5 by 11 inches with 816 by 528 pixels of room, Fit Width gives 816 / (8.5 * 96) =
    // 1. Whole Page takes the smaller of 816 / 8.5 = 96 and 528 / 11 = 48, and 48 / 96 gives 0.5.
    if (zoom == FitWidth)
        zoom = room.width() / (paperInches.width() * ScreenDpi);
    else if (zoom == WholePage)
        zoom = std::min(room.width() / paperInches.width(), room.height() / paperInches.height()) /
               ScreenDpi;
    // A viewport narrower than the 24 pixels of margin makes the room negative, and a fit with it;
    // the lower limit still leaves a size that can be drawn.
    zoom = std::clamp(zoom, 0.1, 8.0);
    const double ratio = devicePixelRatioF();
    // Drawn in the display's real pixels and then marked with the ratio, so the page is sharp but
    // no larger. At ratio 2 and zoom 1, 8.5 inches are drawn 1632 pixels wide and take up 816.
    QImage image = renderPage(*m_document, m_page, ScreenDpi * zoom * ratio);
    image.setDevicePixelRatio(ratio);
    m_pageView->setPixmap(QPixmap::fromImage(image));
}

bool ReportPreview::saveAsPdf(const QString &fileName)
{
    try {
        writePdf(*m_document, fileName);
    } catch (const ReportError &e) {
        status(e.text());
        return false;
    }
    status(tr("Saved as %1").arg(QDir::toNativeSeparators(fileName)));
    return true;
}

void ReportPreview::askAndSavePdf()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("Save as PDF"), folder + '/' + m_report.caption() + QStringLiteral(".pdf"),
        tr("PDF files (*.pdf)"));
    // An empty name means the dialog was cancelled. "totals" is saved as "totals.pdf", while
    // "totals.PDF" keeps its name.
    if (!fileName.isEmpty())
        saveAsPdf(fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                      ? fileName
                      : fileName + ".pdf");
}

// Replaces what was installed before. Previews already open use the new one too, since print()
// looks it up each time; an empty function sends thermal pages the ordinary way.
void installReceiptPrinting(ReceiptPrinting printing)
{
    receiptPrinting() = std::move(printing);
}

// The printer's name is asked for at each print, so a change made while the preview is open
// counts.
bool ReportPreview::print()
{
    // The counter's current printer; one the print service no longer knows leaves the
    // system's default, as the status line then says.
    const QString current = printer();
    // Three answers are possible: no value falls through to ordinary printing below, an empty text
    // means the receipt was sent, and any other text is the failure to show. A failure ends here
    // and does not try the ordinary way.
    if (m_report.layout().page.thermal && receiptPrinting()) {
        if (const std::optional<QString> failed = receiptPrinting()(*m_document, current)) {
            status(failed->isEmpty() ? tr("Sent to the receipt printer %1.").arg(current)
                                     : *failed);
            return failed->isEmpty();
        }
    }
    QPrinterInfo printerInfo = QPrinterInfo::printerInfo(current);
    if (current.isEmpty() || printerInfo.isNull())
        printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull()) {
        status(tr("No default printer is set up on this computer; nothing was printed."));
        return false;
    }
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    try {
        printDocument(*m_document, printer);
    } catch (const ReportError &e) {
        status(e.text());
        return false;
    }
    // Names the printer really used, which differs from `current` when the default stood in.
    status(tr("Sent to the printer %1.").arg(printerInfo.printerName()));
    return true;
}

void ReportPreview::status(const QString &text)
{
    m_status->setText(text);
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    // A key arrives here once the focused control has left it unhandled.
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        break;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        break;
    // Home and End need Ctrl; alone they are taken and do nothing.
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier)
            showPage(0);
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier)
            showPage(m_document->pageCount() - 1);
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        if (event->matches(QKeySequence::Print))
            print();
        else
            QWidget::keyPressEvent(event);
    }
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    // Negative zooms are the two fits. A plain factor does not depend on the window's size, so
    // nothing has to be drawn again for it.
    QWidget::resizeEvent(event);
    if (m_zoom < 0)
        render();
}

// The new fit is queued, so the viewport finishes its resize before render() puts a new pixmap
// into it. Apart from the wheel with Ctrl, events go on to the viewport, which keeps plain
// scrolling working.
bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // A fitted page follows the room it is shown in, which is known only once the
    // viewport itself has been laid out.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_zoom < 0)
        QMetaObject::invokeMethod(this, &ReportPreview::render, Qt::QueuedConnection);
    // Ctrl and the wheel zoom, as in most viewers.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int step = wheel->angleDelta().y() > 0 ? 1 : -1;
            // Index 2 is the lowest the wheel reaches, so from either fit a step in any direction
            // lands on 50%. From 100%, index 4, a step up gives 125%. Moving the list sets the
            // zoom through its signal.
            m_zoomBox->setCurrentIndex(
                std::clamp(m_zoomBox->currentIndex() + step, 2, m_zoomBox->count() - 1));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// The window deletes itself when closed, so a caller must not keep the returned pointer past that.
// The screen that opened it is held by a QPointer, which turns null if that screen goes first.
ReportPreview *openPreview(Report report, const std::function<QString()> &printer, QWidget *parent)
{
    auto *preview = new ReportPreview(std::move(report), parent);
    preview->setPrinter(printer);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // When the preview goes, the screen that opened it has the keyboard again.
    QObject::connect(preview, &QObject::destroyed,
                     [owner = QPointer<QWidget>(parent)] { screen::giveFocusBack(owner); });
    preview->show();
    preview->raise();
    preview->activateWindow();
    return preview;
}

} // namespace

// The report is filled before openPreview() is entered, so an exception from the query leaves no
// window behind.
ReportPreview *ShowReport(Report report, Database &db, const QString &query,
                          const QVariantList &values, bool withHeading,
                          const ReportHeading &heading, QWidget *parent)
{
    return openPreview(fillReport(std::move(report), db, query, values, withHeading, heading),
                       heading.printer, parent);
}

ReportPreview *ShowReport(const ReportRequest &request, Database &db, const ReportHeading &heading,
                          QWidget *parent)
{
    return openPreview(fillReport(request, db, heading), heading.printer, parent);
}

} // namespace celvano
