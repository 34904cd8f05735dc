// The administrator screen driven with keys inside the real main window.
#include "auth/AdminPassword.h"
#include "auth/SignIn.h"
#include "auth/Users.h"
#include "common/ProgramDriver.h"
#include "common/TestDatabase.h"
#include "foundation/AppState.h"
#include "foundation/Passwords.h"
#include "foundation/screens/Grids.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {

// Sets up the database and settings, starts the main window and reaches the screen's controls by
// their object names. Those names are part of what the tests rely on: renaming a control breaks
// them at run time, not when compiling.
struct Program : ProgramDriver
{
    // The owner has made "Pemta" the administrator password; `asShipped` leaves it the
    // default the program came with.
    explicit Program(Database &db, bool asShipped = false) : ProgramDriver(db, {})
    {
        // The first-password step depends on whether the stored password equals this configured
        // default. With asShipped both are "Pemta"; otherwise they differ, and the tabs open
        // straight after sign-in.
        state.config.defaultAdminPassword = asShipped ? "Pemta" : "Shipped-Default";
        // This sets a password only where none is stored yet. The restart tests depend on it: a
        // second Program on the same data calls it again with "Pemta", and the password chosen in
        // between must survive.
        ensureAdminPassword(db, QStringLiteral("Pemta")); // as the sign-in screen does
        start({1300, 850});
    }

    // The administrator mode of the "Main" menu.
    QWidget *openAdmin()
    {
        // The spelling is the one the menu shows and has to match it.
        choose("Main", "Administrartor");
        return admin();
    }
    // The window is looked up afresh at each call, so no pointer is kept across closing; after
    // cmdClose the result is null, which one test checks.
    QWidget *admin() { return opened("frmAdmin"); }
    // Line edits are the usual case and so the default type. The callers use the pointer directly,
    // so the warning is what tells which name was not found.
    template <class T = QLineEdit> T *child(const char *name)
    {
        T *w = admin()->findChild<T *>(name);
        if (!w)
            qWarning("no control %s", name);
        return w;
    }
    QTabWidget *tabs() { return admin()->findChild<QTabWidget *>(); }
    void type(const char *box, const QString &text)
    {
        QLineEdit *edit = child(box);
        edit->setFocus();
        // With everything selected the first key replaces the old content. An empty text sends no
        // key, so this cannot be used to clear a box.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Space triggers a button from the keyboard. The key is sent to the button itself, whichever
    // control has the focus.
    void press(const char *button) { QTest::keyClick(child<QPushButton>(button), Qt::Key_Space); }
    // Types the administrator password and presses Enter.
    void signInAsAdministrator(const QString &password = QStringLiteral("Pemta"))
    {
        type("Text1", password);
        QTest::keyClick(child("Text1"), Qt::Key_Return);
    }
    // The cast gives access to the raw values in the grid; it yields null if the view is ever
    // given another kind of model.
    GridModel *grid() { return qobject_cast<GridModel *>(child<QTableView>("GRD")->model()); }
    QStringList gridLogins()
    {
        QStringList logins;
        for (int r = 0; r < grid()->rowCount(); ++r)
            logins << toText(grid()->value(r, 2));
        return logins;
    }
    // Takes a row counted from zero, so row 1 is the second user. The cell rectangle is in
    // viewport coordinates, and item views receive their mouse events there, so both clicks go to
    // the viewport.
    void doubleClickUser(int row)
    {
        auto *view = child<QTableView>("GRD");
        QCoreApplication::processEvents(); // lays the grid out
        const QRect cell = view->visualRect(grid()->index(row, 2));
        // Before the layout is done the rectangle is empty and its centre would hit nothing, so
        // this guards the clicks below.
        QVERIFY(!cell.isEmpty());
        // A real double-click begins with a single one, which may select the row first, so both
        // are sent.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

qint64 count(Database &db, const QString &sql, const QVariantList &values = {})
{
    return toWhole(db.scalar(sql, values));
}

} // namespace

class tst_frmadmin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void passwordGate_data();
    void passwordGate();
    void newUserSignsInAndGetsBankRights();
    void editingKeepsThePassword();
    void emptyLoginRefused();
    void deleteAsks_data();
    void deleteAsks();
    void administratorPasswordLastsAfterRestart();
    void administratorPasswordRefusals_data();
    void administratorPasswordRefusals();
    void defaultPasswordIsReplacedFirst_data();
    void defaultPasswordIsReplacedFirst();
    void defaultPasswordIsTheOwners_data();
    void defaultPasswordIsTheOwners();
};

// Blanks around the password are ignored at this gate, but letter case counts, and a shortened
// password is not enough.
void tst_frmadmin::passwordGate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::newRow("right") << "Pemta" << true;
    QTest::newRow("blanks around") << "  Pemta " << true;
    QTest::newRow("other case") << "pemta" << false;
    QTest::newRow("wrong") << "Pemt" << false;
}

