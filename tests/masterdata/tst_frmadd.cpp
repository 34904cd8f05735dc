// The master data screen driven with keys inside the real main window: opening on a
// tab, saving twice, refusals, deleting with the in-use checks, the search boxes, the
// company list, rights and the reports.
#include "common/ProgramDriver.h"
#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/screens/ReportPreview.h"
#include "masterdata/screens/frmAdd.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace celvano;
using namespace celvano::test;

// Lets Rights travel through QVariant, which addColumn and QFETCH need. It has to stand outside
// the namespaces and before the first use.
Q_DECLARE_METATYPE(celvano::Rights)

namespace {

// The order is save, edit, remove, reports; the rows of rights_data rely on it too.
const Rights AllRights{true, true, true, true};

// Bases are constructed in the order listed, so TestBench has made the database by the time
// ProgramDriver is given it.
struct Program : TestBench, ProgramDriver
{
    explicit Program(const Rights &rights = AllRights) : ProgramDriver(db, {})
    {
        // The rights are in place before start(), so the program comes up with them.
        state.SectionRights[MasterTables] = rights;
        start();
    }

    // Opens the screen as the "Add" menu's item does.
    frmAdd *openFromMenu(const char *item)
    {
        main->findChild<QAction *>(item)->trigger();
        return screen();
    }
    // Looks the screen up anew on each call, since tests close and reopen it, and gives null when
    // it is not open. child() does not check for that, so call it just while the screen is open.
    // Activating the window keeps the focus checks meaningful.
    frmAdd *screen()
    {
        auto *add = opened<frmAdd>("frmAdd");
        if (add)
            QApplication::setActiveWindow(add);
        return add;
    }
    template <class T> T *child(const char *name) { return screen()->findChild<T *>(name); }
    QLineEdit *box(const char *name) { return child<QLineEdit>(name); }
    QPushButton *button(const char *name) { return child<QPushButton>(name); }
    QTableView *grid(const char *name) { return child<QTableView>(name); }
    qint64 number(const QString &sql) { return toWhole(db.scalar(sql)); }
};

// Types as a user types: Latin text by key clicks, other scripts one character at a time.
void type(QWidget *box, const QString &text)
{
    // QTest::keyClicks turns each character into a key code and is meant for Latin text. Other
    // characters go out as an unknown key that carries its text, which a line edit inserts as it
    // would any typed character.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClicks(box, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Enter or Space on a button presses it, as a click does.
void press(QPushButton *button, Qt::Key key = Qt::Key_Return)
{
    // The event goes straight to the button without moving the focus there, so later focus checks
    // see what the screen itself did.
    QTest::keyClick(button, key);
}

QStringList column(QTableView *grid, int gridColumn)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, gridColumn).data().toString();
    return out;
}

void selectRow(QTableView *grid, int row)
{
    // Sets both the current cell and the selection, so it does not matter which of them the screen
    // reads.
    grid->setCurrentIndex(grid->model()->index(row, 1));
    grid->selectRow(row);
}

} // namespace

// Each test builds its own Program with a new database, so the tests need no particular order.
class tst_frmadd : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opening();
    void tabFollowsTheFields_data();
    void tabFollowsTheFields();
    void savingACustomerTwice();
    void refusals_data();
    void refusals();
    void deleting();
    void supplierSearchWhileTyping();
    void editingACounterCustomer();
    void companyListOfTheModelTab();
    void textStoredAsTyped();
    void rights_data();
    void rights();
    void reports();
};

void tst_frmadd::tabFollowsTheFields_data()
{
    QTest::addColumn<QString>("item");
    // The first name is where the focus is placed; the others must follow one Tab at a time,
    // ending at the tab's grid.
    QTest::addColumn<QStringList>("order"); // from the first field, Tab after Tab
    QTest::newRow("Company") << "mnuCompany" << QStringList{"Text2", "MSCt"};
    QTest::newRow("Model") << "mnuDeviceModel" << QStringList{"Text5", "Combo1", "Text4", "MSDT"};
    QTest::newRow("Suppliers") << "mnuSupplier"
                               << QStringList{"Text6",  "Text10", "Text11", "Text12",
                                              "Combo2", "Text17", "MSSp"};
    QTest::newRow("Customers") << "mnuCustomer"
                               << QStringList{"Text8",  "Text13", "Text14", "Text15",
                                              "Combo3", "Text16", "MSCs"};
    QTest::newRow("Category") << "mnuCategory" << QStringList{"Text18", "MSCat"};
}

