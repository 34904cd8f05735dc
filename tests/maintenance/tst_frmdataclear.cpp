// The emptying screen, by keyboard: the password gate, the locked boxes, the copy first.
#include "auth/AdminPassword.h"
#include "auth/Users.h"
#include "common/ScriptedMessageBoxes.h"
#include "common/TestDatabase.h"
#include "foundation/AppState.h"
#include "maintenance/DataCopies.h"
#include "maintenance/screens/frmDataClear.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {
// Holds a database with one customer and one invoice, a folder for copies and the screen itself,
// driven by keys as a user would. The order of the members matters: `state` points into `t`, and
// the screen is declared last so that it is destroyed first, while both still exist.
struct Screen
{
    TestDatabase t;
    AppState state;
    QTemporaryDir copies;
    std::unique_ptr<frmDataClear> screen;

    // The password, the copy folder and the rows are stored before the screen is made, so it finds
    // them however early it reads them.
    Screen()
    {
        state.db = &t.db();
        setAdminPassword(t.db(), "Pemta");
        setCopyFolder(t.db(), copies.path());
        t.db().run("insert into Customer (CID, CName) values (1, 'Ali')");
        t.db().run("insert into InvM (InvNo, CID) values (1, 1)");
        screen = std::make_unique<frmDataClear>(state);
        screen->resize(1024, 700);
        screen->show();
        // Without an active window the focus checks and the key presses that depend on focus would
        // not be reliable.
        QApplication::setActiveWindow(screen.get());
    }
    // Finds a box by its exact caption. It returns null when none matches and the tests use the
    // result directly, so a changed caption must be changed here as well.
    QCheckBox *box(const QString &caption)
    {
        for (auto *b : screen->findChildren<QCheckBox *>())
            if (b->text() == caption)
                return b;
        return nullptr;
    }
    // Frame2 and cmdProceed are object names set by the screen; renaming them there makes these
    // return null.
    QWidget *frame() { return screen->findChild<QGroupBox *>("Frame2"); }
    QPushButton *proceed() { return screen->findChild<QPushButton *>("cmdProceed"); }
    // Types as a user would and ends with Return, which submits the entry. The field is cleared
    // first, so the text of a refused attempt is not joined to the next one.
    void typePassword(const QString &text)
    {
        auto *box = screen->findChild<QLineEdit *>("Text1");
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    int count(const char *table)
    {
        return t.db().scalar(QString("select count(*) from %1").arg(table)).toInt();
    }
};
} // namespace

class tst_frmdataclear : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wrongPasswordNeverShowsTheBoxes();
    void leadingBoxesLockTheirs();
    void proceedCopiesThenEmpties();
    void defaultPasswordEmptiesForTheOwnerAlone_data();
    void defaultPasswordEmptiesForTheOwnerAlone();
};

// Until the right password is entered the boxes stay hidden and the button disabled. Both are
// checked again after each wrong try.
void tst_frmdataclear::wrongPasswordNeverShowsTheBoxes()
{
    // Declared before the screen, so the message boxes are already being caught when the screen is
    // made and still are when it closes.
    ScriptedMessageBoxes boxes;
    Screen s;
    QVERIFY(!s.frame()->isVisible());
    QVERIFY(!s.proceed()->isEnabled());
    // Another case, an empty entry and one character too many: the password has to match exactly.
    for (const QString &wrong : {QString("pemta"), QString(), QString("Pemta2")}) {
        s.typePassword(wrong);
        QCOMPARE(boxes.last().text, QString("Admin password is invalid. Cannot proceed."));
        QCOMPARE(boxes.last().title, QString("Invalid"));
        QVERIFY(!s.frame()->isVisible());
        QVERIFY(!s.proceed()->isEnabled());
    }
    s.proceed()->click(); // disabled: nothing happens
    QCOMPARE(s.count("Customer"), 1);
    // Spaces around the password are ignored, unlike a difference in case.
    s.typePassword("  Pemta ");
    QVERIFY(s.frame()->isVisible());
    QVERIFY(s.proceed()->isEnabled());
    // The focus moves to the first box, so the work can go on without the mouse.
    QCOMPARE(QApplication::focusWidget(), s.box("Customer"));
}

// Follows the ticks through two leading boxes that share Sale Record. A shared box may be freed
// only when the last one that needs it is cleared.
void tst_frmdataclear::leadingBoxesLockTheirs()
{
    ScriptedMessageBoxes boxes;
    Screen s;
    s.typePassword("Pemta");
    QCheckBox *sale = s.box("Sale Record");
    QTest::keyClick(s.box("Customer"), Qt::Key_Space);
    // A locked box is both ticked and disabled, so it cannot be cleared by hand.
    QVERIFY(sale->isChecked() && !sale->isEnabled());
    QVERIFY(s.box("Customer Accounts")->isChecked());
    s.box("Devices")->setFocus();
    QTest::keyClick(s.box("Devices"), Qt::Key_Space);
    QVERIFY(sale->isChecked() && !sale->isEnabled());
    QVERIFY(s.box("Purchase Record")->isChecked() && !s.box("Purchase Record")->isEnabled());
    // Clearing Devices frees what only it needed; Customer still needs Sale Record.
    QTest::keyClick(s.box("Devices"), Qt::Key_Space);
    QVERIFY(!s.box("Purchase Record")->isChecked() && s.box("Purchase Record")->isEnabled());
    QVERIFY(sale->isChecked() && !sale->isEnabled());
    s.box("Customer")->setFocus();
    QTest::keyClick(s.box("Customer"), Qt::Key_Space);
    // With neither leading box ticked, Sale Record loses its tick along with its lock.
    QVERIFY(!sale->isChecked() && sale->isEnabled());
}