void tst_frmadmin::passwordGate()
{
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    // Declared before the program so that it already takes the message boxes when the first one
    // appears. A real modal box would wait for a click that does not come.
    ScriptedMessageBoxes boxes;
    TestDatabase t;
    Program p(t.db());
    QVERIFY(p.openAdmin());
    QCOMPARE(p.admin()->windowTitle(), QStringLiteral("Administrator"));
    // While the administrator screen is open the menus of the main window are blocked.
    QVERIFY(!p.main->menusEnabled());
    // isHidden asks about the tabs themselves; isVisible would also be false if merely a parent
    // were not shown.
    QVERIFY(p.tabs()->isHidden());
    QCOMPARE(focused(), p.child("Text1"));
    QCOMPARE(p.child("Text1")->echoMode(), QLineEdit::Password);

    p.signInAsAdministrator(typed);
    QCOMPARE(p.tabs()->isVisible(), opens);
    // With the right password the tabs open without a message. The rest of the test follows a
    // refusal and shows that a second attempt still gets in.
    if (opens) {
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(p.tabs()->tabText(0), QStringLiteral("Users"));
        QCOMPARE(p.tabs()->tabText(1), QStringLiteral("&Administrator Login"));
        QCOMPARE(p.tabs()->tabText(2), QStringLiteral("User Rights"));
        return;
    }
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QStringLiteral("Password Invalid. Can not login"));
    QCOMPARE(boxes.last().title, QStringLiteral("Login"));
    QCOMPARE(boxes.last().icon, MessageIcon::Error);
    QCOMPARE(focused(), p.child("Text1"));
    // The attempts are not limited; OK works as Enter does.
    p.type("Text1", "Pemta");
    p.press("cmdOK");
    QVERIFY(p.tabs()->isVisible());
}