void tst_frmadd::tabFollowsTheFields()
{
    QFETCH(QString, item);
    QFETCH(QStringList, order);
    Program p;
    frmAdd *add = p.openFromMenu(item.toLatin1().constData());
    QVERIFY(add);
    p.child<QWidget>(order.first().toLatin1().constData())->setFocus();
    QStringList seen{focused()->objectName()};
    while (seen.size() < order.size()) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        // When nothing has the focus an empty name is recorded, so the list differs from the
        // expected one.
        seen << (focused() ? focused()->objectName() : QString());
    }
    QCOMPARE(seen, order);
}

void tst_frmadd::opening()
{
    Program p;
    p.db.run("insert into Company (CMP, CName) values (1, 'Samsung'), (2, 'Nokia')");
    // The first item opens the screen and the later ones switch the tab of the open one. The
    // company item comes last because the checks below expect tab 0 and the focus in its name box.
    const std::pair<const char *, int> items[] = {{"mnuDeviceModel", 1},
                                                  {"mnuCategory", 4},
                                                  {"mnuCustomer", 3},
                                                  {"mnuSupplier", 2},
                                                  {"mnuCompany", 0}};
    for (const auto &[item, tab] : items) {
        frmAdd *add = p.openFromMenu(item);
        QVERIFY(add);
        QCOMPARE(add->currentTab(), tab);
    }
    frmAdd *add = p.screen();
    QVERIFY(add->isWindow());
    QCOMPARE(add->windowTitle(), QString("Add Particulars"));
    // It may be made larger, so that long names and addresses show whole.
    QVERIFY(add->maximumSize().width() > add->minimumSize().width());
    QVERIFY(!(add->windowFlags() & Qt::WindowMaximizeButtonHint));
    const QStringList captions{"Company", "Model", "Suppliers", "Customers", "Category"};
    for (int tab = 0; tab < 5; ++tab)
        QCOMPARE(p.child<QTabWidget>("SSTab1")->tabText(tab), captions[tab]);
    QCOMPARE(p.button("cmdEdit")->toolTip(), QString("Update the selected record"));
    QCOMPARE(p.button("cmdReport")->text(), QString("&Report"));
    // Clear proposed the next numbers and filled the grids and the company list.
    QCOMPARE(p.box("Text1")->text(), QString("3"));
    QCOMPARE(p.box("Text3")->text(), QString("1"));
    QVERIFY(p.box("Text1")->isReadOnly());
    QCOMPARE(p.grid("MSCt")->model()->rowCount(), 2);
    // The list goes by name, not by number, so company 2 stands first.
    QCOMPARE(p.child<QComboBox>("Combo1")->currentText(), QString("2     Nokia"));
    QCOMPARE(p.child<QComboBox>("Combo3")->currentText(), QString("0        Regular"));
    QCOMPARE(QApplication::focusWidget(), p.box("Text2"));

    // The toolbar leaves the tab as it is, also when the screen was closed.
    p.openFromMenu("mnuCustomer");
    QCOMPARE(QApplication::focusWidget(), p.box("Text8"));
    p.main->findChild<QAction *>("B2")->trigger();
    // The same object comes back: the toolbar brings up the open screen instead of making a second
    // one.
    QCOMPARE(p.screen(), add);
    QCOMPARE(add->currentTab(), 3);
    press(p.button("cmdClose"), Qt::Key_Space);
    // Closing may finish in the event loop, so the check is repeated until the screen is gone.
    QTRY_VERIFY(!p.main->openedScreen("frmAdd"));
    p.main->findChild<QAction *>("B2")->trigger();
    // This is a new screen, so the last tab must be remembered outside the closed one.
    QCOMPARE(p.screen()->currentTab(), 3);
    // The dashboard's "Add" opens the company tab.
    p.screen()->close();
    p.main->openScreen("frmMain");
    p.main->findChild<QToolButton *>("cmdAdd")->click();
    QVERIFY(p.screen());
    // The last tab was 3, so this button must choose the company tab itself instead of reusing the
    // remembered one.
    QCOMPARE(p.screen()->currentTab(), 0);
}

