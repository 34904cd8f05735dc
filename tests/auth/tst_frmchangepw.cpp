// The password change window of the signed-in user, opened from the "Main" menu.
#include "auth/SignIn.h"
#include "auth/Users.h"
#include "common/ProgramDriver.h"
#include "common/TestDatabase.h"
#include "foundation/AppState.h"
#include "foundation/Passwords.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace celvano;
using namespace celvano::test;

namespace {

// Signed in as anna (password "Abc 1") with the main window's navigation on.
struct Program : TestBench, ProgramDriver
{
    // The id returned by addUser; change() uses it to read anna's stored hash straight from USR.
    int anna = 0;

    // Base classes are built in the order listed, so TestBench is complete before ProgramDriver
    // receives db.
    Program() : ProgramDriver(db, {})
    {
        anna = addUser(db, "anna", "Abc 1");
        // The sign-in screen is bypassed. The state is filled from a real checkSignIn result, so
        // CurrentPasswordHash starts out as the hash stored for anna, which the change window has
        // to work with.
        const auto user = checkSignIn(db, "anna", "Abc 1");
        state.CurrentLogin = user->login;
        state.CurrentPasswordHash = user->passwordHash;
        state.CurrentUserId = user->id;
        // The user is put into the state first, then the program starts. EnableMenu is called by
        // hand because no sign-in screen runs here to do it.
        start().EnableMenu();
    }

