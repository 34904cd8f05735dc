// The copy screen: rights, today's copy, and the statement box behind the password.
#include "auth/AdminPassword.h"
#include "auth/Users.h"
#include "common/ScriptedMessageBoxes.h"
#include "common/TestDatabase.h"
#include "foundation/AppState.h"
#include "maintenance/DataCopies.h"
#include "maintenance/screens/frmDataSetting.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {
// Members are destroyed in reverse order, so the screen goes before the state it was given, and
// the state before the database its pointer leads to. Keep this order of declaration.
struct Screen
{
    TestDatabase t;
    AppState state;
    std::unique_ptr<frmDataSetting> screen;

    // The screen is not built here, so a test can still change the database or the state before
    // calling open(). With edit false the first right stays true, so the test shows what the
    // second one controls.
    explicit Screen(bool edit = true)
    {
        state.db = &t.db();
        state.SectionRights[MasterTables] = {true, edit, false, false};
        setAdminPassword(t.db(), "Pemta");
        t.db().run("insert into Company (CMP, CName) values (1, 'Nokia'), (2, 'Oppo')");
    }
    void open()
    {
        screen = std::make_unique<frmDataSetting>(state);
        screen->resize(1024, 700);
        screen->show();
        // Focus is checked through QApplication::focusWidget(), which is null while no window of
        // the program is active.
        QApplication::setActiveWindow(screen.get());
    }
    // findChild gives null when the name or the widget type does not match, and callers use the
    // result unchecked.
    template <class W> W *child(const char *name) { return screen->findChild<W *>(name); }
    QLineEdit *statement() { return child<QLineEdit>("Text2"); }
    // Clears the box first, so a second call replaces the earlier text instead of adding to it;
    // Return then submits the text.
    void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};
} // namespace

class tst_frmdatasetting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rightsAndTodaysCopy();
    void statementBoxNeedsTheAdminPassword();
    void statementsShowRowsAndCounts();
    void statementBoxIsTheOwnersWhileDefault();
};

// Three screens in turn share one folder on disk, but each has its own database, so a copy folder
// set for one is unknown to the next.
void tst_frmdatasetting::rightsAndTodaysCopy()
{
    ScriptedMessageBoxes boxes;
    QTemporaryDir dir;
    {
        Screen s(false);
        // With a folder set, the missing right is what keeps cmdCopy disabled here, not a missing
        // folder.
        setCopyFolder(s.t.db(), dir.path());
        s.open();
        QVERIFY(!s.child<QPushButton>("cmdChange")->isEnabled());
        QVERIFY(!s.child<QPushButton>("cmdCopy")->isEnabled());
    }
    {
        // Copies 7 to 60 days old go when the screen opens.
        Screen s;
        setCopyFolder(s.t.db(), dir.path());
        // Seven days is the near edge of the range. The name comes from datedCopyName with this
        // database's engine, so the file passes for a real copy.
        const QString old =
            QDir(dir.path())
                .filePath(datedCopyName(QDate::currentDate().addDays(-7), s.t.spec().engine));
        // Opening for writing creates an empty file, and the temporary QFile closes it at the end
        // of the statement, before the screen tries to delete it.
        QFile(old).open(QIODevice::WriteOnly);
        s.open();
        QVERIFY(!QFileInfo::exists(old));
        QCOMPARE(s.child<QLabel>("Label2")->text(), QDir::toNativeSeparators(dir.path() + "/"));
    }
    Screen s;
    s.open();
    QCOMPARE(s.child<QLabel>("Label2")->text(), QString(" "));
    QVERIFY(!s.child<QPushButton>("cmdCopy")->isEnabled());
    // Choosing a folder does three things at once: it is stored with a closing slash, cmdCopy
    // becomes enabled, and the focus moves there.
    s.screen->setLocation(dir.path());
    QCOMPARE(copyFolder(s.t.db()), dir.path() + "/");
    QPushButton *copy = s.child<QPushButton>("cmdCopy");
    QVERIFY(copy->isEnabled());
    QCOMPARE(QApplication::focusWidget(), copy);
    // The answer is set before the key press because the question is raised while the press is
    // being handled.
    boxes.answer(false);
    QTest::keyClick(copy, Qt::Key_Return);
    // This also needs the old copy from the second block to be gone, as the folder is the same.
    QVERIFY(QDir(dir.path()).isEmpty());
    boxes.answer(true);
    QTest::keyClick(copy, Qt::Key_Return);
    QCOMPARE(boxes.last().text, QString("Data copy completed successfully."));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             QStringList{datedCopyName(QDate::currentDate(), s.t.spec().engine)});
}

