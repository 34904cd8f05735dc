// The sign-in screen driven with keys inside the real main window.
#include "auth/AdminPassword.h"
#include "auth/LastUser.h"
#include "auth/Users.h"
#include "auth/screens/frmLogin.h"
#include "common/ProgramDriver.h"
#include "common/ScratchLines.h"
#include "foundation/AppState.h"
#include "foundation/CounterHold.h"
#include "foundation/Passwords.h"
#include "foundation/SystemInfo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {

// The program as it stands after the splash: main window and sign-in screen.
struct Program : TestBench, ProgramDriver
{
    // Declared before lastUser, which takes its path: members are built in the order declared and
    // destroyed in reverse, so the folder outlasts the store.
    QTemporaryDir configFolder;
    LastUserFile lastUser{configFolder.path()};

    Program() : ProgramDriver(db, {})
    {
        // Set before the program starts, so the value is in place whenever the default is needed.
        // loading() checks that it ends up in Info as a hash.
        state.config.defaultAdminPassword = QStringLiteral("Pemta");
        start();
        // Uses main, so it follows start(). It registers a sign-in screen that keeps the last user
        // name in the temporary folder.
        useLoginWith(lastUser);
    }

    // The factory keeps a reference to store and runs at each opening of the screen, so store must
    // live as long as the screen can be opened.
    void useLoginWith(LastUserStore &store)
    {
        main->addScreen(
            "frmLogin",
            [&store](AppState &s, ScreenHost &host) { return new frmLogin(s, host, &store); },
            Placement::Fill);
    }

    // Null once the screen is closed. child() uses the result directly, so it may be called only
    // while the sign-in screen is open.
    QWidget *login() { return opened("frmLogin"); }
    // Running the events lets the screen settle its focus before a test looks at it.
    QWidget *openLogin()
    {
        QWidget *screen = main->openScreen("frmLogin");
        QCoreApplication::processEvents();
        return screen;
    }
    template <class T> T *child(const char *name) { return login()->findChild<T *>(name); }
    // True as soon as one menu other than "Quillon" is enabled. The negated form is therefore the
    // strict one: it demands that all those menus are off.
    bool menusEnabled()
    {
        for (QAction *menu : main->menuBar()->actions())
            if (menu->text() != QLatin1String("Quillon") && menu->isEnabled())
                return true;
        return false;
    }
};

// The name box opens with a proposed name. Without clearing it, typing "bilal" could give
// "Pemtabilal".
void typeInto(QLineEdit *box, const QString &text)
{
    box->clear();
    QTest::keyClicks(box, text);
}

} // namespace

// Every test function builds its own Program, and so does every data row, so no signed-in user or
// remembered name carries over.
class tst_frmlogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loading();
    void wrongThenRightPassword();
    void waysToSignIn_data();
    void waysToSignIn();
    void proposedNameIsSelected_data();
    void proposedNameIsSelected();
    void closeMarkEndsAtOnce();
    void administratorPicture();
    void keyHeldElsewhere_data();
    void keyHeldElsewhere();
};

void tst_frmlogin::loading()
{
    Program p;
    QVERIFY(p.openLogin());
    QCOMPARE(p.login()->windowTitle(), QStringLiteral("Login "));
    // First start on this computer: the file is made and offers "Pemta".
    QCOMPARE(p.child<QLineEdit>("Text2")->text(), QStringLiteral("Pemta"));
    // The test itself has written nothing; reading the name for the first time is what creates the
    // file.
    QVERIFY(QFile::exists(p.lastUser.path()));
    // A name is already offered, so the user can type the password at once.
    QCOMPARE(focused(), p.child<QLineEdit>("Text3"));
    QCOMPARE(p.child<QLineEdit>("Text3")->echoMode(), QLineEdit::Password);
    QCOMPARE(p.child<QLabel>("Label10")->text(), versionLabel());
    QCOMPARE(p.child<QLabel>("Label7")->toolTip(), QStringLiteral("Close"));
    // No counter name is configured here, so the key of this computer is used. keyHeldElsewhere()
    // covers the case with a name.
    QCOMPARE(p.state.CompN, thisComputerKey());
    QVERIFY(!p.menusEnabled());
    QVERIFY(!p.main->findChild<QAction *>("B1")->isEnabled());
    QCOMPARE(p.main->windowTitle(), QStringLiteral("Celvano software"));
    // The administrator password got its default, as a hash.
    QVERIFY(isPasswordHash(toText(p.t.db().scalar("select Vallu2 from Info where Nbr = 9"))));
    // The stored hash has to come from the default password that Program puts into the
    // configuration.
    QVERIFY(verifyAdminPassword(p.t.db(), "Pemta"));
}

