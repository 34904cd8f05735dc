// Every document screen ends its steps by one key each (Save, Print, Clear, Close),
// written on the button and in its tooltip, clashing with no key of the menus; Escape
// closes a screen that holds nothing unsaved.
#include "common/ProgramDriver.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

class tst_stepkeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneKeyEach_data();
    void oneKeyEach();
    void escapeClosesEveryScreen();
    void menuKeysInsideTextBoxes_data();
    void menuKeysInsideTextBoxes();
};

void tst_stepkeys::oneKeyEach_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("buttons"); // Save, Print, Clear, Close
    QTest::addColumn<QStringList>("captions");
    const QStringList entry{"cmdSave", "cmdPrint", "cmdClear", "cmdClose"};
    const QStringList entryCaptions{"&Save", "&Print", "&Clear", "Cl&ose"};
    for (const char *name : {"frmInvoice", "frmStockIn", "frmSaleRet", "frmStockRet"})
        QTest::newRow(name) << name << entry << entryCaptions;
    const QStringList accounts{"C1", "Command2", "C2", "Command1"};
    const QStringList accountCaptions{"&Save", "Re&port", "&Clear", "Cl&ose"};
    for (const char *name : {"frmCustAcc", "frmSuppAcc"})
        QTest::newRow(name) << name << accounts << accountCaptions;
}

void tst_stepkeys::oneKeyEach()
{
    QFETCH(QString, screen);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, captions);
    TestBench bench;
    ProgramDriver program(bench.db);
    program.grantEveryRight();
    program.start();

    const QList<QKeySequence> keys{QKeySequence("Alt+S"), QKeySequence("Alt+P"),
                                   QKeySequence("Alt+C"), QKeySequence("Alt+O")};
    for (QAction *action : program.main->findChildren<QAction *>())
        QVERIFY2(!keys.contains(action->shortcut()), qPrintable(action->text()));

    QWidget *opened = program.main->openScreen(screen);
    QVERIFY(opened);
    for (int i = 0; i < 4; ++i) {
        auto *button = opened->findChild<QPushButton *>(buttons[i]);
        QVERIFY(button);
        QCOMPARE(button->text(), captions[i]);
        QVERIFY2(button->toolTip().contains(keys[i].toString()), qPrintable(button->toolTip()));
    }
    // Close by its key, then Escape, each from a box of the screen.
    for (const auto &[key, modifiers] :
         {std::pair{Qt::Key_O, Qt::AltModifier}, std::pair{Qt::Key_Escape, Qt::NoModifier}}) {
        QWidget *s = program.main->openScreen(screen);
        QVERIFY(s);
        QApplication::setActiveWindow(program.main.get());
        for (QLineEdit *box : s->findChildren<QLineEdit *>())
            if (box->isVisible() && box->isEnabled() && !box->isReadOnly()) {
                box->setFocus();
                break;
            }
        QTRY_VERIFY(QApplication::focusWidget() && s->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QTRY_VERIFY(!program.opened(screen));
    }
    QCOMPARE(bench.boxes.count(), 0); // nothing unsaved: nothing asked
}

// Every other screen closes by Escape too, from whichever control has the focus; the
// dashboard stays.
void tst_stepkeys::escapeClosesEveryScreen()
{
    TestBench bench;
    ProgramDriver program(bench.db);
    program.grantEveryRight();
    program.start();
    QApplication::setActiveWindow(program.main.get());
    for (const char *name :
         {"frmInfo", "frmChangePW", "frmPrinter", "frmOptions", "frmAdd", "frmStockCard",
          "frmStockInVw", "frmPRView", "frmInvVw", "frmSaleRetVw", "frmBank", "frmExpenses",
          "frmCBook", "frmPurchRep", "frmSaleRep", "frmSearch", "frmDataSetting", "frmDataClear"}) {
        QWidget *s = program.main->openScreen(name);
        QVERIFY2(s, name);
        QApplication::setActiveWindow(s->window());
        QWidget *focus = s->focusWidget() ? s->focusWidget() : s;
        QTest::keyClick(focus, Qt::Key_Escape);
        QTRY_VERIFY2(!program.opened(name), name);
    }
    program.main->openScreen("frmMain");
    QWidget *dashboard = program.opened("frmMain");
    QVERIFY(dashboard);
    QTest::keyClick(dashboard->focusWidget() ? dashboard->focusWidget() : dashboard,
                    Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCOMPARE(program.opened("frmMain"), dashboard);
    QCOMPARE(bench.boxes.count(), 0);
}

void tst_stepkeys::menuKeysInsideTextBoxes_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("opens");
    QTest::newRow("Ctrl+U") << QKeySequence("Ctrl+U") << "frmAdd";
    QTest::newRow("Ctrl+K") << QKeySequence("Ctrl+K") << "frmSaleRep";
    QTest::newRow("Ctrl+J") << QKeySequence("Ctrl+J") << "frmInfo";
    QTest::newRow("Ctrl+I") << QKeySequence("Ctrl+I") << "frmSearch";
    QTest::newRow("Ctrl+P") << QKeySequence("Ctrl+P") << "frmPrinter";
}

// A menu's key pressed in a text box of a screen opens its screen; the text box keeps
// what it holds (some text boxes bind Ctrl+U and Ctrl+K to deleting text).
void tst_stepkeys::menuKeysInsideTextBoxes()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, opens);
    TestBench bench;
    ProgramDriver program(bench.db);
    program.grantEveryRight();
    program.start();
    QWidget *purchase = program.main->openScreen("frmStockIn");
    QVERIFY(purchase);
    QApplication::setActiveWindow(program.main.get());
    auto *box = purchase->findChild<QLineEdit *>("Text2"); // the supplier's name
    QVERIFY(box);
    box->setFocus();
    box->setText("Ahmed Traders");
    box->setCursorPosition(5);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QTest::keySequence(box, key);
    QTRY_VERIFY(program.opened(opens));
    QCOMPARE(box->text(), QStringLiteral("Ahmed Traders"));
}

QTEST_MAIN(tst_stepkeys)
#include "tst_stepkeys.moc"