void tst_frmadd::savingACustomerTwice()
{
    Program p;
    p.openFromMenu("mnuCustomer");
    QCOMPARE(p.box("Text9")->text(), QString("1"));
    // Typing into whatever has the focus also proves that the menu item placed it in the name box,
    // as that box is checked below.
    type(QApplication::focusWidget(), "Sana Traders");
    type(p.box("Text13"), "Model Town");
    type(p.box("Text14"), "0321-1234567");
    type(p.box("Text15"), "35202-1234567-1");
    // One step down goes from the first entry to the second, which is stored as type 1.
    QTest::keyClick(p.child<QComboBox>("Combo3"), Qt::Key_Down);
    press(p.button("cmdSave"));
    // Nothing confirms a save; the boxes keep their contents.
    QCOMPARE(p.boxes.count(), 0);
    QCOMPARE(p.box("Text8")->text(), QString("Sana Traders"));
    // The number box still shows 1, so the second save must change that record; a count of 2 below
    // would mean it had added another.
    p.box("Text13")->clear();
    type(p.box("Text13"), "Hall Road");
    press(p.button("cmdSave"), Qt::Key_Space);

    QCOMPARE(p.number("select count(*) from Customer"), qint64(1));
    const Row row =
        p.db.rows("select CID, CName, Address, Contact, CNIC, Balance, Typ from Customer").front();
    QCOMPARE(toWhole(row.value(0)), qint64(1));
    QCOMPARE(toText(row.value(2)), QString("Hall Road"));
    QCOMPARE(toText(row.value(4)), QString("35202-1234567-1"));
    QCOMPARE(toWhole(row.value(5)), qint64(0));
    QCOMPARE(toWhole(row.value(6)), qint64(1));
    // The grid shows the new address without a reload by the test, so saving refreshes it.
    QCOMPARE(column(p.grid("MSCs"), 3), QStringList{"Hall Road"});

    // Clear starts a new record; the type list keeps its choice.
    press(p.button("cmdClear"));
    QCOMPARE(p.box("Text9")->text(), QString("2"));
    QVERIFY(p.box("Text8")->text().isEmpty());
    QCOMPARE(p.child<QComboBox>("Combo3")->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), p.box("Text8"));
}

void tst_frmadd::refusals_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QStringList>("filled"); // box=text
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    // Three blanks must count as no name at all.
    QTest::newRow("company without a name")
        << "mnuCompany" << QStringList{"Text2=   "} << "Enter Company Name please."
        << "Company"
        << "Text2";
    // The database holds no company, so the list has nothing to offer and the focus goes to the
    // list, not to a text box.
    QTest::newRow("model without a company")
        << "mnuDeviceModel" << QStringList{"Text4=A5"} << "Enter Company Name please."
        << "Company"
        << "Combo1";
    // The field left out lies between filled ones, so the check must point at that very field and
    // not just at the first or last.
    QTest::newRow("supplier without a contact")
        << "mnuSupplier" << QStringList{"Text6=Ali", "Text10=Saddar", "Text12=35202"}
        << "Enter Contact please."
        << "Contact"
        << "Text11";
    QTest::newRow("category without a name")
        << "mnuCategory" << QStringList{} << "Enter Category Name please."
        << "Category"
        << "Text18";
}

void tst_frmadd::refusals()
{
    QFETCH(QString, menuItem);
    QFETCH(QStringList, filled);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    Program p;
    p.openFromMenu(qPrintable(menuItem));
    // The part before the first "=" names the box and the rest is the text, so a text may itself
    // contain "=".
    for (const QString &entry : filled)
        type(p.box(qPrintable(entry.section('=', 0, 0))), entry.section('=', 1));
    press(p.button("cmdSave"));
    // One box means that checking stops at the first fault.
    QCOMPARE(p.boxes.count(), 1);
    QCOMPARE(p.boxes.last().text, text);
    QCOMPARE(p.boxes.last().title, title);
    QCOMPARE(p.boxes.last().icon, MessageIcon::Warning);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // A refusal must come before anything is written, so the tables stay empty.
    for (const char *table : {"Company", "DevModels", "Supplier", "Category"})
        QCOMPARE(p.number(QString("select count(*) from %1").arg(table)), qint64(0));
}

