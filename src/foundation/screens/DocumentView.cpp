/*
 * Shows one saved document at a time: the party boxes, number, date, time, a grid of lines and a
 * total. Stepping, typing a number and picking an IMEI match end in showNumber, which sets
 * m_current and calls ShowDocument. That empties the view, fills the grid by query and has
 * loadViewedLines read the header and total back from the grid's model. ViewedDocument supplies
 * the queries and Look the captions, widths and target screen. buildScreen must run first, because
 * the other methods use the widgets it creates, and m_imei and m_found stay null for a document
 * without an IMEI search.
 */
#include "foundation/screens/DocumentView.h"
#include "foundation/screens/FirstFocus.h"

#include "foundation/Database.h"
#include "foundation/report/ReportHeading.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/PopupList.h"
#include "foundation/screens/ReportPreview.h"
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/ScreenFit.h"
#include "foundation/screens/ScreenHost.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace celvano {

namespace {

QLineEdit *readOnlyBox(QWidget *parent, const char *name, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFixedWidth(width);
    return edit;
}

QLabel *label(QWidget *parent, const QString &text, const char *name = nullptr)
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(name);
    return l;
}

// The test is exact, so 1500.0 gives "1500", while 99.5 gives "99.50" and 10.001 gives "10.00".
// The 'f' format keeps large amounts out of exponent notation.
QString amount(double value)
{
    return QString::number(value, 'f', value == std::floor(value) ? 0 : 2);
}

QPushButton *pushButton(QWidget *parent, const QString &text, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumWidth(120);
    return b;
}

} // namespace

// Both state and doc are kept by reference and must outlive the view, and state.db must be set, as
// it is dereferenced here. ClearView comes before showNumber because it reads m_last, so the view
// opens on the largest saved number.
DocumentView::DocumentView(AppState &state, ScreenHost &main, const ViewedDocument &doc, Look look)
    : m_state(state), m_main(main), m_db(*state.db), m_doc(doc), m_look(std::move(look))
{
    setObjectName(m_look.objectName);
    setWindowTitle(m_look.windowTitle);
    buildScreen();
    ClearView();
    showNumber(m_last);
    // A scan into the IMEI box, or a number typed.
    setFocusProxy(m_imei ? m_imei : m_numberBox);
    // The target is looked up when the screen is shown, through the focus proxy set just above.
    screen::focusWhenShown(this, [this] { return focusProxy(); });
}

