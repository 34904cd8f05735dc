/*
 * Runs a five-tab window for keeping the master lists: one builder makes every page from a table
 * of texts, and the queries and writes come from MasterData. The tab index is the common key: it
 * picks the page's texts, its widgets and, cast to MasterList, the list in the database. A record
 * goes from the grid into the boxes by EditRecord, which marks the page as held; SaveRecord passes
 * that mark on and refills the grid. ClearAll drops the marks and proposes new numbers. It touches
 * widgets of every tab, so buildWindow has to run before it.
 */
#include "masterdata/screens/frmAdd.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Settings.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ReportPreview.h"
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/ScreenFit.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace celvano {

namespace {

// The values serve as tab positions, as indexes into Pages and m_pages and, by a cast, as
// MasterList values, so their order has to agree with all of these.
enum Tab { CompanyTab = 0, ModelTab = 1, SupplierTab = 2, CustomerTab = 3, CategoryTab = 4 };
// The m_pages array in the header is sized with its own literal 5; another tab needs both numbers
// raised.
constexpr int TabCount = 5;

// The toolbar's "Add" opens the screen on the tab it showed last, also after it was closed.
int lastTab = CompanyTab;

struct PageText
{
    // Shown on the tab and also the end of the page's object name, as in "tabCompany".
    const char *caption;
    // The two labels are shown to the user; number, name and grid are object names of widgets.
    const char *numberLabel, *number, *nameLabel, *name, *grid;
};

// The rows stand in the order of Tab, because buildPage reads Pages[tab].
const PageText Pages[TabCount] = {
    {"Company", "Comp.ID:", "Text1", "Company Name:", "Text2", "MSCt"},
    {"Model", "Mod. ID:", "Text3", "Model:", "Text4", "MSDT"},
    {"Suppliers", "Supp. ID", "Text7", "Name:", "Text6", "MSSp"},
    {"Customers", "Cust. ID", "Text9", "Name:", "Text8", "MSCs"},
    {"Category", "Cat.ID:", "Text19", "Category Name:", "Text18", "MSCat"},
};

// The party boxes of the supplier and customer tabs.
struct PartyText
{
    // Object names only. The labels are the same on both tabs and stand in buildPage.
    const char *address, *contact, *cnic, *type, *search;
};
// The names differ from the customer tab's because showRefusalAt searches the whole window by
// name; a name used twice could put the focus on a hidden tab.
const PartyText SupplierBoxes{"Text10", "Text11", "Text12", "Combo2", "Text17"};
const PartyText CustomerBoxes{"Text13", "Text14", "Text15", "Combo3", "Text16"};

// The frame rule names entryFrame because a QLabel is a QFrame too and would otherwise get the
// border as well. The readOnly rule colours the number boxes, which buildPage sets read-only.
const char *const StyleSheet =
    "QFrame#entryFrame { background: #f7f9fb; border: 1px solid #d5dde6; border-radius: 8px; }"
    "QLabel { color: #1d2a38; }"
    "QLineEdit, QComboBox { padding: 3px 5px; }"
    "QLineEdit[readOnly=\"true\"] { background: #e9eef3; color: #0f3d63; font-weight: 600; }"
    "QTableView { gridline-color: #d5dde6; selection-background-color: #2f6db5; }"
    "QPushButton { min-width: 96px; min-height: 30px; }";

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

// Both members lean on the caller's state: state.db must be set before the window is made, and the
// state must outlive the window, as only a reference is kept.
frmAdd::frmAdd(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_data(*state.db)
{
    setObjectName("frmAdd");
    setWindowTitle(QStringLiteral("Add Particulars"));
    setWindowIcon(glyphIcon(Glyph::MasterData));
    setStyleSheet(QString::fromLatin1(StyleSheet));
    buildWindow();

    // The remembered tab is chosen before the signal is connected, so restoring it does not run
    // the handler below.
    m_tabs->setCurrentIndex(lastTab);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        lastTab = tab;
        // Moving to the category tab leaves the focus where Qt puts it.
        if (tab != CategoryTab)
            focusFirstField(tab);
    });

    // Loading: Clear (which fills the supplier and customer grids and the company
    // list), the other grids, and the print-heading flag of the master lists.
    ClearAll();
    for (int tab : {CompanyTab, ModelTab, CategoryTab})
        fillGrid(tab);
    // Read once when the window is made; a later change of the setting shows in the next window.
    m_printHeading = SettingsStore(*m_state.db).headingFlag(Heading::Master);
}

frmAdd::~frmAdd() = default;

// Runs once, from the constructor. The model page's company search and list are members of the
// window and also come into being here, through buildPage.
void frmAdd::buildWindow()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("SSTab1");
    // Pages are added in ascending order, so that a position in the tab widget equals the Tab
    // value.
    for (int tab = 0; tab < TabCount; ++tab)
        m_tabs->addTab(buildPage(tab), QString::fromLatin1(Pages[tab].caption));

    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        screen::clickOnEnter(b);
        return b;
    };
    m_save = button("cmdSave", QStringLiteral("Save"));
    m_clear = button("cmdClear", QStringLiteral("Clear"));
    m_edit = button("cmdEdit", QStringLiteral("Edit"));
    m_edit->setToolTip(QStringLiteral("Update the selected record"));
    m_delete = button("cmdDelete", QStringLiteral("Delete"));
    m_report = button("cmdReport", QStringLiteral("&Report"));
    m_close = button("cmdClose", QStringLiteral("Close"));

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    // Moves the first button down by the height of the tab bar, level with the page and not with
    // the tabs.
    buttons->addSpacing(m_tabs->tabBar()->sizeHint().height() + 10);
    for (QPushButton *b : {m_save, m_clear, m_edit, m_delete, m_report})
        buttons->addWidget(b);
    // The stretch takes the spare height and so keeps Close at the bottom, apart from the other
    // buttons.
    buttons->addStretch();
    buttons->addWidget(m_close);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &frmAdd::SaveRecord);
    // ClearAll reads the database and handles no errors itself. An exception must not leave a Qt
    // slot, so the button runs it through runReportingErrors.
    connect(m_clear, &QPushButton::clicked, this,
            [this] { runReportingErrors(this, [this] { ClearAll(); }); });
    // The lambda is needed: clicked carries a bool, and a direct connection would hand it to
    // EditRecord as row 0. This way the row stays -1 and the grid's current row is used.
    connect(m_edit, &QPushButton::clicked, this, [this] { EditRecord(); });
    connect(m_delete, &QPushButton::clicked, this, &frmAdd::DeleteRecord);
    connect(m_report, &QPushButton::clicked, this, &frmAdd::PrintReport);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    // Never smaller than the entry frames and grids need; larger as the user likes,
    // so that long names and addresses show whole.
    setMinimumSize(minimumSizeHint());
}