void tst_frmadd::deleting()
{
    Program p;
    // Company 1 has a model and company 2 has none; category 1 is used by a device and category 2
    // is not. That gives one record to keep and one to delete on each tab.
    for (const char *sql :
         {"insert into Company (CMP, CName) values (1, 'Samsung'), (2, 'Nokia')",
          "insert into DevModels (MdID, MdName, Cmp) values (1, 'A5', 1)",
          "insert into Category (CTID, CatName) values (1, 'Smart'), (2, 'Tablet')",
          "insert into Devices (RNDT, CTID) values ('X1', 1)"})
        p.db.run(sql);
    p.openFromMenu("mnuCompany");
    QTableView *companies = p.grid("MSCt");

    // Nothing selected: nothing happens.
    press(p.button("cmdDelete"));
    QCOMPARE(p.boxes.count(), 0);
    // A company with a model: nothing happens and nothing is said.
    selectRow(companies, 0);
    press(p.button("cmdDelete"));
    QCOMPARE(p.boxes.count(), 0);
    QCOMPARE(p.number("select count(*) from Company"), qint64(2));
    // An unused company: the question, No keeps it, Yes deletes it.
    selectRow(companies, 1);
    p.boxes.answer(false);
    press(p.button("cmdDelete"));
    QCOMPARE(p.boxes.last().text, QString("Do you want to delete this record?"));
    QCOMPARE(p.boxes.last().title, QString("Delete"));
    // No is the default, so a stray Enter at the question does not delete.
    QVERIFY(p.boxes.last().question && !p.boxes.last().defaultYes);
    QCOMPARE(p.number("select count(*) from Company"), qint64(2));
    // Selected again, so this step does not depend on the selection outliving the first question.
    selectRow(companies, 1);
    p.boxes.answer(true);
    press(p.button("cmdDelete"));
    QCOMPARE(p.number("select count(*) from Company where CMP = 2"), qint64(0));
    QCOMPARE(column(companies, 2), QStringList{"Samsung"});
    // The company list on the model tab must drop the deleted company as well, or a new model
    // could still be given to it.
    QCOMPARE(p.child<QComboBox>("Combo1")->count(), 1);

    // A used category says why; an unused one goes after the question.
    p.boxes.clear();
    // The buttons are shared by the tabs and act on the one in front, so cmdDelete now works on
    // categories.
    p.screen()->selectTab(4);
    QTableView *categories = p.grid("MSCat");
    selectRow(categories, 0); // Smart
    press(p.button("cmdDelete"));
    QCOMPARE(p.boxes.count(), 1);
    QCOMPARE(p.boxes.last().text, QString("The selected category is in use. Can't delete."));
    QCOMPARE(p.boxes.last().title, QString("Delete"));
    QCOMPARE(p.boxes.last().icon, MessageIcon::Error);
    selectRow(categories, 1);
    p.boxes.answer(true);
    press(p.button("cmdDelete"));
    QCOMPARE(column(categories, 2), QStringList{"Smart"});
    QCOMPARE(p.boxes.unscripted(), 0);
}

void tst_frmadd::supplierSearchWhileTyping()
{
    Program p;
    p.db.run("insert into Supplier (SID, SName, Balance, Typ) values (1, 'Samsung Centre', 0, 0),"
             " (2, 'Hassam Traders', 0, 0), (3, 'Nokia House', 0, 0), (4, 'ASAM Mobiles', 0, 0)");
    p.openFromMenu("mnuSupplier");
    QLineEdit *search = p.box("Text17");
    type(search, "s");
    // One letter fits all four names, at the start, in the middle or in the other case, so the
    // search ignores case and looks anywhere in the name.
    QCOMPARE(p.grid("MSSp")->model()->rowCount(), 4);
    // Adds to the "s" already typed, so the search is now for "sam". Three names contain it, and
    // they are listed by name, not by number.
    type(search, "am");
    QCOMPARE(column(p.grid("MSSp"), 2),
             (QStringList{"ASAM Mobiles", "Hassam Traders", "Samsung Centre"}));
    type(search, "x");
    QCOMPARE(p.grid("MSSp")->model()->rowCount(), 0);
    // Edit and Delete do nothing on an empty grid.
    press(p.button("cmdEdit"));
    press(p.button("cmdDelete"));
    QCOMPARE(p.boxes.count(), 0);
    // The search hides all suppliers, yet the proposed number is still one above the highest
    // stored, which is 4.
    QCOMPARE(p.box("Text7")->text(), QString("5"));
    // Clear empties the search box and shows every supplier again.
    press(p.button("cmdClear"));
    QVERIFY(search->text().isEmpty());
    QCOMPARE(p.grid("MSSp")->model()->rowCount(), 4);
}