void tst_frmadmin::newUserSignsInAndGetsBankRights()
{
    ScriptedMessageBoxes boxes;
    TestDatabase t;
    // anna takes number 1 and holds every right. She is the contrast for bilal: her seven rows
    // must stay as they are while his change.
    addUser(t.db(), "anna", "a", true);
    Program p(t.db());
    p.openAdmin();
    p.signInAsAdministrator();
    // The next free number is proposed and cannot be edited.
    QCOMPARE(p.child("Text2")->text(), QStringLiteral("2"));
    QVERIFY(p.child("Text2")->isReadOnly());
    // The grid shows numbers and names, never passwords.
    QCOMPARE(p.grid()->columnCount(), 3);
    QCOMPARE(p.gridLogins(), QStringList{"anna"});

    // Enter moves from the name to the password; "See Characters" shows it.
    p.type("Text3", "bilal");
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(focused(), p.child("Text6"));
    // The password has a capital and a blank inside. Both must reach the stored hash unchanged,
    // since the later sign-in uses exactly this text.
    QTest::keyClicks(focused(), "Bil 9");
    QCOMPARE(p.child("Text6")->echoMode(), QLineEdit::Password);
    // The box toggles the echo mode only; the text typed so far stays in place.
    p.child<QCheckBox>("Check1")->click();
    QCOMPARE(p.child("Text6")->echoMode(), QLineEdit::Normal);
    p.child<QCheckBox>("Check1")->click();
    QCOMPARE(p.child("Text6")->echoMode(), QLineEdit::Password);
    p.press("cmdSave");

    QCOMPARE(boxes.count(), 0);
    QCOMPARE(p.gridLogins(), (QStringList{"anna", "bilal"}));
    // Saving a new user also creates one rights row for each of the seven sections, with all four
    // rights at 0. The rights tab then has rows to show and change.
    QCOMPARE(count(t.db(), "select count(*) from UsrRight where UsrID = 2"), 7);
    QCOMPARE(
        count(t.db(), "select count(*) from UsrRight where UsrID = 2 and SV + Edt + Dlt + Rpt = 0"),
        7);
    QVERIFY(checkSignIn(t.db(), "bilal", "Bil 9"));
    // What is stored must be a hash, and the typed password must not appear in any user's row, not
    // even as part of a longer text.
    QVERIFY(isPasswordHash(toText(t.db().scalar("select PW from USR where UsrID = 2"))));
    QCOMPARE(count(t.db(), "select count(*) from USR where PW like '%Bil 9%'"), 0);

    // The rights list shows the new user after Clear.
    auto *users = p.child<QComboBox>("Combo1");
    // The list was filled when it held anna alone, and saving does not refill it. Clear does, and
    // it also proposes the next number, 3.
    QCOMPARE(users->count(), 1);
    p.press("cmdClear");
    QCOMPARE(p.child("Text3")->text(), QString());
    QCOMPARE(p.child("Text2")->text(), QStringLiteral("3"));
    QCOMPARE(users->count(), 2);

    p.tabs()->setCurrentIndex(2);
    // anna has every right; choosing bilal shows his, all clear.
    QVERIFY(p.child<QCheckBox>("chkSave6")->isChecked());
    users->setFocus();
    QTest::keyClick(users, Qt::Key_Down);
    // Number and name share one text, separated by five blanks, so the comparison has to contain
    // them exactly.
    QCOMPARE(users->currentText(), QStringLiteral("2     bilal"));
    // The pattern takes in the rights boxes and leaves out Check1, which shows the password
    // characters and whose name starts with a capital.
    for (QCheckBox *box : p.admin()->findChildren<QCheckBox *>(QRegularExpression("^chk")))
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    // Seven sections times four rights.
    QCOMPARE(p.admin()->findChildren<QCheckBox *>(QRegularExpression("^chk")).size(), 28);
    // Typed letters do not change the choice.
    QTest::keyClicks(users, "a");
    QCOMPARE(users->currentText(), QStringLiteral("2     bilal"));

    // Save and Reports of "Bank", and one box of two other columns to tell them apart.
    const QStringList ticked{"chkSave6", "chkReports6", "chkEdit1", "chkDelete7"};
    // The digit at the end of a box name is the section. Ticking boxes in three sections and in
    // all four columns would reveal a swapped row or column on saving.
    for (const QString &name : ticked)
        p.child<QCheckBox>(qPrintable(name))->click();
    p.press("cmdSaveRights");
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QStringLiteral("Record saved"));
    QCOMPARE(boxes.last().title, QStringLiteral("Save"));
    QCOMPARE(boxes.last().icon, MessageIcon::Information);
    // Rows as "Sect SV Rpt Edt Dlt".
    QStringList stored;
    // The sum leaves out sections without any right, so only the three touched ones remain, in
    // section order.
    for (const Row &r : t.db().rows("select Sect, SV, Rpt, Edt, Dlt from UsrRight where UsrID = 2 "
                                    "and SV + Edt + Dlt + Rpt > 0 order by Sect"))
        stored << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(toWhole(r.value(0)))
                      .arg(toWhole(r.value(1)))
                      .arg(toWhole(r.value(2)))
                      .arg(toWhole(r.value(3)))
                      .arg(toWhole(r.value(4)));
    // The columns follow the query: section 6 has save and reports, hence 1 1 0 0; section 1 has
    // edit alone, 0 0 1 0; section 7 has delete alone, 0 0 0 1.
    QCOMPARE(stored, (QStringList{"1 0 0 1 0", "6 1 1 0 0", "7 0 0 0 1"}));
    // Still seven rows: saving rights changes the existing ones and adds none beside them.
    QCOMPARE(count(t.db(), "select count(*) from UsrRight where UsrID = 2"), 7);
    QCOMPARE(
        count(t.db(), "select count(*) from UsrRight where UsrID = 1 and SV + Edt + Dlt + Rpt = 4"),
        7);

    // Choosing anna and back shows what was stored, box by box.
    QTest::keyClick(users, Qt::Key_Up);
    // anna's edit box of section 3 is one that bilal does not have, so seeing it ticked proves
    // that the boxes were reloaded.
    QVERIFY(p.child<QCheckBox>("chkEdit3")->isChecked());
    QTest::keyClick(users, Qt::Key_Down);
    QStringList shown;
    for (QCheckBox *box : p.admin()->findChildren<QCheckBox *>(QRegularExpression("^chk")))
        if (box->isChecked())
            shown << box->objectName();
    // findChildren follows the order of the widgets and not that of the ticked list, so both sides
    // are sorted before comparing.
    shown.sort();
    QStringList expected = ticked;
    expected.sort();
    QCOMPARE(shown, expected);
}

