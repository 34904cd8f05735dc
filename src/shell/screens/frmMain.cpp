/*
 * Builds the dashboard: a centred frame with the business name and details, a grid of buttons that
 * open other screens through the main window and, for users with the right to it, a panel of the
 * day's figures. The constructor decides on the panel first, because button sizes, spacing and
 * margins depend on it, then lays out the widgets and calls load(). That call fills the shared
 * AppState from the database, runs the data update and stock recount, turns the navigation on and
 * refreshes the panel. Clicks go back to the main window, which opens the screen or ends the
 * program.
 */
#include "shell/screens/frmMain.h"

#include "auth/Rights.h"
#include "foundation/AppState.h"
#include "foundation/Display.h"
#include "foundation/Ledger.h"
#include "foundation/Settings.h"
#include "foundation/screens/Brand.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/ScreenConventions.h"
#include "maintenance/DataUpdate.h"
#include "reports/screens/DayPanel.h"
#include "shell/StartOfDay.h"
#include "shell/screens/ScreenIcons.h"
#include "shell/screens/frmMDI.h"

#include <QDate>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace celvano {

namespace {

struct DashboardButton
{
    const char *objectName;
    const char *caption;
    const char *screen;
    // -1 is also the default of openScreen, so a row names a tab only when it needs one, as Add
    // does with 0.
    int tab = -1;
};

// Four rows of three; Exit takes the last row.
const DashboardButton Buttons[] = {
    {"cmdStockReturn", "Stock Return", "frmStockRet"},
    {"cmdInvoice", "Invoice", "frmInvoice"},
    {"cmdPurchase", "Purchase", "frmStockIn"},
    {"cmdStockReturnView", "Stock Return View", "frmPRView"},
    {"cmdInvoiceView", "Invoice View", "frmInvVw"},
    {"cmdPurchaseView", "Purchase View", "frmStockInVw"},
    {"cmdSaleReturn", "Sale Return", "frmSaleRet"},
    {"cmdSearch", "Search", "frmSearch"},
    {"cmdAdd", "Add", "frmAdd", 0},
    {"cmdSaleReturnView", "Sale Return View", "frmSaleRetVw"},
    {"cmdSaleReport", "Sale Report", "frmSaleRep"},
    {"cmdCashBook", "Cash Book", "frmCBook"},
};

// Beside the day's figures the buttons are smaller; on a narrow screen their captions
// go under the icons, so that both fit 1024 pixels.
enum class ButtonSize { Large, Beside, Narrow };

// Only looks and size are settled here; the caller sets whether the button is enabled, connects
// its click and places it in the grid.
QToolButton *makeButton(QWidget *parent, const QString &objectName, const QString &caption,
                        const QIcon &icon, ButtonSize size)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setIcon(icon);
    button->setIconSize(size == ButtonSize::Large ? QSize(34, 34) : QSize(26, 26));
    button->setToolButtonStyle(size == ButtonSize::Narrow ? Qt::ToolButtonTextUnderIcon
                                                          : Qt::ToolButtonTextBesideIcon);
    // The style sheet of the frame selects on this property, giving narrow buttons less padding
    // and a smaller font.
    button->setProperty("narrow", size == ButtonSize::Narrow);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumSize(size == ButtonSize::Large    ? QSize(232, 58)
                           : size == ButtonSize::Beside ? QSize(168, 48)
                                                        : QSize(112, 62));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// Beside the figures, buttons with captions beside their icons need a window about 1260
// pixels wide.
ButtonSize buttonSize(bool withFigures, int windowWidth)
{
    // Without the figures the width plays no part. With them, 1259 gives Narrow and 1260 gives
    // Beside.
    if (!withFigures)
        return ButtonSize::Large;
    return windowWidth < 1260 ? ButtonSize::Narrow : ButtonSize::Beside;
}

} // namespace