// Builds two parts: a frame that goes into the scrolling body, and a band with the total and
// buttons that is kept in view. Widgets come first, then key handling, then the button
// connections.
void DocumentView::buildScreen()
{
    auto *frame = new QFrame(this);
    frame->setObjectName("Frame1");
    frame->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(frame);
    screen::scrollBody(this, frame);

    auto *title = label(frame, m_look.title, "lblTitle");
    QFont titleFont = title->font();
    titleFont.setPointSize(18);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet("color: #0f3d63;");
    layout->addWidget(title, 0, Qt::AlignHCenter);

    // The party on the left; number, date, time and the stepping buttons on the right.
    auto *header = new QGridLayout;
    m_code = readOnlyBox(frame, "Text1", 110);
    m_name = readOnlyBox(frame, "Text2", 320);
    m_address = readOnlyBox(frame, "Text3", 436);
    m_cnic = readOnlyBox(frame, "Text4", 220);
    m_contact = readOnlyBox(frame, "Text5", 220);
    header->addWidget(label(frame, m_look.partyCaption), 0, 0);
    header->addWidget(m_code, 0, 1);
    header->addWidget(m_name, 0, 2);
    header->addWidget(label(frame, "Address:"), 1, 0);
    header->addWidget(m_address, 1, 1, 1, 2);
    header->addWidget(label(frame, "CNIC:"), 2, 0);
    header->addWidget(m_cnic, 2, 1, 1, 2);
    header->addWidget(label(frame, "Contact#"), 3, 0);
    header->addWidget(m_contact, 3, 1, 1, 2);
    m_number = label(frame, "", "Label4");
    m_date = label(frame, "", "Label5");
    m_time = label(frame, "", "Label6");
    QFont big = m_number->font();
    big.setPointSize(12);
    big.setBold(true);
    for (QLabel *l : {m_number, m_date, m_time}) {
        l->setFont(big);
        l->setMinimumWidth(130);
    }
    header->addWidget(label(frame, m_look.numberCaption), 0, 4);
    header->addWidget(m_number, 0, 5);
    header->addWidget(label(frame, "Date:"), 1, 4);
    header->addWidget(m_date, 1, 5);
    header->addWidget(label(frame, "Time:"), 2, 4);
    header->addWidget(m_time, 2, 5);

    auto *stepper = new QHBoxLayout;
    m_previous = new QToolButton(frame);
    m_previous->setObjectName("Command7");
    m_previous->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    m_previous->setToolTip(QString::fromUtf8("پچھلا"));
    m_numberBox = new QLineEdit(frame);
    m_numberBox->setObjectName("Text6");
    m_numberBox->setFixedWidth(90);
    // Nine digits give at most 999999999, which fits a 32-bit int, so numberEntered can convert
    // the text without overflow.
    m_numberBox->setMaxLength(9);
    m_numberBox->setAlignment(Qt::AlignCenter);
    m_numberBox->setFont(big);
    m_next = new QToolButton(frame);
    m_next->setObjectName("Command8");
    m_next->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_next->setToolTip(QString::fromUtf8("اگلا"));
    for (QToolButton *b : {m_previous, m_next})
        b->setIconSize(QSize(24, 24));
    stepper->addWidget(m_previous);
    stepper->addWidget(m_numberBox);
    stepper->addWidget(m_next);
    header->addLayout(stepper, 3, 4, 1, 2, Qt::AlignLeft);
    header->setColumnStretch(3, 1);
    // Without a findByImei function the search box and its list are not made, which is why later
    // code tests m_imei and m_found for null.
    if (m_doc.findByImei)
        buildImeiSearch(frame, header);
    layout->addLayout(header);

    m_grid = new QTableView(frame);
    m_grid->setObjectName("MSM");
    m_grid->setMinimumHeight(300);
    layout->addWidget(m_grid, 1);
    // The list was created before the grid, and later siblings are stacked on top, so without this
    // the grid would cover it.
    if (m_found)
        m_found->raise();

    // TOTAL and the buttons stay in view under the scrolling part.
    auto *band = new QWidget(this);
    auto *bandLayout = new QVBoxLayout(band);
    bandLayout->setContentsMargins(0, 0, 0, 0);
    auto *totals = new QHBoxLayout;
    m_total = label(band, "0", "LbTotal");
    m_total->setFont(big);
    m_total->setMinimumWidth(140);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setFrameShape(QFrame::StyledPanel);
    totals->addStretch();
    totals->addWidget(label(band, "TOTAL:"));
    totals->addWidget(m_total);
    bandLayout->addLayout(totals);

    auto *buttons = new QHBoxLayout;
    m_show = pushButton(band, m_look.showCaption, "cmdShow");
    m_edit = pushButton(band, m_look.editCaption, "cmdEdit");
    m_edit->setToolTip("Edit this invoice");
    m_print = pushButton(band, "Print", "cmdPrint");
    m_close = pushButton(band, "Close", "cmdClose");
    buttons->addStretch();
    for (QPushButton *b : {m_show, m_edit, m_print, m_close})
        buttons->addWidget(b);
    buttons->addStretch();
    bandLayout->addLayout(buttons);
    screen::keepInView(this, band);

    screen::digitsOnly(m_numberBox);
    screen::applyConventions(this);
    // Installed after the conventions, so these filters see Enter and the arrows first.
    for (QWidget *w : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_numberBox),
                       static_cast<QWidget *>(m_imei)})
        if (w)
            w->installEventFilter(this);

    connect(m_previous, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_show, &QPushButton::clicked, this, [this] { m_main.openScreen(m_look.entryScreen); });
    connect(m_edit, &QPushButton::clicked, this, &DocumentView::editDocument);
    connect(m_print, &QPushButton::clicked, this, &DocumentView::print);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