// Builds one page and fills its entry of m_pages. Widgets that a tab does not have stay null, and
// other methods test for that before they use them.
QWidget *frmAdd::buildPage(int tab)
{
    const PageText &text = Pages[tab];
    Page &page = m_pages[size_t(tab)];
    // Made without a parent; addTab in buildWindow takes ownership.
    auto *widget = new QWidget;
    widget->setObjectName(QStringLiteral("tab") + QString::fromLatin1(text.caption));

    auto *frame = new QFrame(widget);
    frame->setObjectName("entryFrame");
    // With a fixed frame, the extra width of a larger window goes to the grid.
    frame->setFixedWidth(300);
    auto *fields = new QGridLayout(frame);
    fields->setContentsMargins(14, 16, 14, 16);
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(10);
    int row = 0;
    // Tab follows the fields top to bottom, then the grid's search and the grid, as
    // the boxes are not made in that order.
    QList<QWidget *> tabOrder;
    // Puts a label and its box on the next row and notes the box for the Tab key, so the order of
    // the calls is both the order on screen and the order of the keys.
    const auto addField = [&](const QString &caption, QWidget *box) {
        fields->addWidget(new QLabel(caption, frame), row, 0);
        fields->addWidget(box, row, 1);
        tabOrder << box;
        ++row;
    };

    page.number = lineEdit(text.number, frame);
    page.number->setReadOnly(true);
    // The Tab key passes over the proposed number, but a click still allows it to be selected and
    // copied.
    page.number->setFocusPolicy(Qt::ClickFocus);
    addField(QString::fromLatin1(text.numberLabel), page.number);
    // Made now but placed later, since the model tab puts the company search and list above the
    // name.
    page.name = lineEdit(text.name, frame);

    const PartyText *party = tab == SupplierTab   ? &SupplierBoxes
                             : tab == CustomerTab ? &CustomerBoxes
                                                  : nullptr;
    if (tab == ModelTab) {
        m_companySearch = lineEdit("Text5", frame);
        addField(QStringLiteral("Search:"), m_companySearch);
        m_companies = new QComboBox(frame);
        m_companies->setObjectName("Combo1");
        screen::chooseOnly(m_companies);
        addField(QStringLiteral("Company:"), m_companies);
        // Every change of the text queries the company list again.
        connect(m_companySearch, &QLineEdit::textChanged, this,
                [this] { runReportingErrors(this, [this] { fillCompanyList(); }); });
    }
    addField(QString::fromLatin1(text.nameLabel), page.name);
    if (party) {
        page.address = lineEdit(party->address, frame);
        page.contact = lineEdit(party->contact, frame);
        page.cnic = lineEdit(party->cnic, frame);
        page.type = new QComboBox(frame);
        page.type->setObjectName(QString::fromLatin1(party->type));
        // EditRecord selects entry 0 for RegularParty and entry 1 for any other type, so the order
        // of these items matters.
        page.type->addItems(partyTypeItems());
        page.type->setCurrentIndex(0);
        screen::chooseOnly(page.type);
        addField(QStringLiteral("Address:"), page.address);
        addField(QStringLiteral("Contact #"), page.contact);
        addField(QStringLiteral("CNIC:"), page.cnic);
        addField(QStringLiteral("Type:"), page.type);
    }
    // The empty row below the last field takes the spare height and keeps the fields together at
    // the top.
    fields->setRowStretch(row, 1);

    page.grid = new QTableView(widget);
    page.grid->setObjectName(QString::fromLatin1(text.grid));
    page.grid->setSelectionMode(QAbstractItemView::SingleSelection);
    page.grid->setAlternatingRowColors(true);
    page.grid->setMinimumSize(520, 330);
    // Loads the row that was clicked; a click outside the records gives an invalid index and does
    // nothing.
    connect(page.grid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            EditRecord(index.row());
    });

    auto *right = new QVBoxLayout;
    right->setSpacing(6);
    if (party) {
        page.search = lineEdit(party->search, widget);
        auto *searchRow = new QHBoxLayout;
        searchRow->addWidget(new QLabel(QStringLiteral("Search by Name:"), widget));
        searchRow->addWidget(page.search, 1);
        right->addLayout(searchRow);
        connect(page.search, &QLineEdit::textChanged, this,
                [this, tab](const QString &search) { fillGrid(tab, search); });
    }
    right->addWidget(page.grid, 1);
    if (page.search)
        tabOrder << page.search;
    tabOrder << page.grid;
    // Links each widget to the one before it. Qt needs both in the same window, which holds as all
    // of them sit below this page's widget.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(12);
    layout->addWidget(frame);
    layout->addLayout(right, 1);
    return widget;
}