// The main window is kept by reference for the button clicks, so it must outlive this screen.
frmMain::frmMain(AppState &state, frmMDI &main) : m_state(state), m_main(main)
{
    setObjectName("frmMain");
    setWindowTitle(QStringLiteral("Main"));
    setWindowIcon(glyphIcon(Glyph::Home));

    auto *frame = new QFrame(this);
    frame->setObjectName("Frame1");
    // Set on the frame, the rules reach only the frame and what lies inside it. The #cmdExit rules
    // go by object name and outrank the plain QToolButton ones, so renaming that button would lose
    // its colours.
    frame->setStyleSheet(
        "#Frame1 { background: #f7f9fb; border-radius: 14px; }"
        "QToolButton { background: white; border: 1px solid #d5dde6; border-radius: 9px;"
        "  padding: 6px 12px; font-size: 11pt; color: #1d2a38; text-align: left; }"
        "QToolButton:hover { background: #eef5fb; border-color: #8fb3d3; }"
        "QToolButton:focus { border: 2px solid #2f6db5; }"
        "QToolButton:pressed { background: #dde9f5; }"
        "QToolButton:disabled { color: #9aa5b1; background: #f1f3f5; }"
        "QToolButton[narrow=\"true\"] { padding: 4px 6px; font-size: 9.5pt; }"
        "#cmdExit { background: #fbeceb; border-color: #e9b8b4; color: #8f2a23; }"
        "#cmdExit:hover { background: #f7dcda; }");
    auto *shadow = new QGraphicsDropShadowEffect(frame);
    shadow->setBlurRadius(36);
    shadow->setOffset(0, 8);
    shadow->setColor(QColor(0, 0, 0, 90));
    frame->setGraphicsEffect(shadow);

    m_title = new QLabel(frame);
    m_title->setObjectName("lblBusinessName");
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setStyleSheet("font-size: 24pt; font-weight: 700; color: #0f3d63;");

    m_details = new QLabel(frame);
    m_details->setObjectName("lblBusinessDetails");
    m_details->setAlignment(Qt::AlignCenter);
    m_details->setStyleSheet("font-size: 10.5pt; color: #5a6b7c;");

    // The weekday is in English whatever the system's locale. The text is set once, so it does not
    // change if the screen stays open past midnight.
    auto *today = new QLabel(QLocale(QLocale::English).toString(QDate::currentDate(), "dddd, ") +
                                 dateText(QDate::currentDate()),
                             frame);
    today->setObjectName("lblToday");
    today->setAlignment(Qt::AlignCenter);
    today->setStyleSheet("font-size: 9.5pt; color: #8a97a5; padding-bottom: 6px;");

    // The day's figures are money: only for a user who may print the sale reports. The
    // panel names the day it reads.
    if (hasRight(m_state.SectionRights, SaleSection, Right::Reports)) {
        // Without the right no panel is made, and the code below tests m_panel to choose the
        // roomier layout and skip the refresh.
        m_panel = new DayPanel(m_state, frame);
        today->hide();
    }

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(m_panel ? 10 : 14);
    grid->setVerticalSpacing(m_panel ? 10 : 12);
    buildButtons(grid);
    auto *buttons = new QVBoxLayout;
    buttons->addLayout(grid);
    // The stretch takes up spare height, keeping the buttons at the top when the panel beside them
    // is taller.
    buttons->addStretch(1);
    auto *work = new QHBoxLayout;
    work->setSpacing(18);
    work->addLayout(buttons);
    if (m_panel)
        work->addWidget(m_panel, 1);

    auto *layout = new QVBoxLayout(frame);
    // The width is that of the main window at this moment; later resizing does not change margins
    // or button sizes.
    if (buttonSize(m_panel, m_main.width()) == ButtonSize::Narrow)
        layout->setContentsMargins(16, 14, 16, 16);
    else
        layout->setContentsMargins(30, 24, 30, 28);
    layout->setSpacing(4);
    layout->addWidget(m_title);
    layout->addWidget(m_details);
    layout->addWidget(today);
    layout->addSpacing(10);
    // The buttons were created as children of the screen; adding their layout here moves them into
    // the frame, where its style sheet applies.
    layout->addLayout(work);

    screen::applyConventions(this);
    // Must come before adjustSize: it sets the label texts and may hide the title, which changes
    // the size the frame needs and so where its centre falls.
    load();
    frame->adjustSize();
    screen::centreFrame(frame, Qt::Horizontal | Qt::Vertical);
}