void tst_frmadmin::editingKeepsThePassword()
{
    ScriptedMessageBoxes boxes;
    TestDatabase t;
    addUser(t.db(), "anna", "a");
    addUser(t.db(), "bilal", "Bil 9");
    Program p(t.db());
    p.openAdmin();
    p.signInAsAdministrator();

    // Double-clicking loads the number and the name, no password.
    p.doubleClickUser(1);
    QCOMPARE(p.child("Text2")->text(), QStringLiteral("2"));
    QCOMPARE(p.child("Text3")->text(), QStringLiteral("bilal"));
    // No password is loaded, and a hash could not be turned back into one. An empty box while
    // editing therefore means that the stored password is kept.
    QCOMPARE(p.child("Text6")->text(), QString());
    // The blanks around the name are cut off on saving, as the grid shows next.
    p.type("Text3", " Bilal R ");
    p.press("cmdSave");
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(count(t.db(), "select count(*) from USR"), 2);
    QCOMPARE(p.gridLogins(), (QStringList{"anna", "Bilal R"}));
    // The old password still works with the new name, and the name is matched without regard to
    // case.
    QVERIFY(checkSignIn(t.db(), "bilal r", "Bil 9"));

    // A password typed while editing replaces the stored one.
    p.doubleClickUser(0);
    p.type("Text6", "Ann 2");
    p.press("cmdSave");
    // Both directions count: the new password has to open and the old one has to stop working,
    // with still two users and not a third.
    QVERIFY(checkSignIn(t.db(), "anna", "Ann 2"));
    QVERIFY(!checkSignIn(t.db(), "anna", "a"));
    QCOMPARE(count(t.db(), "select count(*) from USR"), 2);
}

void tst_frmadmin::emptyLoginRefused()
{
    ScriptedMessageBoxes boxes;
    TestDatabase t;
    Program p(t.db());
    p.openAdmin();
    p.signInAsAdministrator();
    // A name of blanks alone counts as empty.
    p.type("Text3", "   ");
    p.type("Text6", "pw");
    p.press("cmdSave");
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QStringLiteral("Enter User Name Please"));
    QCOMPARE(boxes.last().title, QStringLiteral("Name"));
    QCOMPARE(boxes.last().icon, MessageIcon::Error);
    QCOMPARE(focused(), p.child("Text3"));
    // The refusal leaves the typed password where it is, so the user has only the name to add.
    QCOMPARE(p.child("Text6")->text(), QStringLiteral("pw"));
    QCOMPARE(count(t.db(), "select count(*) from USR"), 0);
    // Neither table may be touched: a rights row without its user would be left over if the name
    // were checked too late.
    QCOMPARE(count(t.db(), "select count(*) from UsrRight"), 0);
}