// A number outside 0 to 4 is ignored and the present tab stays.
void frmAdd::selectTab(int tab)
{
    if (tab >= 0 && tab < TabCount)
        m_tabs->setCurrentIndex(tab);
}

int frmAdd::currentTab() const
{
    return m_tabs->currentIndex();
}

void frmAdd::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window gets a show event each time it is shown again. Placing it only the first time keeps
    // the position and size the user gave it since.
    if (m_placed || !isWindow())
        return;
    m_placed = true;
    screen::placeOnScreen(this, 0.8);
}

void frmAdd::ClearAll()
{
    // All five tabs are emptied, not just the visible one. Boxes that a tab lacks are null and are
    // passed over.
    for (Page &page : m_pages) {
        for (QLineEdit *box :
             {page.number, page.name, page.address, page.contact, page.cnic, page.search})
            if (box) {
                // Without the blocker, clearing a search box would fill its grid through
                // textChanged, and the fill below would do it a second time.
                const QSignalBlocker quiet(box);
                box->clear();
            }
        // From here on the number counts as proposed, so the next Save is not taken for a change
        // to the record loaded before.
        page.held = false;
    }
    {
        const QSignalBlocker quiet(m_companySearch);
        m_companySearch->clear();
    }
    // The emptied search boxes show every record again.
    fillGrid(SupplierTab);
    fillGrid(CustomerTab);
    fillCompanyList();
    // These are proposals only: SaveRecord later shows the number it finds in the record after the
    // save.
    for (int tab = 0; tab < TabCount; ++tab)
        m_pages[size_t(tab)].number->setText(QString::number(m_data.nextNumber(MasterList(tab))));
    focusFirstField(currentTab());
    enableByRights();
}

// Edit and Delete both depend on the remove right. Clear and Close are left alone.
void frmAdd::enableByRights()
{
    const Rights &rights = m_state.rights(MasterTables);
    m_save->setEnabled(rights.save);
    m_edit->setEnabled(rights.remove);
    m_delete->setEnabled(rights.remove);
    m_report->setEnabled(rights.reports);
}