void tst_frmadd::editingACounterCustomer()
{
    Program p;
    p.db.run("insert into Customer (CID, CName, Address, Contact, CNIC, Balance, Typ) values"
             " (4, 'Bilal', 'Saddar', '0300', '000', 0, 0), (5, 'General', 'Local', '000', "
             "'000', 0, 1)");
    p.openFromMenu("mnuCustomer");
    QTableView *grid = p.grid("MSCs");
    QCOMPARE(column(grid, 2), (QStringList{"Bilal", "General"}));
    // The position is taken from the row as drawn and the clicks go to the viewport, since that is
    // where a table view receives its mouse events.
    const QPoint general = grid->visualRect(grid->model()->index(1, 2)).center();
    // A real double-click starts with a single one, which makes the row current before the screen
    // handles the second.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, general);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, general);
    QCOMPARE(p.box("Text9")->text(), QString("5"));
    QCOMPARE(p.box("Text8")->text(), QString("General"));
    QCOMPARE(p.box("Text13")->text(), QString("Local"));
    QVERIFY(p.child<QComboBox>("Combo3")->currentText().endsWith("Counter"));
    press(p.button("cmdSave"));
    // The type must survive loading and saving: falling back to the first entry would turn this
    // customer into type 0.
    QCOMPARE(p.number("select Typ from Customer where CID = 5"), qint64(1));
    QCOMPARE(p.number("select count(*) from Customer"), qint64(2));

    // Edit takes the selected row; the type list shows Regular for type 0.
    selectRow(grid, 0);
    press(p.button("cmdEdit"));
    QCOMPARE(p.box("Text9")->text(), QString("4"));
    QVERIFY(p.child<QComboBox>("Combo3")->currentText().endsWith("Regular"));
    QCOMPARE(QApplication::focusWidget(), p.box("Text8"));
}

void tst_frmadd::companyListOfTheModelTab()
{
    Program p;
    // Company 10000 has a number longer than the others, so saving shows whether the number is
    // read from the list entry in full.
    p.db.run(
        "insert into Company (CMP, CName) values (1, 'Samsung'), (2, 'Nokia'), (10000, 'Zong')");
    p.db.run("insert into DevModels (MdID, MdName, Cmp) values (1, '3310', 2)");
    p.openFromMenu("mnuDeviceModel");
    auto *list = p.child<QComboBox>("Combo1");
    QCOMPARE(list->count(), 3);
    // The list accepts no typing; the arrow keys choose.
    QCOMPARE(list->currentText(), QString("2     Nokia"));
    // Were the list to jump to typed letters, company 10000 would now be chosen.
    QTest::keyClicks(list, "Zong");
    QCOMPARE(list->currentText(), QString("2     Nokia"));
    QTest::keyClick(list, Qt::Key_Down);
    // In name order company 1 follows company 2, so one step down reaches it.
    QCOMPARE(list->currentText(), QString("1     Samsung"));

    type(QApplication::focusWidget(), "ZO"); // the "Search:" box has the focus
    // The search hides the other two companies and chooses the one left, so the model can be saved
    // without touching the list.
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->currentText(), QString("10000     Zong"));
    type(p.box("Text4"), "Z1 Pro");
    press(p.button("cmdSave"));
    // The new model took number 2, the next free one.
    QCOMPARE(p.number("select Cmp from DevModels where MdID = 2"), qint64(10000));
    QCOMPARE(column(p.grid("MSDT"), 4), (QStringList{"Nokia", "Zong"}));

    // Editing a model whose company the search hides still shows its company.
    selectRow(p.grid("MSDT"), 0);
    press(p.button("cmdEdit"));
    QCOMPARE(p.box("Text3")->text(), QString("1"));
    QCOMPARE(list->currentText(), QString("2     Nokia"));
    press(p.button("cmdSave"));
    // Had the list kept the entry left by the search, this save would have moved the model to
    // company 10000.
    QCOMPARE(p.number("select Cmp from DevModels where MdID = 1"), qint64(2));
}