// Goes through three runs on one screen: nothing ticked, a copy followed by the emptying, and a
// copy that fails.
void tst_frmdataclear::proceedCopiesThenEmpties()
{
    ScriptedMessageBoxes boxes;
    Screen s;
    s.typePassword("Pemta");
    // Nothing ticked: nothing runs, no copy, and the message all the same.
    QTest::keyClick(s.proceed(), Qt::Key_Return);
    QCOMPARE(boxes.last().text, QString("Database Emptified."));
    QCOMPARE(boxes.last().title, QString("Database"));
    // The folder is still empty, so no copy is made when there is nothing to delete.
    QVERIFY(QDir(s.copies.path()).isEmpty());

    // This also ticks Sale Record, which is why InvM is empty afterwards as well.
    QTest::keyClick(s.box("Customer"), Qt::Key_Space);
    boxes.clear();
    QTest::keyClick(s.proceed(), Qt::Key_Return);
    // Exactly one message: the copy adds none of its own.
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QString("Database Emptified."));
    QCOMPARE(s.count("Customer"), 0);
    QCOMPARE(s.count("InvM"), 0);
    const QStringList made = QDir(s.copies.path()).entryList(QDir::Files);
    QCOMPARE(made.size(), 1);
    // The name says what the copy is for, which tells it from the daily dated ones.
    QVERIFY2(made.first().contains("before emptying"), qPrintable(made.first()));
    // The screen shows the name of the copy, so the user knows which file to go back to.
    QVERIFY(s.screen->findChild<QLabel *>("lblCopy")->text().contains(made.first()));
    // The copy holds what was emptied.
    auto copy = Database::open({Engine::Sqlite, QDir(s.copies.path()).filePath(made.first())});
    // The customer is gone from the database but is in the copy, so the copy was made before the
    // deletion.
    QCOMPARE(copy->scalar("select CName from Customer").toString(), QString("Ali"));

    // No copy, no emptying: the invoices stay.
    s.t.db().run("insert into InvM (InvNo, CID) values (2, 1)");
    // "a-file" becomes a plain file on the next line, so a folder below it cannot be made and the
    // copy has to fail.
    setCopyFolder(s.t.db(), s.copies.filePath("a-file/x"));
    QFile(s.copies.filePath("a-file")).open(QIODevice::WriteOnly);
    boxes.clear();
    QTest::keyClick(s.proceed(), Qt::Key_Return);
    QCOMPARE(boxes.count(), 1);
    QVERIFY2(boxes.last().text.startsWith("No copy was made"), qPrintable(boxes.last().text));
    // Only invoice 2 is counted: invoice 1 went in the run before. It is still there because the
    // failed copy stopped the emptying.
    QCOMPARE(s.count("InvM"), 1);
}

void tst_frmdataclear::defaultPasswordEmptiesForTheOwnerAlone_data()
{
    // anna (user 1) was made with the database; bilal (user 2) holds `bilalRights`.
    QTest::addColumn<bool>("bilalRights");
    QTest::addColumn<int>("signedIn");
    QTest::addColumn<bool>("opens");
    QTest::newRow("user without every right") << false << 2 << false;
    // The first user passes without being given any rights here: being first is enough.
    QTest::newRow("first user") << false << 1 << true;
    // A later user passes as well, once every right is held.
    QTest::newRow("user holding every right") << true << 2 << true;
}

// While "Pemta" is still the default from Celvano.ini, it opens the boxes to the owner
// alone.
void tst_frmdataclear::defaultPasswordEmptiesForTheOwnerAlone()
{
    QFETCH(bool, bilalRights);
    QFETCH(int, signedIn);
    QFETCH(bool, opens);
    ScriptedMessageBoxes boxes;
    Screen s;
    // The order gives the ids: anna becomes user 1 and bilal user 2, which the signedIn column
    // relies on.
    addUser(s.t.db(), "anna", "a");
    addUser(s.t.db(), "bilal", "b", bilalRights);
    // This is the same text the screen's password was set to, so the password counts as still
    // being the default. It and the user are set after the screen was made, so the check has to
    // read them when the password is entered.
    s.state.config.defaultAdminPassword = "Pemta";
    s.state.CurrentUserId = signedIn;
    s.typePassword("Pemta");
    QCOMPARE(s.frame()->isVisible(), opens);
    QCOMPARE(s.proceed()->isEnabled(), opens);
    if (opens) {
        // No message at all when the password is accepted; the checks below are for the refused
        // user.
        QCOMPARE(boxes.count(), 0);
        return;
    }
    QCOMPARE(boxes.count(), 1);
    // The password was right, so the refusal has its own text and not the one for an invalid
    // password.
    QVERIFY2(boxes.last().text.startsWith("Only the shop's owner can use the administrator "
                                          "password while it is the default"),
             qPrintable(boxes.last().text));
    s.proceed()->click(); // disabled: nothing happens
    QCOMPARE(s.count("Customer"), 1);
}

QTEST_MAIN(tst_frmdataclear)
#include "tst_frmdataclear.moc"
