/*
 * Looks up one handset by its IMEI and shows its purchases, sales and returns in four lists, one
 * to a tab. Typing fills in the handset's name, company and model at once; the lists wait for
 * Search, which reads all four in one call. Report runs Search again before it prints, so the
 * record printed agrees with the IMEI and dates now in the boxes. The lists, their tabs and the
 * Tab values share one numbering from 0 to 3, which the code relies on when it casts between them.
 */
#include "reports/screens/frmSearch.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Display.h"
#include "foundation/Settings.h"
#include "foundation/screens/FirstFocus.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/ScreenLook.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace celvano {

using namespace devicesearch;

frmSearch::frmSearch(AppState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Search"));
    setWindowIcon(glyphIcon(Glyph::Search));

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("mainFrame"));
    frame->setStyleSheet(look::frameStyle());
    auto *box = new QGroupBox(QStringLiteral("To Search"), frame);
    const auto textBox = [box](const char *name, bool readOnly) {
        auto *edit = new QLineEdit(box);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(readOnly);
        // Tab passes over the boxes that only show the handset, yet a click still lets their text
        // be selected and copied.
        if (readOnly)
            edit->setFocusPolicy(Qt::ClickFocus);
        return edit;
    };
    const auto dateBox = [box](const char *name) {
        auto *date = new QDateEdit(QDate::currentDate(), box);
        date->setObjectName(QString::fromLatin1(name));
        date->setDisplayFormat(DateFormat);
        date->setCalendarPopup(true);
        return date;
    };
    m_imei = textBox("Text1", false);
    // Anything typed or scanned beyond 30 characters is cut off.
    m_imei->setMaxLength(30);
    m_name = textBox("txtName", true);
    m_company = textBox("txtCompany", true);
    m_model = textBox("txtModel", true);
    m_from = dateBox("DTP1");
    m_to = dateBox("DTP2");
    m_search = look::button("cmdSearch", QStringLiteral("&Search"), box);
    m_report = look::button("cmdReport", QStringLiteral("&Report"), box);
    auto *close = look::button("cmdClose", QStringLiteral("&Close"), box);

    auto *grid = new QGridLayout(box);
    const auto label = [box](const char *text) {
        return new QLabel(QString::fromLatin1(text), box);
    };
    grid->addWidget(label("IME"), 0, 0);
    grid->addWidget(m_imei, 0, 1);
    grid->addWidget(label("Name"), 1, 0);
    grid->addWidget(m_name, 1, 1);
    grid->addWidget(label("Company"), 0, 2);
    grid->addWidget(m_company, 0, 3);
    grid->addWidget(label("Model"), 1, 2);
    grid->addWidget(m_model, 1, 3);
    grid->addWidget(label("From"), 0, 4);
    grid->addWidget(m_from, 0, 5);
    grid->addWidget(label("To"), 1, 4);
    grid->addWidget(m_to, 1, 5);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_search, m_report, close})
        buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 0, 1, 6);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 2);

    m_tabs = new QTabWidget(frame);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    const char *captions[] = {"Purchase", "Sale", "Purchase Return", "Sale Return"};
    // List i goes on tab i and is named MSF with i + 1. Search and Report index the lists by Tab
    // value, so the captions must stay in the order of that type.
    for (int i = 0; i < 4; ++i) {
        m_lists[size_t(i)] =
            look::listGrid(QStringLiteral("MSF%1").arg(i + 1).toLatin1().constData(), m_tabs);
        m_lists[size_t(i)]->setTabKeyNavigation(false);
        m_tabs->addTab(m_lists[size_t(i)], QString::fromLatin1(captions[i]));
    }

    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->addWidget(look::headingLabel(QStringLiteral("Search Report"), frame));
    layout->addWidget(box);
    layout->addWidget(m_tabs, 1);
    // The frame takes all the width until it reaches its maximum of 1400; beyond that the two
    // outer stretches share the rest and keep it centred.
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addStretch();
    outer->addWidget(frame, 100);
    outer->addStretch();
    frame->setMaximumWidth(1400);

    setTabOrder(m_imei, m_from);
    setTabOrder(m_from, m_to);
    setTabOrder(m_to, m_search);
    // A scanned IMEI ends with Enter: that searches at once.
    screen::enterPresses(m_imei, m_search);
    screen::applyConventions(this);
    screen::focusWhenShown(this, m_imei);

    connect(m_imei, &QLineEdit::textChanged, this,
            [this] { runReportingErrors(this, [this] { showDevice(); }); });
    connect(m_search, &QPushButton::clicked, this, [this] {
        // This asks only whether an error was raised, not what Search returned. A too short IMEI
        // is therefore selected as well, ready to be typed over.
        if (runReportingErrors(this, [this] { Search(); }))
            m_imei->selectAll(); // the next scan replaces it
    });
    connect(m_report, &QPushButton::clicked, this, &frmSearch::Report);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    ClearAll();
}

