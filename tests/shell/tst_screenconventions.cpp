// The screen conventions every screen uses, and the message boxes' test double.
#include "common/ScriptedMessageBoxes.h"
#include "foundation/Database.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ScreenConventions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace celvano;
using namespace celvano::test;

namespace {

// A window with one control under test between two line edits.
struct Form
{
    // Declared first because the line edits are created with it as their parent. It owns and
    // deletes them, so the raw pointers are valid only while the Form lives.
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    QWidget *control = nullptr;
    QLineEdit *after = new QLineEdit(&window);

    // Takes over a control made without a parent; from then on the window deletes it. The control
    // is put in before show(), since a child added to a visible window stays hidden until shown
    // itself.
    explicit Form(QWidget *tested)
    {
        control = tested;
        control->setParent(&window);
        // Tab order can only be set between widgets of the same window, so this has to follow
        // setParent.
        QWidget::setTabOrder(before, control);
        QWidget::setTabOrder(control, after);
        window.resize(400, 200);
        window.show();
        // Keyboard focus only takes effect in the active window; without this the hasFocus() and
        // focusWidget() checks could fail.
        QApplication::setActiveWindow(&window);
    }
};

// Returns a control without a parent, for Form to adopt. A kind it does not recognise falls
// through to the list made with chooseOnly, so a misspelt name in a test would not be noticed
// here.
QWidget *makeControl(const QString &kind)
{
    if (kind == "line edit")
        return new QLineEdit;
    if (kind == "spin box")
        return new QSpinBox;
    if (kind == "date")
        return new QDateEdit;
    if (kind == "check box")
        return new QCheckBox("Paid");
    auto *list = new QComboBox;
    // Cash and Credit share a first letter, and chooseOnly() relies on that and on this order.
    list->addItems({"Cash", "Bank", "Credit"});
    if (kind == "typed list")
        list->setEditable(true);
    else
        screen::chooseOnly(list);
    return list;
}

} // namespace

class tst_screenconventions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void enterMovesOn_data();
    void enterMovesOn();
    void enterPressesAButton();
    void buttonsOnEnterAndSpace_data();
    void buttonsOnEnterAndSpace();
    void digitsOnly_data();
    void digitsOnly();
    void chooseOnly();
    void centring();
    void scriptedMessages();
    void dataLayerErrorsAreShown();
};

void tst_screenconventions::enterMovesOn_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind :
         {"line edit", "spin box", "date", "check box", "typed list", "chosen list"})
        QTest::newRow(kind) << kind;
}

void tst_screenconventions::enterMovesOn()
{
    QFETCH(QString, kind);
    Form form(makeControl(kind));
    screen::applyConventions(&form.window);
    form.control->setFocus();
    QVERIFY(form.control->hasFocus());
    // Sent to whichever widget holds the focus, as a real key press would be, rather than straight
    // to the control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form.after);
    // The first Enter moved the focus away, so it is brought back before the keypad's Enter, a
    // separate key code, is tried.
    form.control->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(QApplication::focusWidget(), form.after);
}