    // Returns null when the menu entry cannot be chosen or when no window turns up, so a caller
    // can check both with one QVERIFY.
    QWidget *openFromMenu()
    {
        if (!choose("Main", "Change User Password"))
            return nullptr;
        QWidget *screen = opened("frmChangePW");
        if (screen) {
            // QApplication::focusWidget() only reports a widget while a window of the program is
            // active. Activating the screen and letting the events run makes the later focus
            // checks meaningful.
            QApplication::setActiveWindow(screen);
            QCoreApplication::processEvents();
        }
        return screen;
    }
    // Looks the window up anew at each call, so it gives null once the window is closed. box()
    // uses the result directly and therefore needs the window open.
    QWidget *screen() { return opened("frmChangePW"); }
    QLineEdit *box(const char *name) { return screen()->findChild<QLineEdit *>(name); }
    // Types the three boxes as a user does, moving on with Enter, and saves.
    void change(const QString &previous, const QString &next, const QString &confirmation)
    {
        // Starts from Text3 wherever the previous save left the focus, so the helper can be called
        // several times on the same window.
        box("Text3")->setFocus();
        // Each text goes to whichever box has the focus, not to a named box. The order in which
        // Enter moves on is thus tested along with the saving.
        for (const QString &text : {previous, next, confirmation}) {
            QLineEdit *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            // A failed check in this helper returns only from the helper; the calling test is
            // marked as failed but goes on with its next line.
            QVERIFY(edit);
            QCoreApplication::processEvents(); // entering selects the old content
            // In a repeated call a box may still hold earlier text. The keys replace it because it
            // is selected; without the selection they would be added to it.
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        // The third Enter has to land on the button, and one more Enter there saves.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
};

} // namespace

// Qt Test runs the slots in the order declared. change() runs once for each row of change_data(),
// each time with a new Program and database.
class tst_frmchangepw : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensAsItsOwnWindow();
    void change_data();
    void change();
    void twiceInARow();
};

// The closing step stands last because box() and the other lookups need the window open.
void tst_frmchangepw::opensAsItsOwnWindow()
{
    Program p;
    QWidget *screen = p.openFromMenu();
    QVERIFY(screen);
    QVERIFY(screen->isWindow());
    // A top-level window must not appear among the subwindows of the workspace as well.
    QCOMPARE(p.main->workspace()->subWindowList().size(), 0);
    QCOMPARE(screen->windowTitle(), QStringLiteral("Change User Password"));
    QCOMPARE(screen->findChild<QLabel *>("Label1")->text(), QStringLiteral("Change User Password"));
    QCOMPARE(screen->findChild<QLabel *>("Label6")->text(), QStringLiteral("anna"));
    for (const char *name : {"Text1", "Text2", "Text3"})
        QCOMPARE(p.box(name)->echoMode(), QLineEdit::Password);
    QCOMPARE(QApplication::focusWidget(), p.box("Text3"));
    // Fixed size, no minimise or maximise, a third of the free width to its left.
    QCOMPARE(screen->minimumSize(), screen->maximumSize());
    // windowHandle() is null until a widget has its native window, so the flags can be read only
    // after the screen has been opened.
    QVERIFY(!(screen->windowHandle()->flags() &
              (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    const QRect area = screen->screen()->availableGeometry();
    // With a free area starting at x = 0 and 1000 wide, and a screen 400 wide, the left edge is at
    // (1000 - 400) / 3 = 200, which leaves 400 on the right.
    QCOMPARE(screen->x(), area.x() + (area.width() - screen->width()) / 3);

    // Entering a box selects what it holds.
    p.box("Text1")->setText("old text");
    p.box("Text1")->setFocus();
    // As in change(), the selection is looked at only after the pending events have run.
    QCoreApplication::processEvents();
    QCOMPARE(p.box("Text1")->selectedText(), QStringLiteral("old text"));

    // Opened again: the same window. Close closes it.
    QCOMPARE(p.openFromMenu(), screen);
    QTest::keyClick(screen->findChild<QPushButton *>("Command2"), Qt::Key_Space);
    // The lookup below must no longer find the window, so the closing has to be carried through
    // first. The pointer in screen is not used after this.
    QCoreApplication::processEvents();
    QVERIFY(!p.screen());
    // Closing without saving asks no question and shows no message.
    QCOMPARE(p.boxes.count(), 0);
}

// Every row starts from the password "Abc 1". The focus column has a second use: only the
// successful row ends on Command1, and change() derives from that whether the password should have
// changed.
void tst_frmchangepw::change_data()
{
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The blank and the apostrophe in the new password have to survive typing, hashing and the
    // sign-in made with the same text afterwards.
    QTest::newRow("changed") << "Abc 1"
                             << "it's new"
                             << "it's new"
                             << "Password changed sucessfully"
                             << "Command1";
    // Differs from the right password only in the case of one letter, while the two new entries
    // agree, so the previous password is the only possible reason for the refusal.
    QTest::newRow("previous in other case") << "abc 1"
                                            << "x"
                                            << "x"
                                            << "Previous Password is incorrect. Try again, please"
                                            << "Text3";
    // The previous password is right here, which leaves the two differing entries as the reason.
    QTest::newRow("new differs") << "Abc 1"
                                 << "x"
                                 << "y"
                                 << "New password does not match in two boxes"
                                 << "Text2";
}

void tst_frmchangepw::change()
{
    QFETCH(QString, previous);
    QFETCH(QString, next);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Program p;
    QVERIFY(p.openFromMenu());
    // A copy taken before the save, since a successful save replaces the value in the state.
    const QString before = p.state.CurrentPasswordHash;
    p.change(previous, next, confirmation);
    QCOMPARE(p.boxes.count(), 1);
    QCOMPARE(p.boxes.last().text, message);
    QCOMPARE(p.boxes.last().title, QStringLiteral("Password"));
    const bool changed = focus == QLatin1String("Command1");
    QCOMPARE(p.boxes.last().icon, changed ? MessageIcon::Information : MessageIcon::Error);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(p.screen()); // stays open
    const QString stored = toText(p.t.db().scalar("select PW from USR where UsrID = ?", {p.anna}));
    // Holds for both outcomes: a successful save updates the database and the state together, a
    // refused one touches neither.
    QCOMPARE(stored, p.state.CurrentPasswordHash);
    QCOMPARE(stored != before, changed);
    // In the refused rows next is "x", which never became the password, so signing in with it must
    // fail. bool() turns the optional result into the type QCOMPARE needs.
    QCOMPARE(bool(checkSignIn(p.t.db(), "anna", next)), changed);
    // The mirror of the line above: exactly one of the old and the new password works after the
    // attempt.
    QCOMPARE(bool(checkSignIn(p.t.db(), "anna", "Abc 1")), !changed);
    QVERIFY(isPasswordHash(stored));
}

void tst_frmchangepw::twiceInARow()
{
    Program p;
    p.openFromMenu();
    p.change("Abc 1", "second", "second");
    // The second save needs the password set by the first.
    p.change("Abc 1", "third", "third");
    // Typing "second" succeeds only if the refused attempt in between left the first change in
    // place.
    p.change("second", "third", "third");
    // Comparing the whole list checks the order and the number of the messages as well, so an
    // extra or a lacking box fails too.
    QStringList texts;
    for (const auto &m : p.boxes.messages())
        texts << m.text;
    QCOMPARE(texts, (QStringList{"Password changed sucessfully",
                                 "Previous Password is incorrect. Try again, please",
                                 "Password changed sucessfully"}));
    QVERIFY(checkSignIn(p.t.db(), "anna", "third"));
}

// Widgets need the QApplication that QTEST_MAIN creates. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_frmchangepw)
#include "tst_frmchangepw.moc"