void tst_frmadmin::deleteAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps the user") << false;
    QTest::newRow("Yes deletes user and rights") << true;
}

void tst_frmadmin::deleteAsks()
{
    QFETCH(bool, yes);
    ScriptedMessageBoxes boxes;
    TestDatabase t;
    addUser(t.db(), "anna", "a", true);
    addUser(t.db(), "bilal", "b", true);
    Program p(t.db());
    p.openAdmin();
    p.signInAsAdministrator();
    p.doubleClickUser(1);
    // The answer has to be set before the button is pressed, because the question is asked and
    // answered while the key press is still being handled.
    boxes.answer(yes);
    p.press("cmdDelete");
    QCOMPARE(boxes.count(), 1);
    QVERIFY(boxes.last().question);
    QCOMPARE(boxes.last().text, QStringLiteral("Are you sure to delete this user?"));
    QCOMPARE(boxes.last().icon, MessageIcon::Question);
    // No is the preset button, so a hasty Enter does not delete the user.
    QVERIFY(!boxes.last().defaultYes);
    // User and rights go together. With Yes both counts are 0; with No the user and all seven
    // rights rows remain, and anna's seven rows stay in either case.
    QCOMPARE(count(t.db(), "select count(*) from USR where UsrID = 2"), yes ? 0 : 1);
    QCOMPARE(count(t.db(), "select count(*) from UsrRight where UsrID = 2"), yes ? 0 : 7);
    QCOMPARE(count(t.db(), "select count(*) from UsrRight where UsrID = 1"), 7);
    QCOMPARE(p.gridLogins(), yes ? QStringList{"anna"} : (QStringList{"anna", "bilal"}));
    QCOMPARE(p.child<QComboBox>("Combo1")->count(), yes ? 1 : 2);
    // After a deletion the entry boxes are emptied, since their user is gone. After No the loaded
    // user stays in them.
    QCOMPARE(p.child("Text3")->text(), yes ? QString() : QStringLiteral("bilal"));
}

void tst_frmadmin::administratorPasswordLastsAfterRestart()
{
    ScriptedMessageBoxes boxes;
    TestDatabase t;
    {
        // The inner block ends the first program before the second one starts, as in a real
        // restart. The message recorder and the database stand outside it because both programs
        // use them.
        Program p(t.db());
        p.openAdmin();
        p.signInAsAdministrator();
        p.tabs()->setCurrentIndex(1);
        p.type("Text7", "Pemta");
        // Enter leads from the old password to the new one and on to the confirmation, so the
        // change can be made without the mouse.
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focused(), p.child("Text8"));
        QTest::keyClicks(focused(), "Sh0p 7");
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focused(), p.child("Text9"));
        QTest::keyClicks(focused(), "Sh0p 7");
        p.press("cmdSaveAdmin");
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("Login Changed"));
        QCOMPARE(boxes.last().title, QStringLiteral("Login"));
        QCOMPARE(boxes.last().icon, MessageIcon::Information);

        // Clear of this tab empties the boxes and waits in the first one.
        p.press("cmdClearAdmin");
        QCOMPARE(p.child("Text9")->text(), QString());
        QCOMPARE(focused(), p.child("Text7"));
        p.child<QPushButton>("cmdClose")->click();
        // Gives the window a chance to finish closing before it is looked up again.
        QCoreApplication::processEvents();
        QVERIFY(!p.admin());
    }
    // Stored hashed, never in a file; a new start on another connection knows it.
    auto later = t.openAnother();
    // The administrator password is kept in row 9 of Info, apart from the users' own passwords in
    // USR.
    const QString row9 = toText(later->scalar("select Vallu2 from Info where Nbr = 9"));
    QVERIFY(isPasswordHash(row9));
    QVERIFY(!row9.contains("Sh0p"));
    // Starting again offers "Pemta" as the first password once more. Were it written over the
    // stored one, the old password would open the tabs and the checks below would fail.
    Program restarted(*later);
    restarted.openAdmin();
    restarted.signInAsAdministrator("Pemta");
    QVERIFY(!restarted.tabs()->isVisible());
    QCOMPARE(boxes.last().text, QStringLiteral("Password Invalid. Can not login"));
    restarted.signInAsAdministrator("Sh0p 7");
    QVERIFY(restarted.tabs()->isVisible());
}