// Adds the scan box, its search button and the list for several matches. The list is a child of
// the same frame as the box, which searchImei needs when it maps the box's position to the list's
// parent.
void DocumentView::buildImeiSearch(QWidget *frame, QGridLayout *header)
{
    auto *line = new QHBoxLayout;
    m_imei = new QLineEdit(frame);
    m_imei->setObjectName("txtIME");
    m_imei->setFixedWidth(200);
    m_imei->setPlaceholderText("IME");
    auto *search = new QToolButton(frame);
    search->setObjectName("cmdIME");
    search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    search->setToolTip("Load Invoice containing given IME");
    line->addWidget(m_imei);
    line->addWidget(search);
    header->addLayout(line, 4, 4, 1, 2, Qt::AlignLeft);
    m_found = new PopupList(frame);
    m_found->setObjectName("MsIM");
    connect(search, &QToolButton::clicked, this, &DocumentView::searchImei);
    // However the list goes (a choice, Escape or the focus elsewhere), it is emptied
    // and so is the IMEI box, ready for the next scan.
    connect(m_found, &PopupList::chosen, this, [this](int row) {
        // The number must be taken before close(), since closing goes with emptying the list.
        // Column 0 holds the document number, the same column searchImei reads for a single match.
        const int number = int(toWhole(m_found->value(row, 0)));
        m_found->close();
        m_imei->clear();
        showNumber(number);
    });
    connect(m_found, &PopupList::escaped, this, [this] {
        m_found->close();
        m_imei->clear();
        m_imei->setFocus();
    });
    // Unlike Escape, this leaves the focus where the user has moved it.
    connect(m_found, &PopupList::dismissed, this, [this] {
        m_found->close();
        m_imei->clear();
    });
}

