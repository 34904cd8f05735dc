/*
 * Builds a read-only view of one stored purchase and moves it through the purchase numbers.
 * Stepping, typing a number and construction all set m_current and then call ShowPurchase, which
 * empties the view before it reads the header, lines and total from the database. Because that
 * emptying also wipes the number box, each of these paths writes the box again afterwards. A
 * number without a purchase leaves the number label and the grid empty, and editing and printing
 * rely on that state. The two free functions at the end turn a voucher request into a preview,
 * with failures reported as messages.
 */
#include "purchasing/screens/frmStockInVw.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Settings.h"
#include "foundation/report/ReportHeading.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ReportPreview.h"
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/ScreenHost.h"
#include "purchasing/screens/frmStockIn.h"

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

// The box refuses typing but can still take the focus and receive key presses, which the arrow
// keys in the supplier name box depend on. The parent owns it.
QLineEdit *readOnlyBox(QWidget *parent, const char *name, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFixedWidth(width);
    return edit;
}

// Fixed captions pass no name; labels that are filled later get one.
QLabel *label(QWidget *parent, const QString &text, const char *name = nullptr)
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(name);
    return l;
}

// Whole values lose their decimals and others are rounded to two: 1500 gives "1500", 1500.5 gives
// "1500.50". The 'f' format keeps large totals out of exponent notation.
QString amount(double value)
{
    return QString::number(value, 'f', value == std::floor(value) ? 0 : 2);
}

// The lines of purchase `number` in the grid, with the grid's widths and alignments.
GridModel *fillLines(Database &db, QTableView *grid, int number)
{
    GridModel *lines = FillGrid(db, purchaseViewQuery(), grid, {number});
    // IMEIs are shown whole: wider than their designed 1,500 twips in today's fonts.
    const std::pair<int, int> widths[] = {{1, 600},  {2, 3000}, {3, 2500}, {4, 2500}, {5, 1900},
                                          {6, 1900}, {7, 810},  {8, 1200}, {9, 1400}};
    // Column 0 is not in the list, so it keeps whatever width FillGrid leaves it.
    for (const auto &[column, twips] : widths)
        setColumnWidthTwips(grid, column, twips);
    for (int column : {1, 8})
        lines->setAlignment(column, Qt::AlignCenter);
    lines->setAlignment(9, Qt::AlignRight | Qt::AlignVCenter);
    return lines;
}

} // namespace

// The order matters: the widgets must exist before ClearView touches them, and ClearView must have
// read m_last before it becomes the starting number. The view therefore opens on the highest
// purchase number.
frmStockInVw::frmStockInVw(AppState &state, ScreenHost &main)
    : m_state(state), m_main(main), m_db(*state.db)
{
    setObjectName("frmStockInVw");
    setWindowTitle("Stock in View");
    buildScreen();
    ClearView();
    m_current = m_last;
    ShowPurchase(m_current);
    // ShowPurchase has just emptied this box through ClearView, so the number is written last.
    m_numberBox->setText(QString::number(m_current));
}