void tst_frmadd::textStoredAsTyped()
{
    Program p;
    p.openFromMenu("mnuSupplier");
    // The quote would end a text pasted into an SQL statement, the percent sign is a wildcard in
    // "like", and the second script tests the encoding.
    const QString name = QString::fromUtf8("O'Brien 50% موبائل");
    type(QApplication::focusWidget(), name);
    type(p.box("Text10"), QString::fromUtf8("ہال روڈ، لاہور"));
    type(p.box("Text11"), "0300");
    type(p.box("Text12"), "000");
    press(p.button("cmdSave"));
    QCOMPARE(toText(p.db.scalar("select SName from Supplier where SID = 1")), name);
    // A piece from the middle of the name, across the percent sign and the change of script, must
    // still find it.
    type(p.box("Text17"), "0% " + QString::fromUtf8("مو"));
    QCOMPARE(column(p.grid("MSSp"), 2), QStringList{name});
}

void tst_frmadd::rights_data()
{
    QTest::addColumn<Rights>("rights");
    QTest::newRow("none") << Rights{};
    QTest::newRow("save only") << Rights{true, false, false, false};
    QTest::newRow("delete and reports") << Rights{false, false, true, true};
    // Pairs with the check of cmdEdit below, which follows the right to delete: with the edit
    // right alone Save, Edit, Delete and Report all stay disabled.
    QTest::newRow("edit right alone enables nothing") << Rights{false, true, false, false};
}

void tst_frmadd::rights()
{
    QFETCH(Rights, rights);
    Program p(rights);
    p.openFromMenu("mnuCompany");
    QCOMPARE(p.button("cmdSave")->isEnabled(), rights.save);
    QCOMPARE(p.button("cmdEdit")->isEnabled(), rights.remove);
    QCOMPARE(p.button("cmdDelete")->isEnabled(), rights.remove);
    QCOMPARE(p.button("cmdReport")->isEnabled(), rights.reports);
    // These two write nothing, so they stay enabled whatever the rights are.
    QVERIFY(p.button("cmdClear")->isEnabled() && p.button("cmdClose")->isEnabled());
}

void tst_frmadd::reports()
{
    Program p;
    // The name is set both in the database and in the running state, so the heading check does not
    // depend on which of them the report reads.
    p.db.run("update Info set Vallu = 'Zamzam Mobile Centre', Vallu2 = '1' where Nbr = 1");
    p.state.BusinessName = QStringLiteral("Zamzam Mobile Centre");
    p.db.run("insert into Category (CTID, CatName) values (1, 'Smart')");
    p.db.run("insert into Supplier (SID, SName, Address, Contact, CNIC, Balance, Typ) values"
             " (1, 'Ali', 'Saddar', '0300', '000', 1500, 0), (2, 'Bilal', 'Mall', '0301', '000', "
             "-200, 0)");
    // Searched anew on each call, since every report adds a preview to the main window.
    const auto previews = [&] { return p.main->findChildren<ReportPreview *>(); };

    // Turns the first page into entries such as "Section1.Text2=Smart", so a check names the place
    // as well as the text. Items on later pages are not included.
    const auto texts = [](const ReportPreview *preview) {
        QStringList shown;
        for (const DrawItem &item : preview->document().pageItems(0))
            shown << item.where + "=" + item.text;
        return shown;
    };

    // The screen closes, then its tab's list opens in the preview: the categories too.
    p.openFromMenu("mnuCategory");
    QVERIFY(p.screen()->printHeading());
    press(p.button("cmdReport"));
    // The preview follows the closing of the screen, so the test waits for that before it counts
    // previews.
    QTRY_VERIFY(!p.main->openedScreen("frmAdd"));
    QCOMPARE(previews().size(), 1);
    QCOMPARE(previews().first()->windowTitle(), QString("Category Report"));
    QVERIFY(texts(previews().first()).contains("Section1.Text2=Smart"));

    p.openFromMenu("mnuSupplier");
    press(p.button("cmdReport"));
    QTRY_VERIFY(!p.main->openedScreen("frmAdd"));
    // The first preview stays open beside the second, so a new report does not replace an earlier
    // one.
    QCOMPARE(previews().size(), 2);
    ReportPreview *preview = previews().last();
    QCOMPARE(preview->windowTitle(), QString("Suppliers Report"));
    QVERIFY(texts(preview).contains("Section4.Lbcomp=Zamzam Mobile Centre"));
    QVERIFY(texts(preview).contains("Section1.Text2=Bilal"));
    // 1500 less 200 gives 1300: a negative balance lowers the total, which is printed with a
    // thousands separator.
    QVERIFY(texts(preview).contains("Section5.TotBal=1,300"));
    QCOMPARE(p.boxes.count(), 0);
}

QTEST_MAIN(tst_frmadd)
#include "tst_frmadd.moc"