void tst_frmadmin::administratorPasswordRefusals_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The old password is compared exactly on this tab: "Pemta " with a blank at the end is
    // refused here, although the sign-in gate ignores such blanks.
    QTest::newRow("old with a blank") << "Pemta "
                                      << "New 1"
                                      << "Previous Admin Password is incorrect. Plz Try Again."
                                      << "Text7";
    // The two differ in one capital only. The focus goes to the new password and not to the
    // confirmation, so that both are typed again.
    QTest::newRow("confirmation differs") << "Pemta"
                                          << "new 1"
                                          << "Confirm password does not match. Retry it please"
                                          << "Text8";
}

void tst_frmadmin::administratorPasswordRefusals()
{
    QFETCH(QString, old);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    ScriptedMessageBoxes boxes;
    TestDatabase t;
    Program p(t.db());
    p.openAdmin();
    p.signInAsAdministrator();
    p.tabs()->setCurrentIndex(1);
    p.type("Text7", old);
    p.type("Text8", "New 1");
    p.type("Text9", confirmation);
    p.press("cmdSaveAdmin");
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, message);
    QCOMPARE(boxes.last().title, QStringLiteral("Password"));
    QCOMPARE(boxes.last().icon, MessageIcon::Error);
    QCOMPARE(focused(), p.child(qPrintable(focus)));
    // After a refusal the gate is asked in both directions: the old password still opens it and
    // the proposed one does not.
    QVERIFY(checkAdminGate(t.db(), "Pemta"));
    QVERIFY(!checkAdminGate(t.db(), "New 1"));
}

void tst_frmadmin::defaultPasswordIsReplacedFirst_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message"); // empty: accepted
    // "Sh0p-77" has seven characters, one fewer than needed. The length rule belongs to this first
    // replacement; the administrator tab accepts the six characters of "Sh0p 7".
    QTest::newRow("seven characters")
        << "Sh0p-77"
        << "Sh0p-77"
        << "The new administrator password needs at least 8 characters.";
    QTest::newRow("confirmation differs") << "Sh0p-Owner"
                                          << "Sh0p-owner"
                                          << "Confirm password does not match. Retry it please";
    QTest::newRow("accepted") << "Sh0p-Owner"
                              << "Sh0p-Owner"
                              << "";
}