// Creates the widgets, installs the key handling and connects the buttons. It reads no purchase
// data; the grid gets its model in the first ClearView.
void frmStockInVw::buildScreen()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName("Frame1");
    frame->setFixedWidth(1180);
    frame->setFrameShape(QFrame::StyledPanel);
    // The frame has a fixed width, so a wider window adds margins on both sides while extra height
    // goes to the frame.
    outer->addWidget(frame, 1, Qt::AlignHCenter);
    auto *layout = new QVBoxLayout(frame);

    auto *title = label(frame, "STOCK IN VIEW", "lblTitle");
    QFont titleFont = title->font();
    titleFont.setPointSize(18);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet("color: #0f3d63;");
    layout->addWidget(title, 0, Qt::AlignHCenter);

    // The supplier on the left; number, date, time and the stepping buttons on the right.
    auto *header = new QGridLayout;
    m_code = readOnlyBox(frame, "Text1", 110);
    m_name = readOnlyBox(frame, "Text2", 320);
    m_address = readOnlyBox(frame, "Text3", 436);
    m_cnic = readOnlyBox(frame, "Text4", 220);
    m_contact = readOnlyBox(frame, "Text5", 220);
    header->addWidget(label(frame, "Supplier:"), 0, 0);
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
    header->addWidget(label(frame, "P.No:"), 0, 4);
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
    // Nine digits are at most 999999999, which fits an int, so toInt in numberEntered cannot
    // overflow.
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
    // The empty column 3 takes the spare width and pushes the number, date and time block to the
    // right edge.
    header->setColumnStretch(3, 1);
    layout->addLayout(header);

    m_grid = new QTableView(frame);
    m_grid->setObjectName("MSM");
    m_grid->setMinimumHeight(300);
    layout->addWidget(m_grid, 1);

    auto *totals = new QHBoxLayout;
    m_total = label(frame, "0", "LbTotal");
    m_total->setFont(big);
    m_total->setMinimumWidth(140);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setFrameShape(QFrame::StyledPanel);
    totals->addStretch();
    totals->addWidget(label(frame, "TOTAL:"));
    totals->addWidget(m_total);
    layout->addLayout(totals);

    auto *buttons = new QHBoxLayout;
    m_show = new QPushButton("Show Purchase", frame);
    m_show->setObjectName("cmdShow");
    m_edit = new QPushButton("Edit Invoice", frame);
    m_edit->setObjectName("cmdEdit");
    m_edit->setToolTip("Edit this invoice");
    m_print = new QPushButton("Print", frame);
    m_print->setObjectName("cmdPrint");
    m_close = new QPushButton("Close", frame);
    m_close->setObjectName("cmdClose");
    buttons->addStretch();
    for (QPushButton *b : {m_show, m_edit, m_print, m_close}) {
        b->setMinimumWidth(120);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    screen::digitsOnly(m_numberBox);
    screen::applyConventions(this);
    // Installed after the conventions, so these filters see Enter and the arrows first.
    m_name->installEventFilter(this);
    m_numberBox->installEventFilter(this);

    connect(m_previous, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { step(1); });
    // Opens the purchase screen without loading anything into it, unlike Edit Invoice, which
    // passes the shown number on.
    connect(m_show, &QPushButton::clicked, this, [this] { m_main.openScreen("frmStockIn"); });
    connect(m_edit, &QPushButton::clicked, this, &frmStockInVw::editInvoice);
    connect(m_print, &QPushButton::clicked, this, &frmStockInVw::print);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

// Editing needs both the edit right and an available purchase screen, while Show Purchase needs
// only the screen. ClearView calls this, so the buttons are set again each time a purchase is
// shown.
void frmStockInVw::applyRights()
{
    const Rights &purchase = m_state.rights(PurchaseSection);
    m_print->setEnabled(purchase.reports);
    m_edit->setEnabled(purchase.edit && m_main.isAvailable("frmStockIn"));
    m_show->setEnabled(m_main.isAvailable("frmStockIn"));
}

// The first call finds no GridModel on the grid and runs a query that matches nothing, to get the
// headings. Later calls only drop the lines from the model already there.
void frmStockInVw::ClearView()
{
    for (QLineEdit *edit : {m_code, m_address, m_cnic, m_contact, m_numberBox})
        edit->clear();
    for (QLabel *l : {m_number, m_date, m_time})
        l->clear();
    m_total->setText("0");
    if (auto *lines = qobject_cast<GridModel *>(m_grid->model()))
        lines->clear();
    else
        fillLines(m_db, m_grid, -1); // no purchase has a negative number: the headings only
    // Read again at each clearing, so a changed heading setting applies from the next purchase
    // shown.
    m_printHeading = SettingsStore(m_db).headingFlag(Heading::Purchase);
    m_last = lastPurchaseNumber(m_db);
    applyRights();
}

// Leaves m_current alone and the number box empty, so a caller that moves to another purchase must
// set both itself.
void frmStockInVw::ShowPurchase(int number)
{
    ClearView();
    const StoredPurchase p = readStoredPurchase(m_db, number);
    if (!p.found)
        return;
    m_code->setText(p.supplierCode);
    m_name->setText(p.name);
    m_address->setText(p.address);
    m_cnic->setText(p.cnic);
    m_contact->setText(p.contact);
    m_number->setText(QString::number(number));
    m_date->setText(p.date);
    m_time->setText(p.time);
    fillLines(m_db, m_grid, number);
    // The total comes from its own query, not from adding up the grid's lines.
    m_total->setText(amount(purchaseViewTotal(m_db, number)));
}

// Moves by number, not by existing purchase, so a gap in the numbering shows as an empty view.
// Going back stops at 1; going forward stops at the largest number stored at that moment. With
// m_current 40 and 40 the largest, next does nothing until 41 is saved.
void frmStockInVw::step(int by)
{
    if (by < 0 && m_current < 2)
        return;
    // Purchases saved since the last showing can be reached.
    if (by > 0 && m_current >= lastPurchaseNumber(m_db))
        return;
    m_current += by;
    ShowPurchase(m_current);
    m_numberBox->setText(QString::number(m_current));
}

void frmStockInVw::numberEntered()
{
    // Enter in an empty box falls back to the current number and so reloads that purchase.
    if (m_numberBox->text().isEmpty())
        m_numberBox->setText(QString::number(m_current));
    // The number must be taken before ShowPurchase empties the box. Writing it back also
    // normalises it: "007" becomes "7".
    m_current = m_numberBox->text().toInt();
    ShowPurchase(m_current);
    m_numberBox->setText(QString::number(m_current));
    m_numberBox->selectAll();
}

// Returning true consumes the key, so neither the conventions' filters nor the box itself handles
// it; everything else passes through with false.
bool frmStockInVw::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == m_numberBox) {
        // After the click that gave the focus has placed the caret.
        QTimer::singleShot(0, m_numberBox, &QLineEdit::selectAll);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == m_numberBox && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        numberEntered();
        return true;
    }
    if (watched == m_name && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        // Up goes to the higher number and Down to the lower one, from the supplier name box only.
        step(key == Qt::Key_Up ? 1 : -1);
        return true;
    }
    return false;
}