void tst_frmdatasetting::statementBoxNeedsTheAdminPassword()
{
    ScriptedMessageBoxes boxes;
    Screen s;
    s.open();
    s.child<QTabWidget>("SSTab1")->setCurrentIndex(2);
    QLineEdit *password = s.child<QLineEdit>("txtAdmin");
    QCOMPARE(QApplication::focusWidget(), password);
    QVERIFY(!s.statement()->isVisible());
    // Differs from the stored password in letter case alone, so the comparison must respect case.
    s.type(password, "pemta");
    QCOMPARE(boxes.last().text, QString("Admin password is invalid. Cannot proceed."));
    QVERIFY(!s.statement()->isVisible());
    // Execute does nothing while the box is closed.
    s.statement()->setText("delete from Company");
    s.child<QPushButton>("cmdExecute")->click();
    QCOMPARE(s.t.db().scalar("select count(*) from Company").toInt(), 2);
    s.type(password, "Pemta");
    QVERIFY(s.statement()->isVisible());
    QCOMPARE(QApplication::focusWidget(), s.statement());
}

void tst_frmdatasetting::statementsShowRowsAndCounts()
{
    ScriptedMessageBoxes boxes;
    Screen s;
    s.open();
    s.child<QTabWidget>("SSTab1")->setCurrentIndex(2);
    s.type(s.child<QLineEdit>("txtAdmin"), "Pemta");

    s.type(s.statement(), "select CMP, CName from Company order by CMP");
    // Fetched after the select has run, so it does not matter whether the screen refills its model
    // or sets a new one.
    QAbstractItemModel *rows = s.child<QTableView>("grdRows")->model();
    QCOMPARE(rows->rowCount(), 2);
    // PostgreSQL folds unquoted column names to lower case, hence the comparison in lower case.
    QCOMPARE(rows->headerData(1, Qt::Horizontal).toString().toLower(), QString("cname"));
    QCOMPARE(rows->index(1, 1).data().toString(), QString("Oppo"));
    QCOMPARE(boxes.count(), 0);

    s.type(s.statement(), "update Company set CName = 'X' where CMP > 0");
    QCOMPARE(boxes.last().text, QString("Updated"));
    QCOMPARE(boxes.last().title, QString("Data Set"));
    QCOMPARE(s.child<QLabel>("lblOutcome")->text(), QString("2 rows changed."));

    // A failing statement says why and leaves the data as it was.
    s.type(s.statement(), "insert into Company (CMP, CName) values (3, 'New'), (1, 'Twice')");
    // The second row repeats key 1, so row 3 must not stay either and the count remains 2. The
    // wording of the error depends on the engine and is not compared.
    QVERIFY(boxes.last().text.size() > 0 && boxes.last().text != "Updated");
    QCOMPARE(s.t.db().scalar("select count(*) from Company").toInt(), 2);
}

// A statement could give any user every right: while "Pemta" is still the default from
// Celvano.ini, the box opens to the owner alone.
void tst_frmdatasetting::statementBoxIsTheOwnersWhileDefault()
{
    ScriptedMessageBoxes boxes;
    Screen s;
    // The order matters: the test takes the first user added as number 1, the owner, and the
    // second as number 2.
    addUser(s.t.db(), "anna", "a");
    addUser(s.t.db(), "bilal", "b");
    s.state.config.defaultAdminPassword = "Pemta";
    s.state.CurrentUserId = 2;
    s.open();
    s.child<QTabWidget>("SSTab1")->setCurrentIndex(2);
    QLineEdit *password = s.child<QLineEdit>("txtAdmin");
    s.type(password, "Pemta");
    QVERIFY2(boxes.last().text.startsWith("Only the shop's owner can use the administrator "
                                          "password while it is the default"),
             qPrintable(boxes.last().text));
    QVERIFY(!s.statement()->isVisible());
    // The user changes while the screen stays open, so the owner check has to look at the current
    // user when the password is entered, not when the screen opens.
    s.state.CurrentUserId = 1;
    s.type(password, "Pemta");
    QVERIFY(s.statement()->isVisible());
}

QTEST_MAIN(tst_frmdatasetting)
#include "tst_frmdatasetting.moc"