// While the administrator password is the default anyone can read in the settings
// file, the tabs open only after the owner has chosen another, by keyboard alone.
void tst_frmadmin::defaultPasswordIsReplacedFirst()
{
    QFETCH(QString, chosen);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    ScriptedMessageBoxes boxes;
    TestDatabase t;
    // With asShipped the stored password is the configured default, which leads to the extra step
    // instead of the tabs.
    Program p(t.db(), true);
    p.openAdmin();
    p.signInAsAdministrator();
    QVERIFY(p.tabs()->isHidden());
    // The password was right, so there is no error message; the screen simply asks for a new one.
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(focused(), p.child("txtFirstNew"));
    QTest::keyClicks(focused(), chosen);
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(focused(), p.child("txtFirstConfirm"));
    QTest::keyClicks(focused(), confirmation);
    // Enter in the last box submits both entries. Each outcome shows exactly one message, which is
    // why the count is checked before the cases part.
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(boxes.count(), 1);
    if (!message.isEmpty()) {
        QCOMPARE(boxes.last().text, message);
        QCOMPARE(focused(), p.child("txtFirstNew"));
        // After a refusal the tabs stay closed and the default is still the valid password, so the
        // step cannot be passed by failing it.
        QVERIFY(p.tabs()->isHidden());
        QVERIFY(checkAdminGate(t.db(), "Pemta"));
        return;
    }
    QCOMPARE(boxes.last().text, QStringLiteral("Login Changed"));
    QVERIFY(p.tabs()->isVisible());
    QVERIFY(!checkAdminGate(t.db(), "Pemta"));
    // At the next start the chosen password opens the tabs at once.
    auto later = t.openAnother();
    // The configured default is still "Pemta" here, but the stored password is now another one, so
    // the extra step is not asked for again.
    Program restarted(*later, true);
    restarted.openAdmin();
    restarted.signInAsAdministrator(chosen);
    QVERIFY(restarted.tabs()->isVisible());
}

void tst_frmadmin::defaultPasswordIsTheOwners_data()
{
    // anna (user 1) made with the database has no rights left; bilal (user 2) has
    // `bilalRights` and is the one signed in unless `signedIn` says otherwise.
    QTest::addColumn<bool>("bilalRights");
    QTest::addColumn<int>("signedIn");
    QTest::addColumn<bool>("owner");
    // The last column says who passes as owner: user 1 even without rights, or a user who holds
    // every right. Being signed in and knowing the password is not enough.
    QTest::newRow("user without every right") << false << 2 << false;
    QTest::newRow("first user") << false << 1 << true;
    QTest::newRow("user holding every right") << true << 2 << true;
}

// A user who reads the default in Celvano.ini cannot take the administrator screen
// over; the owner goes on to choose the password.
void tst_frmadmin::defaultPasswordIsTheOwners()
{
    QFETCH(bool, bilalRights);
    QFETCH(int, signedIn);
    QFETCH(bool, owner);
    ScriptedMessageBoxes boxes;
    TestDatabase t;
    // anna is added first and so gets number 1, without any rights. Her row proves that the first
    // user passes by number alone.
    addUser(t.db(), "anna", "a");
    addUser(t.db(), "bilal", "b", bilalRights);
    Program p(t.db(), true);
    // The signed-in user is set before the screen opens, because the decision is made when the
    // password is entered.
    p.state.CurrentUserId = signedIn;
    p.openAdmin();
    p.signInAsAdministrator();
    QVERIFY(p.tabs()->isHidden());
    if (owner) {
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(focused(), p.child("txtFirstNew"));
        // For an owner the screen goes straight to choosing a new password. How that goes on is
        // covered by the test of the replacement itself.
        return;
    }
    QCOMPARE(boxes.count(), 1);
    QVERIFY2(boxes.last().text.startsWith("Only the shop's owner can use the administrator "
                                          "password while it is the default"),
             qPrintable(boxes.last().text));
    QCOMPARE(boxes.last().icon, MessageIcon::Error);
    // The refused user gets neither the tabs nor the boxes for a new password, and the typed
    // password is cleared from its box.
    QVERIFY(!p.child<QWidget>("fraFirstPassword")->isVisible());
    QCOMPARE(focused(), p.child("Text1"));
    QCOMPARE(p.child("Text1")->text(), QString());
    QVERIFY(checkAdminGate(t.db(), "Pemta"));
    // The refusal must not give out rights either: a user who had none before still has 0 rows
    // with this right.
    QCOMPARE(count(t.db(), "select count(*) from UsrRight where UsrID = 2 and SV = 1"),
             bilalRights ? 7 : 0);
}

// Widgets, focus and key events need a full QApplication, which this macro creates; the guiless
// variant would not do here.
QTEST_MAIN(tst_frmadmin)
#include "tst_frmadmin.moc"