void tst_frmlogin::wrongThenRightPassword()
{
    Program p;
    // The last argument gives anna the rights that are checked at the end; waysToSignIn() passes
    // false for a user without them.
    const int anna = addUser(p.t.db(), "anna", "Secret 1", true);
    p.openLogin();
    auto *name = p.child<QLineEdit>("Text2");
    auto *password = p.child<QLineEdit>("Text3");

    // Enter in the name box moves to the password box.
    name->setFocus();
    // Blanks around the name and a capital letter: the sign-in finds "anna" all the same, while
    // the remembered name keeps the typed spelling.
    typeInto(name, "  Anna ");
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(focused(), password);

    // Only the case of the first letter is wrong, which is enough for a refusal.
    QTest::keyClicks(password, "secret 1");
    QTest::keyClick(password, Qt::Key_Return);
    QCOMPARE(p.boxes.count(), 1);
    QCOMPARE(p.boxes.last().text,
             QStringLiteral("User Name or Password is incorrect. Can not login."));
    QCOMPARE(p.boxes.last().title, QStringLiteral("Login"));
    QCOMPARE(p.boxes.last().icon, MessageIcon::Error);
    QVERIFY(p.login());
    QCOMPARE(focused(), password);
    QVERIFY(!p.menusEnabled());
    // A refused attempt must leave no trace in the state: no login, no user id and no rights.
    QVERIFY(p.state.CurrentLogin.isEmpty());
    QCOMPARE(p.state.CurrentUserId, 0);
    QVERIFY(!p.state.SectionRights[BankSection].save);

    // Try again: the right password opens the dashboard.
    typeInto(password, "Secret 1");
    QTest::keyClick(password, Qt::Key_Return);
    // The sign-in screen is gone after this, so the pointers in name and password must not be used
    // any more.
    QCoreApplication::processEvents();
    // Still the one box from the refused attempt: a successful sign-in shows no message.
    QCOMPARE(p.boxes.count(), 1);
    QVERIFY(!p.login());
    QVERIFY(p.main->openedScreen("frmMain"));
    QCOMPARE(p.main->windowTitle(), QStringLiteral("Celvano System    (Printer : 0 )"));
    QVERIFY(p.menusEnabled());
    // The state takes the spelling stored in the database, not the "Anna" that was typed.
    QCOMPARE(p.state.CurrentLogin, QStringLiteral("anna"));
    QCOMPARE(p.state.CurrentUserId, anna);
    QVERIFY(verifyPassword(p.state.CurrentPasswordHash, "Secret 1"));
    QVERIFY(p.state.SectionRights[BankSection].save);
    QVERIFY(p.state.SectionRights[ExpensesSection].reports);

    // The next start shows the name as it was typed, trimmed.
    QCOMPARE(LastUserFile(p.configFolder.path()).read(), QStringLiteral("Anna"));
    // anna is the only user, yet the remembered "Anna" is offered and not the stored spelling,
    // because the two names match apart from case. The box is looked up again, as this is a newly
    // opened screen.
    p.openLogin();
    QCOMPARE(p.child<QLineEdit>("Text2")->text(), QStringLiteral("Anna"));
}