// Runs the lines query for one number and sets up the grid's columns. Columns past
// ViewHeaderColumn are hidden but stay in the model, because loadViewedLines takes the header from
// them.
void DocumentView::fillLines(int number)
{
    GridModel *lines = FillGrid(m_db, viewLinesQuery(m_doc), m_grid, {number});
    // Grid columns count from 1 and the array from 0: column 1 takes widths[0] and column 9 takes
    // widths[8].
    for (int column = 1; column <= 9; ++column)
        setColumnWidthTwips(m_grid, column, m_look.widths[size_t(column - 1)]);
    // The header's values ride on every line; the view shows them above the grid.
    for (int column = ViewHeaderColumn + 1; column < lines->columnCount(); ++column)
        m_grid->setColumnHidden(column, true);
    for (int column : m_look.centred)
        lines->setAlignment(column, Qt::AlignCenter);
    for (int column : m_look.right)
        lines->setAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

// Expects `lines` to be filled already for the same number; it runs no lines query itself. For an
// empty model the header stays unset and the total 0, but the largest number is still returned.
ViewedLoad loadViewedLines(Database &db, const ViewedDocument &doc, int number, GridModel &lines)
{
    ViewedLoad load;
    // Read before the early return, so a gap in the numbering still gives the caller a current
    // largest number.
    load.last = lastDocumentNumber(db, doc);
    if (lines.rowCount() == 0)
        return load;
    // Grid columns count from 1: query column c is grid column c + 1.
    load.header = viewedHeaderOf(doc, number, [&](int c) { return lines.value(0, c + 1); });
    // While rows are still waiting to be fetched, adding up the model would give only part of the
    // total, so the database works it out. Once everything is loaded the Net cells are added here:
    // 100 and 250.5 give 350.5.
    if (lines.canFetchMore()) {
        load.total = viewTotal(db, doc, number);
    } else {
        const int net = 9; // the grid column of Net
        for (int row = 0; row < lines.rowCount(); ++row)
            load.total += toNumber(lines.value(row, net));
    }
    return load;
}

// Print follows the reports right, and Show needs just the entry screen to be available. Edit
// needs both the edit right and that screen. ClearView and ShowDocument call this, so the rights
// are looked up again at each showing.
void DocumentView::applyRights()
{
    const Rights &rights = m_state.rights(m_look.rights);
    const bool entry = m_main.isAvailable(m_look.entryScreen);
    m_print->setEnabled(rights.reports);
    m_edit->setEnabled(rights.edit && entry);
    m_show->setEnabled(entry);
}

void DocumentView::clearBoxes()
{
    for (QLineEdit *edit : {m_code, m_address, m_cnic, m_contact, m_numberBox})
        edit->clear();
    for (QLabel *l : {m_number, m_date, m_time})
        l->clear();
    m_total->setText("0");
    // On the first call the grid has no model yet, the cast gives null, and the grid is set up by
    // a query that finds nothing. Later calls empty the existing model.
    if (auto *lines = qobject_cast<GridModel *>(m_grid->model()))
        lines->clear();
    else
        fillLines(-1); // no document has a negative number: the headings only
    // Read here so that print() uses the setting as it stood when the view was last cleared or
    // loaded.
    m_printHeading = SettingsStore(m_db).headingFlag(m_look.heading);
}

void DocumentView::ClearView()
{
    clearBoxes();
    m_last = lastDocumentNumber(m_db, m_doc);
    applyRights();
}

// The order matters: the boxes are emptied first, then the grid is filled, and only then can the
// header and total be read from its model.
void DocumentView::ShowDocument(int number)
{
    clearBoxes();
    fillLines(number);
    // The cast is dereferenced without a check, so this relies on fillLines having left a
    // GridModel in the grid.
    const ViewedLoad load =
        loadViewedLines(m_db, m_doc, number, *qobject_cast<GridModel *>(m_grid->model()));
    m_last = load.last;
    applyRights();
    // A number without lines stops here, after the largest number and the rights have been
    // refreshed, with an empty grid and a total of 0.
    if (!load.header)
        return;
    const ViewedHeader &h = *load.header;
    m_code->setText(h.partyCode);
    m_name->setText(h.name);
    m_address->setText(h.address);
    m_cnic->setText(h.cnic);
    m_contact->setText(h.contact);
    m_number->setText(h.number);
    m_date->setText(h.date);
    m_time->setText(h.time);
    m_total->setText(amount(load.total));
}

// The common way to change documents. m_current is set even when the number has no document, so
// stepping goes on from a gap.
void DocumentView::showNumber(int number)
{
    m_current = number;
    ShowDocument(m_current);
    // Has to follow ShowDocument, whose clearBoxes empties this box.
    m_numberBox->setText(QString::number(m_current));
}

// Moves by number, not to the next existing document, so a deleted or unused number shows as an
// empty view.
void DocumentView::step(int by)
{
    // Stops at 1, and also at 0, which is the current number when nothing is saved.
    if (by < 0 && m_current < 2)
        return;
    // Documents saved since the last showing can be reached.
    if (by > 0 && m_current >= lastDocumentNumber(m_db, m_doc))
        return;
    // At 7 with 7 the largest, a step of 1 has already returned above; once 8 is saved, the same
    // step shows 8.
    showNumber(m_current + by);
}

void DocumentView::numberEntered()
{
    // Enter in an empty box reloads the document being shown.
    if (m_numberBox->text().isEmpty())
        m_numberBox->setText(QString::number(m_current));
    showNumber(m_numberBox->text().toInt());
    // Selects the number so that the next one typed replaces it.
    m_numberBox->selectAll();
}

// No match gives a warning, one match is shown at once, and several open the list below the box,
// whose chosen handler then shows the document.
void DocumentView::searchImei()
{
    const QString imei = m_imei->text().trimmed();
    if (imei.isEmpty())
        return;
    const Rows rows = m_doc.findByImei(m_db, imei);
    if (rows.empty()) {
        showWarning(this, "Record not found in sale.", "No Record");
        m_imei->setFocus();
        return;
    }
    if (rows.size() == 1) {
        showNumber(int(toWhole(rows.front().value(0))));
        return;
    }
    // mapTo needs the list's parent to be an ancestor of the box; both were created in the same
    // frame.
    const QPoint under = m_imei->mapTo(m_found->parentWidget(), QPoint(0, m_imei->height()));
    // Starts 300 pixels left of the box so that the wide list fits beside it. With the box at x
    // 700 to 900, the list covers 400 to 920.
    m_found->setGeometry(under.x() - 300, under.y(), 520, 160);
    m_found->open(rows);
    const std::pair<int, int> widths[] = {{1, 900}, {2, 1500}, {3, 700}, {4, 2600}};
    for (const auto &[column, twips] : widths)
        setColumnWidthTwips(m_found, column, twips);
}

// Returning true keeps a handled key from the box itself and from filters installed earlier.
// Returning false lets normal handling go on, as it must for the focus event.
bool DocumentView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == m_numberBox) {
        // After the click that gave the focus has placed the caret.
        QTimer::singleShot(0, m_numberBox, &QLineEdit::selectAll);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == m_numberBox && enter) {
        numberEntered();
        return true;
    }
    if (watched == m_imei && enter) {
        searchImei();
        return true;
    }
    if ((watched == m_name || watched == m_numberBox) &&
        (key == Qt::Key_Up || key == Qt::Key_Down)) {
        // Up goes to the higher number and Down to the lower one.
        step(key == Qt::Key_Up ? 1 : -1);
        return true;
    }
    return false;
}

