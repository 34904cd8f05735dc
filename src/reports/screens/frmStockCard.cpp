/*
 * Lists the stock items under a company filter and a search text, and edits the chosen one in a
 * frame beside the list. ShowList fills the grid, and moving to a row brings it up through
 * showCurrentSoon and ShowItem. SaveItem checks and stores the frame's contents, then updateRow
 * writes them into the same row without reading the list again. The grid row being edited is held
 * in m_row, which is -1 whenever the list has been read anew and no item has come up since.
 */
#include "reports/screens/frmStockCard.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Routines.h"
#include "foundation/screens/FirstFocus.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/ScreenLook.h"
#include "reports/TradeReport.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace celvano {

namespace {

using namespace stockcard;

// Separates the code from the name in the texts of the Edit lists. choose() builds the same text
// to find an item, so the two must match to the last blank.
const QString Blanks = QStringLiteral("     ");

// Grid column of a list column (the grid's column 0 is the row number).
int gridColumn(Column column)
{
    return int(column) + 1;
}

// A list item "3     Nokia" of the Edit frame: the code and the name after it.
QString nameOfListText(const QString &text)
{
    // In "3     Nokia" the blanks start at 1, so the name is read from position 6. A text without
    // them gives an empty name.
    const qsizetype at = text.indexOf(Blanks);
    return at < 0 ? QString() : text.mid(at + Blanks.size()).trimmed();
}

// Gives no value when nothing is chosen in the list, or when the text holds no code.
std::optional<qint64> codeOf(const QComboBox *list)
{
    return list->currentIndex() < 0 ? std::nullopt
                                    : TradeReport::codeOfListText(list->currentText());
}

// Selects by the whole text. If no item matches, findText gives -1, which leaves the list with
// nothing chosen, and codeOf then gives no value.
void choose(QComboBox *list, const QVariant &code, const QVariant &name)
{
    list->setCurrentIndex(list->findText(toText(code).trimmed() + Blanks + toText(name).trimmed()));
}

QComboBox *pickList(const char *name, QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setMinimumWidth(150);
    screen::chooseOnly(list);
    return list;
}

QLineEdit *textBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

frmStockCard::frmStockCard(AppState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("frmStockCard"));
    setWindowTitle(QStringLiteral("Stock Card"));
    setWindowIcon(glyphIcon(Glyph::Database));

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("mainFrame"));
    frame->setStyleSheet(look::frameStyle());

    m_companyFilter = pickList("Combo1", frame);
    m_search = textBox("Text1", frame);
    m_search->setMinimumWidth(170);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Company"), frame));
    filters->addWidget(m_companyFilter);
    filters->addSpacing(16);
    filters->addWidget(new QLabel(QStringLiteral("Search by Name, IMEI:"), frame));
    filters->addWidget(m_search, 1);

    m_grid = look::listGrid("MSS", frame);
    m_grid->setTabKeyNavigation(false); // Tab goes on to the Edit frame
    m_count = new QLabel(frame);
    m_count->setObjectName(QStringLiteral("lblItems"));

    auto *editBox = new QGroupBox(QStringLiteral("Edit"), frame);
    m_code = textBox("Text2", editBox);
    m_code->setReadOnly(true);
    // The code cannot be edited, so Tab skips it, while a click still lets it be selected and
    // copied.
    m_code->setFocusPolicy(Qt::ClickFocus);
    m_company = pickList("Combo2", editBox);
    m_modelList = pickList("Combo3", editBox);
    m_name = textBox("Text3", editBox);
    m_category = pickList("Combo4", editBox);
    m_cost = textBox("Text4", editBox);
    m_sale = textBox("Text5", editBox);
    screen::amountBox(m_cost);
    screen::amountBox(m_sale);
    m_save = look::button("cmdSave", QStringLiteral("&Save"), editBox);
    auto *clear = look::button("cmdClear", QStringLiteral("C&lear"), editBox);
    auto *close = look::button("cmdClose", QStringLiteral("&Close"), editBox);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Code"), m_code);
    form->addRow(QStringLiteral("Company"), m_company);
    form->addRow(QStringLiteral("Model"), m_modelList);
    form->addRow(QStringLiteral("Item Name"), m_name);
    form->addRow(QStringLiteral("Category"), m_category);
    form->addRow(QStringLiteral("Cost Price"), m_cost);
    form->addRow(QStringLiteral("Sale Price"), m_sale);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_save, clear, close})
        buttons->addWidget(b);
    auto *edit = new QVBoxLayout(editBox);
    edit->addLayout(form);
    edit->addSpacing(8);
    edit->addLayout(buttons);
    edit->addStretch();
    editBox->setFixedWidth(300);

    auto *left = new QVBoxLayout;
    left->addWidget(look::headingLabel(QStringLiteral("Stock Card"), frame));
    left->addLayout(filters);
    left->addWidget(m_grid, 1);
    left->addWidget(m_count);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->addLayout(left, 1);
    layout->addWidget(editBox);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addStretch();
    outer->addWidget(frame, 100);
    outer->addStretch();
    frame->setMaximumWidth(1500);

    setTabOrder(m_companyFilter, m_search);
    setTabOrder(m_search, m_grid);
    setTabOrder(m_grid, m_company);
    // The list passes Enter on to the Edit frame, as the boxes do.
    screen::enterMovesOn(m_grid);
    screen::applyConventions(this);
    screen::focusWhenShown(this, m_search);

    Database &db = *m_state.db;
    // The lists are filled before their signals are connected below; otherwise filling them would
    // already read the stock list and the models.
    FillCombo(db, companyFilterQuery(), m_companyFilter, true, true);
    FillCombo(db, companyListQuery(), m_company, true, false);
    FillCombo(db, categoryListQuery(), m_category, true, false);
    // The grid has a selection model only once it has a model, so this comes before the connection
    // below. That connection is made once: setting a different model on the grid would bring a new
    // selection model without it.
    ClearAll(); // reads the list, which makes the grid's model
    // The item the user moves to in the list, by key or mouse, comes up in the Edit frame.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Row changes made while the focus is elsewhere, such as those from reading the
                // list during a search, leave the Edit frame alone.
                if (current.isValid() && m_grid->hasFocus())
                    showCurrentSoon();
            });
    m_grid->installEventFilter(this);
    connect(m_companyFilter, &QComboBox::currentIndexChanged, this,
            [this] { runReportingErrors(this, [this] { ShowList(); }); });
    // The list follows the search text once typing pauses: a long history is not read
    // again for every digit of an IMEI.
    m_searchPause = new QTimer(this);
    m_searchPause->setSingleShot(true);
    m_searchPause->setInterval(150);
    // Starting a running timer begins its 150 milliseconds again, so the list is read once, after
    // the last key. qOverload picks the start without arguments, as QTimer has several.
    connect(m_search, &QLineEdit::textChanged, m_searchPause, qOverload<>(&QTimer::start));
    connect(m_searchPause, &QTimer::timeout, this,
            [this] { runReportingErrors(this, [this] { ShowList(); }); });
    // Runs for a choice made by code as well as by the user; ShowItem depends on this to have the
    // right models before it picks one.
    connect(m_company, &QComboBox::currentIndexChanged, this,
            [this] { runReportingErrors(this, [this] { fillModels(); }); });
    connect(m_save, &QPushButton::clicked, this, &frmStockCard::SaveItem);
    connect(clear, &QPushButton::clicked, this,
            [this] { runReportingErrors(this, [this] { ClearAll(); }); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

frmStockCard::~frmStockCard() = default;

// Empties the Edit frame and the search text and reads the list again; the company filter keeps
// its choice.
void frmStockCard::ClearAll()
{
    for (QLineEdit *box : {m_code, m_name})
        box->clear();
    m_cost->setText(QStringLiteral("0"));
    m_sale->setText(QStringLiteral("0"));
    for (QComboBox *list : {m_company, m_category})
        list->setCurrentIndex(-1);
    // Cleared directly as well, because the company list sends no signal when it had nothing
    // chosen already, nor on the first call, when nothing is connected yet.
    m_modelList->clear();
    m_row = -1;
    {
        // With its signals blocked, clearing the box does not start the pause timer, which would
        // read the list a second time after the call below.
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    // The timer does not exist yet when the constructor first calls this. Later, stopping it drops
    // a reading still waiting for text that has just been cleared.
    if (m_searchPause)
        m_searchPause->stop();
    ShowList();
    m_save->setEnabled(m_state.rights(MasterTables).save);
}

void frmStockCard::ShowList()
{
    Filter filter;
    // A blank choice leaves the company out of the filter. Here the code stands at the end of the
    // text, while in the Edit lists it comes first.
    if (!m_companyFilter->currentText().trimmed().isEmpty())
        filter.company = codeAtEnd(m_companyFilter->currentText());
    filter.search = m_search->text();
    const BoundQuery query = listQuery(filter);
    Database &db = *m_state.db;
    m_model = FillGrid(db, query.sql, m_grid, query.values, true); // ends with the item code
    // The old row number means nothing in the new list. The Edit frame keeps its contents and can
    // still be saved, but updateRow then leaves the grid as it is.
    m_row = -1;
    // Widths by column, in order; the hidden ones are kept for the Edit frame.
    look::fitColumns(m_grid,
                     {450, 1600, 0, 1815, 1560, 1560, 1560, 0, 0, 540, 800, 800, 500, 0, 0, 0});
    // Hidden columns keep their values in the model, and ShowItem needs the model, item and
    // category codes from them.
    for (const Column column :
         {ModelCode, Column(Imei1 + 2), Column(Imei1 + 3), ItemCode, CategoryCode, CategoryName})
        m_grid->setColumnHidden(gridColumn(column), true);
    for (const Column column : {Quantity, Cost, Sale})
        m_model->setAlignment(gridColumn(column), Qt::AlignRight | Qt::AlignVCenter);
    // The number comes from a count made with the same filter, not from the rows in the grid.
    m_count->setText(QStringLiteral("Items Displayed: ") + QString::number(itemCount(db, filter)));
}

// Coming to the list within the pause reads it at once, before a row is brought up, so the Edit
// frame does not show an item from the list of the earlier text. The event then goes on to the
// grid as usual.
bool frmStockCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::FocusIn) {
        if (m_searchPause->isActive()) { // the text typed last counts
            m_searchPause->stop();
            runReportingErrors(this, [this] { ShowList(); });
        }
        showCurrentSoon();
    }
    return QWidget::eventFilter(watched, event);
}

void frmStockCard::showCurrentSoon()
{
    // Once the focus has settled: a list that only passed the focus on as its window
    // opened brings up nothing; one the user came to brings up its row, or its first.
    QTimer::singleShot(0, this, [this] {
        // Focus and rows are tested when the timer fires, not when the call was made, since both
        // may have changed in between. Passing this as the context drops the call if the screen is
        // destroyed first.
        if (!m_grid->hasFocus() || m_model->rowCount() == 0)
            return;
        // Making the first row current also sends currentRowChanged, which asks for the same row
        // to be shown once more.
        if (!m_grid->currentIndex().isValid())
            m_grid->setCurrentIndex(m_model->index(0, gridColumn(ItemName)));
        ShowItem(m_grid->currentIndex().row());
    });
}

// The row must exist in the model; showCurrentSoon makes sure of that. It is noted in m_row so
// that updateRow can find it after a save.
void frmStockCard::ShowItem(int row)
{
    const auto value = [&](Column column) { return m_model->value(row, gridColumn(column)); };
    m_row = row;
    m_code->setText(toText(value(ItemCode)));
    // The company goes before the model, because the model is looked up in the list this choice
    // fills. If the company is already the chosen one no signal is sent, but the list then holds
    // its models already.
    choose(m_company, value(CompanyCode), value(CompanyName)); // refills the models
    choose(m_modelList, value(ModelCode), value(ModelName));
    m_name->setText(toText(value(ItemName)));
    m_cost->setText(toText(value(Cost)));
    m_sale->setText(toText(value(Sale)));
    choose(m_category, value(CategoryCode), value(CategoryName));
}

// Without a company there are no models to offer, so the list is emptied and the database is not
// asked.
void frmStockCard::fillModels()
{
    const std::optional<qint64> company = codeOf(m_company);
    if (!company) {
        m_modelList->clear();
        return;
    }
    const BoundQuery models = modelListQuery(*company);
    FillCombo(*m_state.db, models.sql, m_modelList, true, false, models.values);
}

// Takes the frame as it stands, without judging it: lists with nothing chosen give no code, and
// the prices stay as typed. The values must follow the order of ItemEdit's members.
ItemEdit frmStockCard::edited() const
{
    return {m_code->text(), codeOf(m_company), codeOf(m_modelList), codeOf(m_category),
            m_name->text(), m_cost->text(),    m_sale->text()};
}

// The contents are taken once, so that what is checked, stored and written to the row is the same.
// The first check comes before the question, so the user is not asked to confirm an item that
// would be refused; saveItem can still refuse afterwards.
void frmStockCard::SaveItem()
{
    const ItemEdit edit = edited();
    const auto refuse = [this](const Refusal &refusal) {
        showRefusal(this, refusal);
        // The refusal names the box to go to by its object name, such as "Text3". An empty name
        // can match an unrelated child, so it moves no focus.
        if (auto *box = findChild<QWidget *>(refusal.focus); box && !refusal.focus.isEmpty())
            box->setFocus();
    };
    if (const Check refused = checkItem(edit)) {
        refuse(*refused);
        return;
    }
    if (!askQuestion(this, QStringLiteral("Do you want to save this item?"), QStringLiteral("Save"),
                     true))
        return;
    runReportingErrors(this, [&] {
        if (const Check refused = saveItem(*m_state.db, edit)) {
            refuse(*refused);
            return;
        }
        updateRow(edit);
    });
}

// The row is touched only if it still holds the item saved, which the item code confirms. Company,
// model and category are read without a test, so the edit must have a value for each of them by
// now.
void frmStockCard::updateRow(const ItemEdit &edit)
{
    // The row shows what was saved where it stands; the list is not read again.
    if (m_row < 0 || m_row >= m_model->rowCount() ||
        toText(m_model->value(m_row, gridColumn(ItemCode))) != edit.code)
        return;
    // ItemEdit holds only codes for the three lists, so the names are cut from the list texts. The
    // prices turn from text into numbers.
    const std::pair<Column, QVariant> cells[] = {
        {CompanyCode, *edit.company},
        {CompanyName, nameOfListText(m_company->currentText())},
        {ModelCode, *edit.model},
        {ModelName, nameOfListText(m_modelList->currentText())},
        {ItemName, edit.name.trimmed()},
        {Cost, readNumber(edit.cost)},
        {Sale, readNumber(edit.sale)},
        {CategoryCode, *edit.category},
        {CategoryName, nameOfListText(m_category->currentText())}};
    // Quantity and IMEIs are left out because the Edit frame cannot change them. The filter is not
    // applied again: an item moved to another company stays in view until the list is next read.
    for (const auto &[column, value] : cells)
        m_model->setValue(m_row, gridColumn(column), value);
}

} // namespace celvano