void frmStockInVw::editInvoice()
{
    const int number = m_number->text().toInt(); // empty on a gap: 0, which loads nothing
    // Loading clears the purchase screen: lines stored there and not saved would be lost.
    auto *open = qobject_cast<frmStockIn *>(m_main.openedScreen("frmStockIn"));
    // The question comes up only when the purchase screen is already open with saveState 1.
    // Answering no leaves that screen untouched.
    if (open && open->saveState() == 1 &&
        !askQuestion(this, "This record is not saved. Do you want to clear it?", "Clear", false))
        return;
    // When the screen does not open as a frmStockIn, the cast gives null and nothing is loaded.
    if (auto *purchase = qobject_cast<frmStockIn *>(m_main.openScreen("frmStockIn")))
        purchase->EditCard(number);
}

void frmStockInVw::print()
{
    // An empty grid means there is no purchase line to print, as on a gap in the numbers.
    if (m_grid->model()->rowCount() == 0)
        return;
    // The fields are filled by position, so this order must match the members of VoucherTexts.
    const VoucherTexts texts{m_name->text(),   m_address->text(), m_cnic->text(), m_contact->text(),
                             m_number->text(), m_date->text(),    m_time->text()};
    showPurchaseVoucher(this, m_state, purchaseVoucher(texts, m_current, m_printHeading));
}

ReportPreview *showPurchaseVoucher(QWidget *owner, AppState &state, const ReportRequest &request)
{
    // Stays null when ShowReport throws, which is how the caller learns that no preview opened.
    ReportPreview *preview = nullptr;
    runReportingErrors(owner, [&] {
        try {
            preview = ShowReport(request, *state.db, ReportHeading::of(state), owner->window());
        } catch (const ReportError &e) {
            // A ReportError is shown here under its own title and goes no further; other
            // exceptions leave the lambda for runReportingErrors.
            showError(owner, e.text(), "Report");
        }
    });
    return preview;
}

void printPurchaseFromScreen(QWidget *screen, AppState &state, int saveState,
                             const VoucherTexts &texts, int number, bool withHeading)
{
    runReportingErrors(screen, [&] {
        const ScreenVoucher voucher =
            screenPurchaseVoucher(*state.db, state.CompN, saveState, texts, number, withHeading);
        // A refusal takes precedence over a request. With neither set, nothing happens and no
        // message appears.
        if (voucher.refusal)
            showRefusal(screen, *voucher.refusal);
        else if (voucher.request)
            showPurchaseVoucher(screen, state, *voucher.request);
    });
}

} // namespace celvano