// The model tab starts at the company search, because the company comes before the name there; the
// other tabs start at the name, as the number is read-only.
void frmAdd::focusFirstField(int tab)
{
    if (tab == ModelTab)
        m_companySearch->setFocus();
    else if (tab >= 0 && tab < TabCount)
        m_pages[size_t(tab)].name->setFocus();
}

// Column 1 holds the record's number and column 2 its name in every list; EditRecord and
// DeleteRecord read them by position, so a changed query must keep them there. The widths are set
// again after each fill.
void frmAdd::fillGrid(int tab, const QString &search)
{
    QTableView *grid = m_pages[size_t(tab)].grid;
    const BoundQuery query = MasterData::gridQuery(MasterList(tab), search);
    GridModel *model = FillGrid(*m_state.db, query.sql, grid, query.values);
    switch (tab) {
    case CompanyTab:
    case CategoryTab:
        setColumnWidthTwips(grid, 2, 3275);
        break;
    case ModelTab: {
        // Widths are in twips, 1440 to the inch: 800 is a little over half an inch, and 0 hides
        // the column.
        const int widths[] = {0, 800, 1275, 1275, 1275};
        for (int c = 0; c < 5; ++c)
            setColumnWidthTwips(grid, c, widths[c]);
        break;
    }
    default: // suppliers and customers; the type stays hidden
        setColumnWidthTwips(grid, 0, 0);
        setColumnWidthTwips(grid, 1, 800);
        for (int c = 2; c <= 6; ++c)
            setColumnWidthTwips(grid, c, 1275);
        // Hidden but needed: EditRecord reads the party's type from this column.
        setColumnWidthTwips(grid, 7, 0);
        model->setAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
}

// Takes the search text from the box itself, so a caller that wants the whole list has to empty
// the box first, as ClearAll does.
void frmAdd::fillCompanyList()
{
    const BoundQuery query = MasterData::companyListQuery(m_companySearch->text());
    FillCombo(*m_state.db, query.sql, m_companies, true, false, query.values);
}

void frmAdd::showRefusalAt(const Refusal &refusal)
{
    showRefusal(this, refusal);
    // If no widget bears the name in the refusal, the focus stays where it is.
    if (auto *box = findChild<QWidget *>(refusal.focus))
        box->setFocus();
}

// Builds the record of the current tab from its boxes and lets MasterData decide: a refusal is
// shown, otherwise the page takes over the saved number and becomes held.
void frmAdd::SaveRecord()
{
    const int tab = currentTab();
    Page &page = m_pages[size_t(tab)];
    runReportingErrors(this, [&] {
        const NumberUse use = page.held ? NumberUse::Held : NumberUse::Proposed;
        // Text that is not a number gives 0.
        const qint64 number = page.number->text().trimmed().toLongLong();
        const QString name = page.name->text();
        Check refusal;
        qint64 saved = 0;
        switch (tab) {
        case CompanyTab: {
            CompanyRecord company{number, name};
            refusal = m_data.save(company, use);
            // Read back from the record after the save and not from the box, so a number changed
            // by the save reaches the screen.
            saved = company.number;
            break;
        }
        case ModelTab: {
            // The number is taken from the text of the chosen entry; with nothing chosen it is 0.
            const qint64 companyNo =
                m_companies->currentIndex() >= 0 ? companyNumberOf(m_companies->currentText()) : 0;
            ModelRecord model{number, name, companyNo, {}};
            refusal = m_data.save(model, use);
            saved = model.number;
            break;
        }
        case SupplierTab:
        case CustomerTab: {
            PartyRecord party{number,
                              name,
                              page.address->text(),
                              page.contact->text(),
                              page.cnic->text(),
                              partyTypeOf(page.type->currentText()),
                              0};
            // Suppliers and customers share one record type, so the list has to be named.
            refusal = m_data.save(MasterList(tab), party, use);
            saved = party.number;
            break;
        }
        case CategoryTab: {
            CategoryRecord category{number, name};
            refusal = m_data.save(category, use);
            saved = category.number;
            break;
        }
        }
        // Leaves before the page is touched: the boxes, the held mark and the grid stay, and the
        // user can correct the entry and save again.
        if (refusal) {
            showRefusalAt(*refusal);
            return;
        }
        // The boxes keep their contents: a second Save writes the same record again.
        page.number->setText(QString::number(saved));
        // If 12 was proposed and saved, the next Save sends 12 as Held and no longer as Proposed.
        page.held = true;
        fillGrid(tab);
        // The model tab chooses from the companies, so a new or renamed one has to appear there at
        // once.
        if (tab == CompanyTab)
            fillCompanyList();
    });
}

// Only copies a grid row into the boxes; nothing is written until Save. The values are those of
// the last fill, not read afresh from the database.
void frmAdd::EditRecord(int row)
{
    const int tab = currentTab();
    Page &page = m_pages[size_t(tab)];
    // The cast gives null while the grid has no GridModel, and then there is nothing to edit.
    const auto *model = qobject_cast<GridModel *>(page.grid->model());
    if (!model || model->rowCount() == 0)
        return;
    // Edit takes the grid's current row, the first one until the user picks another.
    if (row < 0)
        row = page.grid->currentIndex().isValid() ? page.grid->currentIndex().row() : 0;
    const auto cell = [&](int column) { return toText(model->value(row, column)); };
    page.number->setText(cell(1));
    page.name->setText(cell(2));
    // On this tab columns 3 and 4 are the company's number and name.
    if (tab == ModelTab)
        chooseCompany(toWhole(model->value(row, 3)), cell(4));
    if (page.type) {
        page.address->setText(cell(3));
        page.contact->setText(cell(4));
        page.cnic->setText(cell(5));
        page.type->setCurrentIndex(toWhole(model->value(row, 7)) == RegularParty ? 0 : 1);
    }
    page.held = true;
    focusFirstField(tab);
}

// Compares by number and not by text, so a difference in spacing or spelling does not matter. An
// entry added here must start with the number, because SaveRecord gets the company from the
// entry's text.
void frmAdd::chooseCompany(qint64 number, const QString &name)
{
    for (int i = 0; i < m_companies->count(); ++i)
        if (companyNumberOf(m_companies->itemText(i)) == number) {
            m_companies->setCurrentIndex(i);
            return;
        }
    // The search box hides the model's company: it joins the list, so that saving
    // the model unchanged keeps its company.
    m_companies->addItem(QString::number(number) + QStringLiteral("     ") + name.trimmed());
    // The new entry stands last: with three entries before it, its index is 3.
    m_companies->setCurrentIndex(m_companies->count() - 1);
}

// Stricter than Edit: the current row must also be selected, so the first row is never deleted by
// default.
void frmAdd::DeleteRecord()
{
    const int tab = currentTab();
    QTableView *grid = m_pages[size_t(tab)].grid;
    const auto *model = qobject_cast<GridModel *>(grid->model());
    const QModelIndex current = grid->currentIndex();
    // The model is tested first, as a grid without one has no selection model to ask.
    if (!model || model->rowCount() == 0 || !current.isValid() ||
        !grid->selectionModel()->isRowSelected(current.row(), {}))
        return;
    const qint64 number = toWhole(model->value(current.row(), 1));
    const MasterList list = MasterList(tab);
    runReportingErrors(this, [&] {
        const auto refuse = [&] {
            if (const Check message = MasterData::inUseMessage(list))
                showRefusal(this, *message);
        };
        // Asked before the question, so that the user does not confirm a deletion that cannot be
        // done. The result of remove covers a record that came into use while the question was
        // open.
        if (m_data.inUse(list, number)) {
            refuse();
            return;
        }
        if (!askQuestion(this, QStringLiteral("Do you want to delete this record?"),
                         QStringLiteral("Delete"), false))
            return;
        if (!m_data.remove(list, number)) {
            refuse(); // taken into use meanwhile
            return;
        }
        fillGrid(tab);
        if (tab == CompanyTab)
            fillCompanyList();
    });
}

void frmAdd::PrintReport()
{
    // The screen closes first; the list of its tab then opens in the preview.
    const std::optional<ReportRequest> request =
        MasterData::report(MasterList(currentTab()), m_printHeading);
    // The owner, the state and the request are fetched before close(), and no member is used after
    // it, since a window set to delete itself on closing may be gone by then.
    QWidget *owner = parentWidget();
    AppState &state = m_state;
    close();
    // A list without a report still closes the window.
    if (!request)
        return;
    runReportingErrors(owner, [&] {
        // Report errors are caught here to get their own title; other exceptions pass on to
        // runReportingErrors.
        try {
            ShowReport(*request, *state.db, ReportHeading::of(state), owner);
        } catch (const ReportError &e) {
            showError(owner, e.text(), QStringLiteral("Report"));
        }
    });
}

} // namespace celvano