// The rows show the order of choice. A remembered name that belongs to a user is offered first;
// failing that, the only user there is; with no user or with several, the "Pemta" of a first start
// remains.
void tst_frmlogin::proposedNameIsSelected_data()
{
    QTest::addColumn<QStringList>("users");
    QTest::addColumn<QString>("remembered"); // empty: a first start
    QTest::addColumn<QString>("proposed");
    QTest::newRow("first start, no user") << QStringList{} << ""
                                          << "Pemta";
    // The newly made file says "Pemta", which is no user here, so the single user is offered
    // instead.
    QTest::newRow("new database, its one user") << QStringList{"owner"} << ""
                                                << "owner";
    QTest::newRow("one user, another name remembered") << QStringList{"owner"} << "gone"
                                                       << "owner";
    // With two users there is no single one to prefer, so the content of the new file stands.
    QTest::newRow("two users, neither remembered") << QStringList{"anna", "bilal"} << ""
                                                   << "Pemta";
    QTest::newRow("the last user remembered") << QStringList{"anna", "bilal"} << "bilal"
                                              << "bilal";
}

void tst_frmlogin::proposedNameIsSelected()
{
    QFETCH(QStringList, users);
    QFETCH(QString, remembered);
    QFETCH(QString, proposed);
    Program p;
    for (const QString &user : users)
        addUser(p.t.db(), user, "pw", true);
    // Written before the screen opens, since the name is read on loading. For an empty value
    // nothing is written at all: a first start means that the file is absent, not that it is
    // empty.
    if (!remembered.isEmpty())
        p.lastUser.write(remembered);
    p.openLogin();
    auto *name = p.child<QLineEdit>("Text2");
    QCOMPARE(name->text(), proposed);
    // Back from the password box, the name is selected: typing replaces it.
    QCOMPARE(focused(), p.child<QLineEdit>("Text3"));
    // Qt reports Shift+Tab as Key_Backtab, which moves the focus back by one widget.
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    QCOMPARE(focused(), name);
    QCOMPARE(name->selectedText(), proposed);
    // Without the selection the typed text would join the proposed name, as in "Pemtazara".
    QTest::keyClicks(name, "zara");
    QCOMPARE(name->text(), QStringLiteral("zara"));
}

// Each row names one way of triggering the sign-in, and all of them must lead to the same result.
void tst_frmlogin::waysToSignIn_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter in the password box") << "enter-password";
    QTest::newRow("Enter on Login") << "enter-button";
    QTest::newRow("Space on Login") << "space-button";
    QTest::newRow("click on Login") << "click";
}