frmSearch::~frmSearch() = default;

// Emptying a filled IMEI box sends textChanged, which runs showDevice and blanks the name, company
// and model, so they are not cleared here.
void frmSearch::ClearAll()
{
    m_imei->clear();
    m_printHeading = SettingsStore(*m_state.db).headingFlag(Heading::Other);
    const bool reports =
        m_state.rights(PurchaseSection).reports && m_state.rights(SaleSection).reports;
    m_search->setEnabled(reports);
    m_report->setEnabled(reports);
    m_from->setDate(QDate::currentDate().addDays(-90));
    m_to->setDate(QDate::currentDate());
    m_tabs->setCurrentIndex(0);
}

// A number outside the tabs is ignored: -1 or 4 leaves the current tab showing.
void frmSearch::selectTab(int tab)
{
    if (tab >= 0 && tab < m_tabs->count())
        m_tabs->setCurrentIndex(tab);
}

// The boxes are emptied before the lookup, so a half-typed or unknown IMEI does not leave the
// previous handset's details standing. It runs at every change of the text.
void frmSearch::showDevice()
{
    for (QLineEdit *box : {m_name, m_company, m_model})
        box->clear();
    if (const std::optional<Device> device = deviceOf(*m_state.db, m_imei->text())) {
        m_name->setText(device->name);
        m_company->setText(device->company);
        m_model->setText(device->model);
    }
}

// The lists are emptied before the IMEI is checked, so a refused search does not leave an earlier
// handset's rows on view.
bool frmSearch::Search()
{
    // The cast gives null for a list that has no GridModel yet, as before the first search, and
    // such a list is passed over.
    for (QTableView *list : m_lists)
        if (auto *model = qobject_cast<GridModel *>(list->model()))
            model->clear();
    // Spaces around the code do not count towards the least length.
    if (m_imei->text().trimmed().size() < LeastImeiLength) {
        showError(this, QStringLiteral("Enter a valid IME code please."), QStringLiteral("IME"));
        m_imei->setFocus();
        return false;
    }
    // All four lists come from this one call. Their rows are moved into the grid models below, so
    // found must not be read after the loop.
    History found = history(*m_state.db, m_imei->text(), m_from->date(), m_to->date());
    for (const Tab tab : AllTabs) {
        QTableView *list = m_lists[size_t(tab)];
        gridModel(list)->setRows(listHeadings(tab), std::move(found.lists[size_t(tab)]));
        look::fitColumns(list, {960, 600, 375, 1290, 1380, 1500, 1500, 1500, 1500, 1500, 1500, 1500,
                                1500, 1500, 1500});
        // Hiding a column does not renumber the others, which is why Report adds one to a list
        // column to reach it in the grid.
        list->setColumnHidden(0, true);
    }
    return true;
}

void frmSearch::Report()
{
    const int tab = m_tabs->currentIndex();
    QTableView *list = m_lists[size_t(tab)];
    // The row chosen before the lists are read again.
    const int chosen = list->currentIndex().isValid() ? list->currentIndex().row() : 0;
    // Two results are needed: the reporter tells whether an error was raised, while a too short
    // IMEI raises none and shows only in what Search returns.
    bool searched = false;
    if (!runReportingErrors(this, [&] { searched = Search(); }) || !searched)
        return;
    auto *model = qobject_cast<GridModel *>(list->model());
    if (!model || model->rowCount() == 0) {
        showWarning(this, QStringLiteral("No record to print."), QStringLiteral("No record"));
        return;
    }
    // The choice is remembered by position. If row 5 was chosen and the new list has only 3 rows,
    // the first row is printed instead; with no choice made, chosen is already 0.
    const int row = chosen < model->rowCount() ? chosen : 0;
    list->selectRow(row);
    // The document is identified by the tab, its number and its party, all read from the refreshed
    // row and not from the one first clicked.
    const ReportRequest request =
        recordReport(Tab(tab), toWhole(model->value(row, ListNumber + 1)),
                     toWhole(model->value(row, ListParty + 1)), m_imei->text(), m_printHeading);
    look::showReport(this, request, m_state);
}

} // namespace celvano