void DocumentView::editDocument()
{
    const int number = m_number->text().toInt(); // empty on a gap: 0, which loads nothing
    // Loading clears the entry screen: lines stored there and not saved would be lost.
    int saveState = 0;
    // The call goes by method name. If the screen is not open or has no such method, saveState
    // stays 0 and no question is asked.
    if (QWidget *open = m_main.openedScreen(m_look.entryScreen))
        QMetaObject::invokeMethod(open, "saveState", Q_RETURN_ARG(int, saveState));
    if (saveState == 1 &&
        !askQuestion(this, "This record is not saved. Do you want to clear it?", "Clear", false))
        return;
    // editRoutine is also found by name at run time, so it must match an invokable method of the
    // entry screen that takes one int. Nothing is loaded if the screen does not open.
    if (QWidget *entry = m_main.openScreen(m_look.entryScreen))
        QMetaObject::invokeMethod(entry, m_look.editRoutine, Q_ARG(int, number));
}

void DocumentView::print()
{
    if (m_grid->model()->rowCount() == 0)
        return;
    // The header is put together from the texts on screen, in the field order of ViewedHeader; the
    // lines are left to the document's own print function, which gets m_current.
    const ViewedHeader header{m_code->text(), m_name->text(),    m_address->text(),
                              m_cnic->text(), m_contact->text(), m_number->text(),
                              m_date->text(), m_time->text()};
    ReportRequest request;
    runReportingErrors(
        this, [&] { request = m_doc.print(m_db, m_state, m_current, header, m_printHeading); });
    // An empty layout means the request was not filled in, for example because building it failed,
    // so no preview is opened.
    if (!request.layout.isEmpty())
        showDocumentPrint(this, m_state, request);
}

// A ReportError is caught inside, to be shown with its own text under the title "Report"; other
// errors pass on to runReportingErrors. Either way preview is still null, so callers must check
// it.
ReportPreview *showDocumentPrint(QWidget *owner, AppState &state, const ReportRequest &request)
{
    ReportPreview *preview = nullptr;
    runReportingErrors(owner, [&] {
        try {
            preview = ShowReport(request, *state.db, ReportHeading::of(state), owner->window());
        } catch (const ReportError &e) {
            showError(owner, e.text(), "Report");
        }
    });
    return preview;
}

} // namespace celvano