void tst_frmlogin::waysToSignIn()
{
    QFETCH(QString, how);
    Program p;
    addUser(p.t.db(), "bilal", "pw", false);
    p.openLogin();
    typeInto(p.child<QLineEdit>("Text2"), "bilal");
    auto *password = p.child<QLineEdit>("Text3");
    QTest::keyClicks(password, "pw");
    auto *button = p.child<QPushButton>("Command1");
    if (how == "enter-password") {
        QTest::keyClick(password, Qt::Key_Return);
    } else if (how == "enter-button") {
        // Key_Enter is the key on the number pad, while the row above uses Key_Return, so both
        // Enter keys are covered.
        QTest::keyClick(button, Qt::Key_Enter);
    } else if (how == "space-button") {
        QTest::keyClick(button, Qt::Key_Space);
    } else {
        // Takes the "click" row, and would also take a text in the how column that the branches
        // above do not know.
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QCoreApplication::processEvents();
    QCOMPARE(p.boxes.count(), 0);
    QVERIFY(p.main->openedScreen("frmMain"));
    QVERIFY(!p.login());
    // A user without rights signs in all the same, with every right off.
    QVERIFY(!p.state.SectionRights[MasterTables].save);
}

void tst_frmlogin::closeMarkEndsAtOnce()
{
    Program p;
    p.openLogin();
    // The close mark is a label, so it is clicked with the mouse. One click must end the program
    // exactly once and without a question.
    QTest::mouseClick(p.child<QLabel>("Label7"), Qt::LeftButton);
    QCOMPARE(p.ended, 1);
    QCOMPARE(p.boxes.count(), 0);
}

void tst_frmlogin::administratorPicture()
{
    Program p;
    p.openLogin();
    // The picture opens the administrator screen over the sign-in screen, which stays;
    // the administrator password is still to be typed.
    QTest::mouseClick(p.child<QLabel>("Image4"), Qt::LeftButton);
    QWidget *admin = p.main->openedScreen("frmAdmin");
    QVERIFY(admin);
    // isHidden() looks at the tab widget's own state. Testing for not visible would also pass if
    // merely a parent were not shown.
    QVERIFY(admin->findChild<QTabWidget *>()->isHidden());
    QVERIFY(p.login());
    // Opening the administrator screen does not count as signing in.
    QVERIFY(!p.menusEnabled());
}

void tst_frmlogin::keyHeldElsewhere_data()
{
    QTest::addColumn<QString>("counterName"); // this program's Counter=
    QTest::addColumn<bool>("refused");
    // With an empty counter name this program uses the key of the computer, the very key the other
    // connection holds.
    QTest::newRow("same host name") << "" << true;
    // A name of its own gives the key "[ POS2 ]", which nobody holds, so both programs can run on
    // one computer.
    QTest::newRow("a counter name of its own") << "POS2" << false;
}

void tst_frmlogin::keyHeldElsewhere()
{
    QFETCH(QString, counterName);
    QFETCH(bool, refused);
    Program p;
    addUser(p.t.db(), "anna", "pw", true);
    // Another program with this computer's host name is signed in, halfway through an invoice.
    const QString heldKey = thisComputerKey();
    // The claim is made on a separate connection so that it counts as another program's and not as
    // this one's own.
    auto otherConnection = p.t.openAnother();
    // The counter stays claimed for as long as other.hold exists, so other must not go out of
    // scope before the checks.
    CounterClaim other = claimCounter(*otherConnection, heldKey);
    QVERIFY(other.hold);
    // Stands for the unfinished invoice. Its line has to be there still after a refused sign-in
    // and after a sale screen opened under another key.
    enterScratchLine(*otherConnection, heldKey);

    // Set before the screen opens and the user signs in, so that the key is formed from this name.
    p.state.config.counterName = counterName;
    p.openLogin();
    typeInto(p.child<QLineEdit>("Text2"), "anna");
    auto *password = p.child<QLineEdit>("Text3");
    QTest::keyClicks(password, "pw");
    QTest::keyClick(password, Qt::Key_Return);
    QCoreApplication::processEvents();

    if (refused) {
        QCOMPARE(p.boxes.count(), 1);
        // The message must name the key in use and the setting that can change it. QVERIFY2 prints
        // the actual text when the check fails.
        QVERIFY2(p.boxes.last().text.contains(heldKey), qPrintable(p.boxes.last().text));
        QVERIFY(p.boxes.last().text.contains("Counter="));
        QCOMPARE(p.boxes.last().title, QStringLiteral("Login"));
        QVERIFY(p.login());
        QCOMPARE(focused(), password);
        QVERIFY(!p.menusEnabled());
        // The password was right, but without the counter nobody is signed in: the login stays
        // empty and no hold is kept.
        QVERIFY(p.state.CurrentLogin.isEmpty());
        QVERIFY(!p.state.counterHold);
        QCOMPARE(scratchLinesOf(p.t.db(), heldKey), 1);
        // Once the other program has ended, the same screen signs in.
        other.hold.reset();
        // The box still contains "pw" from the refused attempt, so Enter alone is enough.
        QTest::keyClick(password, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Still the one box from before; the second attempt adds none.
        QCOMPARE(p.boxes.count(), 1);
        QVERIFY(p.menusEnabled());
        // The key is the same as before, but now this program holds it.
        QCOMPARE(p.state.counterHold->key(), heldKey);
        // The rest applies only to the row with a counter name of its own.
        return;
    }
    QCOMPARE(p.boxes.count(), 0);
    QVERIFY(p.menusEnabled());
    // The configured name is put between "[ " and " ]" to form the key.
    QCOMPARE(p.state.CompN, QStringLiteral("[ POS2 ]"));
    // Its sale screen clears its own scratch lines, not the other counter's.
    QVERIFY(p.main->openScreen("frmInvoice"));
    QCOMPARE(scratchLinesOf(p.t.db(), heldKey), 1);
}

QTEST_MAIN(tst_frmlogin)
#include "tst_frmlogin.moc"