// Fills the grid from the table, three to a row, then adds Exit below. Needs m_panel already
// settled, since it decides the button size.
void frmMain::buildButtons(QGridLayout *grid)
{
    int index = 0;
    for (const DashboardButton &b : Buttons) {
        const QString screen = QString::fromLatin1(b.screen);
        QToolButton *button = makeButton(this, b.objectName, b.caption, screenIcon(screen),
                                         buttonSize(m_panel, m_main.width()));
        // Read once, so a screen has to be registered before the dashboard is built for its button
        // to be enabled.
        button->setEnabled(m_main.isAvailable(screen));
        const int tab = b.tab;
        // The cash book has its rights checked at the click; if they are refused, nothing opens.
        if (screen == QLatin1String("frmCBook")) {
            connect(button, &QToolButton::clicked, this, [this] {
                if (m_main.checkRights(cashBookAllowed))
                    m_main.openScreen(QStringLiteral("frmCBook"));
            });
        } else {
            connect(button, &QToolButton::clicked, this,
                    [this, screen, tab] { m_main.openScreen(screen, tab); });
        }
        // Index 7, Search, lands in row 2, column 1, counting from 0.
        grid->addWidget(button, index / 3, index % 3);
        ++index;
    }
    QToolButton *exit = makeButton(this, "cmdExit", "Exit", glyphIcon(Glyph::Exit),
                                   buttonSize(m_panel, m_main.width()));
    exit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Brings each of the minimum heights 58, 48 and 62 to 48, as the caption stays beside the icon
    // even in the narrow layout.
    exit->setMinimumHeight(std::min(exit->minimumHeight(), 48));
    connect(exit, &QToolButton::clicked, this, [this] { m_main.endProgram(); });
    // After twelve buttons index is 12, so Exit takes row 4 across all three columns.
    grid->addWidget(exit, index / 3, 0, 1, 3);
}

void frmMain::load()
{
    Database &db = *m_state.db;
    SettingsStore settings(db);
    // Fills the business fields of m_state, which the lines below read.
    settings.loadBusiness(m_state);
    m_title->setText(m_state.BusinessName);
    m_title->setVisible(!m_state.BusinessName.trimmed().isEmpty());
    QStringList details;
    for (const QString &part : {m_state.BusinessAddress, m_state.BusinessPhone})
        if (!part.trimmed().isEmpty())
            details << part.trimmed();
    // The prompt appears only when name, address and phone are all blank; with just a name the
    // details line stays empty.
    if (m_state.BusinessName.trimmed().isEmpty() && details.isEmpty())
        details << tr("Enter the business name under Main, Basic Info");
    m_details->setText(details.join(QStringLiteral("   \u00b7   ")));

    DataUpdate(db);
    m_main.EnableMenu();
    RecountStock(db);
    // The printer is looked up for the CompN held in m_state, then kept there and shown in the
    // main window's caption.
    const CurrentPrinter printer = readCurrentPrinter(db, m_state.CompN);
    m_state.CurrentPrinterNo = printer.no;
    m_state.CurrentPrinterName = printer.name;
    m_main.showPrinterCaption(printer.name);
    settings.loadPrintOptions(m_state);
    // After the recount: the stock in hand is part of the figures.
    if (m_panel)
        m_panel->refresh();
}

// Covers the whole screen; the frame is a child widget and so is drawn on top.
void frmMain::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    brand::paintBackground(painter, rect());
}

} // namespace celvano