void tst_screenconventions::enterPressesAButton()
{
    auto *amount = new QLineEdit;
    Form form(amount);
    // Created after the window was shown, so this button stays hidden; the press must work all the
    // same.
    auto *save = new QPushButton("Save", &form.window);
    QSignalSpy clicks(save, &QPushButton::clicked);
    // A rule of its own survives applyConventions.
    screen::enterPresses(amount, save);
    screen::applyConventions(&form.window);
    amount->setFocus();
    QTest::keyClick(amount, Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
    // The focus staying put shows that the general rule of moving on did not act as well; it would
    // have gone to the next line edit.
    QCOMPARE(QApplication::focusWidget(), amount);
    // A disabled button is not pressed, and Enter still does not move on.
    save->setEnabled(false);
    QTest::keyClick(amount, Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(QApplication::focusWidget(), amount);
}

void tst_screenconventions::buttonsOnEnterAndSpace_data()
{
    QTest::addColumn<bool>("toolButton");
    QTest::addColumn<int>("key");
    QTest::newRow("push button, Enter") << false << int(Qt::Key_Return);
    QTest::newRow("push button, keypad Enter") << false << int(Qt::Key_Enter);
    QTest::newRow("push button, Space") << false << int(Qt::Key_Space);
    QTest::newRow("tool button, Enter") << true << int(Qt::Key_Return);
    QTest::newRow("tool button, Space") << true << int(Qt::Key_Space);
}

void tst_screenconventions::buttonsOnEnterAndSpace()
{
    QFETCH(bool, toolButton);
    QFETCH(int, key);
    // The casts give both branches of the conditional one common type; the two button classes do
    // not convert to each other.
    QAbstractButton *button = toolButton ? static_cast<QAbstractButton *>(new QToolButton)
                                         : static_cast<QAbstractButton *>(new QPushButton("Print"));
    // A tool button normally takes the focus by Tab only, so both kinds get the same policy.
    button->setFocusPolicy(Qt::StrongFocus);
    Form form(button);
    screen::applyConventions(&form.window);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    button->setFocus();
    QTest::keyClick(button, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // Exactly one click matters for Space: Qt's buttons already click on it by themselves, and a
    // rule that clicked too would make it two.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(QApplication::focusWidget(), button);
}

void tst_screenconventions::digitsOnly_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");  // typed key by key
    QTest::addColumn<QString>("pasted"); // then pasted at the cursor
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("cursorAfter");
    QTest::newRow("digits pass") << "" << 0 << "0123456789"
                                 << ""
                                 << "0123456789" << 10;
    // Of the nine characters only 1, 5 and 2 get in, so the cursor ends after three.
    QTest::newRow("others are swallowed") << "" << 0 << "1.5-a b,2"
                                          << ""
                                          << "152" << 3;
    // The paste shrinks to 1250 and goes in after the first 9: 9, 1250, 9. The cursor moves from 1
    // to 1 + 4 = 5.
    QTest::newRow("paste keeps its digits") << "99" << 1 << ""
                                            << "Rs. 1,250/-"
                                            << "912509" << 5;
    QTest::newRow("paste without digits") << "42" << 2 << ""
                                          << "abc"
                                          << "42" << 2;
    // The first two characters are Arabic-Indic digits, which QChar::isDigit() accepts, so a
    // filter built on it would let them in. Only 0 to 9 may stay.
    QTest::newRow("other scripts' digits")
        << "" << 0 << "" << QString::fromUtf8("\u0661\u0662 7") << "7" << 1;
}

void tst_screenconventions::digitsOnly()
{
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, result);
    QFETCH(int, cursorAfter);
    auto *box = new QLineEdit;
    Form form(box);
    screen::digitsOnly(box);
    box->setText(start);
    // Must follow setText, which moves the cursor to the end. The plain setFocus() after it does
    // not select the text, so the position holds for typing and pasting.
    box->setCursorPosition(cursor);
    box->setFocus();
    QTest::keyClicks(box, typed);
    // The clipboard outlives a row, so rows with nothing to paste skip this and do not pick up an
    // earlier row's text.
    if (!pasted.isEmpty()) {
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(box->text(), result);
    QCOMPARE(box->cursorPosition(), cursorAfter);
}

void tst_screenconventions::chooseOnly()
{
    auto *list = static_cast<QComboBox *>(makeControl("chosen list"));
    Form form(list);
    QVERIFY(!list->isEditable());
    list->setFocus();
    // An ordinary combo box would search for the typed letters and land on Credit.
    QTest::keyClicks(list, "Cr");
    QCOMPARE(list->currentText(), QStringLiteral("Cash"));
    // These two keys would take an ordinary combo box to its last entry; here only the arrows may
    // change the choice.
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_PageDown);
    QCOMPARE(list->currentIndex(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), QStringLiteral("Bank"));
    // Down reaches Credit and Up returns to Bank, so both arrows are seen to work.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->currentText(), QStringLiteral("Bank"));
    // Typing into the open list does not jump to an entry either; arrows still choose.
    list->showPopup();
    // Starting from Bank, a search for "c" would highlight another entry and Enter would then
    // choose it. Bank coming back shows that the key was ignored.
    QTest::keyClicks(list->view(), "c");
    QTest::keyClick(list->view(), Qt::Key_Return);
    QCOMPARE(list->currentText(), QStringLiteral("Bank"));
    list->showPopup();
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    QCOMPARE(list->currentText(), QStringLiteral("Credit"));
}

void tst_screenconventions::centring()
{
    QWidget area;
    area.resize(800, 600);
    auto *frame = new QWidget(&area);
    frame->setGeometry(10, 40, 300, 200);
    screen::centreFrame(frame);
    // (800 - 300) / 2 = 250, while the height of 40 is kept because only the horizontal is centred
    // by default. The frame moves at once, before the area has been shown.
    QCOMPARE(frame->pos(), QPoint(250, 40));
    area.resize(1000, 500);
    area.show();
    // Lets pending resize events arrive before the position is read; the frame should then be at
    // (1000 - 300) / 2 = 350.
    QCoreApplication::processEvents();
    QCOMPARE(frame->pos(), QPoint(350, 40));
    area.resize(200, 500); // narrower than the frame: its left edge stays in view
    QCoreApplication::processEvents();
    // Plain centring would give (200 - 300) / 2 = -50, so the position stops at 0.
    QCOMPARE(frame->x(), 0);

    auto *both = new QWidget(&area);
    both->resize(100, 100);
    screen::centreFrame(both, Qt::Horizontal | Qt::Vertical);
    area.resize(600, 400);
    QCoreApplication::processEvents();
    // Both directions this time: (600 - 100) / 2 = 250 and (400 - 100) / 2 = 150.
    QCOMPARE(both->pos(), QPoint(250, 150));
}

void tst_screenconventions::scriptedMessages()
{
    // Remembered so that the last check can show that the earlier message boxes are back once the
    // scripted ones go out of scope.
    MessageBoxes *real = &messageBoxes();
    {
        ScriptedMessageBoxes boxes;
        QCOMPARE(&messageBoxes(), static_cast<MessageBoxes *>(&boxes));
        // Answers are used in the order given. Each is the opposite of the default of the question
        // that takes it, so a pass cannot come from the default button.
        boxes.answer(true);
        boxes.answer(false);
        QVERIFY(askQuestion(nullptr, "Do you want to save this Invoice?", "Save", false));
        QVERIFY(!askQuestion(nullptr, "Delete?", "Delete", true));
        // Nothing scripted: the default button answers, and the test can see it.
        QVERIFY(askQuestion(nullptr, "Clear?", "Clear", true));
        QVERIFY(!askQuestion(nullptr, "Close?", "Close", false));
        showInformation(nullptr, "Record Saved", "Saved");
        showWarning(nullptr, "Calculater missing", "Calculater Missing");
        // Only the two questions without a scripted answer count here; the information and the
        // warning ask nothing. All six calls are in the message list.
        QCOMPARE(boxes.unscripted(), 2);
        QCOMPARE(boxes.count(), 6);
        const auto &m = boxes.messages();
        QCOMPARE(m[0].text, QStringLiteral("Do you want to save this Invoice?"));
        QCOMPARE(m[0].icon, MessageIcon::Question);
        QVERIFY(m[0].question && !m[0].defaultYes && m[0].answer);
        QVERIFY(m[1].question && m[1].defaultYes && !m[1].answer);
        QVERIFY(!m[4].question);
        QCOMPARE(m[4].icon, MessageIcon::Information);
        QCOMPARE(m[5].icon, MessageIcon::Warning);
        QCOMPARE(boxes.last().title, QStringLiteral("Calculater Missing"));
    }
    QCOMPARE(&messageBoxes(), real);
}

void tst_screenconventions::dataLayerErrorsAreShown()
{
    ScriptedMessageBoxes boxes;
    int after = 0;
    // The DbError must not get out: it is caught, shown as an error box with its own text, and
    // reported as false. The increment after the throw proves that the rest of the work is
    // skipped.
    QVERIFY(!runReportingErrors(nullptr, [&] {
        throw DbError("database is locked");
        ++after;
    }));
    QCOMPARE(after, 0);
    QCOMPARE(boxes.last().text, QStringLiteral("database is locked"));
    QCOMPARE(boxes.last().icon, MessageIcon::Error);
    QVERIFY(runReportingErrors(nullptr, [&] { ++after; }));
    QCOMPARE(after, 1);
    // Still the one box from the failure; work that succeeds returns true and shows nothing.
    QCOMPARE(boxes.count(), 1);
}

QTEST_MAIN(tst_screenconventions)
#include "tst_screenconventions.moc"
