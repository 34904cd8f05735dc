// The sale and purchase report screens inside the real main window, driven by keys
// alone: choosing the kind, the criteria, the list with its totals, the report, and
// the rights that enable them.
#include "TradeFixture.h"

#include "common/ProgramDriver.h"
#include "common/RecordingDesktop.h"
#include "common/WorkbookReader.h"
#include "foundation/screens/ReportPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace celvano;
using namespace celvano::test;

namespace {

struct Program : TestBench, ProgramDriver
{
    QWidget *screen = nullptr;

    Program() : ProgramDriver(db) { grantEveryRight(); }
    // Opens the screen from the Reports menu, as the user does.
    QWidget *openFromMenu(const QString &item, const char *name)
    {
        start();
        if (!choose("Reports", item))
            return nullptr;
        screen = main->openedScreen(QString::fromLatin1(name));
        if (screen)
            QApplication::setActiveWindow(screen);
        QCoreApplication::processEvents();
        return screen;
    }
    template <class T = QWidget> T *child(const char *name)
    {
        return screen->findChild<T *>(QString::fromLatin1(name));
    }
    static void press(Qt::Key key)
    {
        QTest::keyClick(focused(), key);
        QCoreApplication::processEvents();
    }
    // Tabs on until `name` has the focus; false when it is not reached.
    static bool tabTo(const char *name)
    {
        for (int i = 0; i < 40; ++i) {
            if (focused() && focused()->objectName() == QLatin1String(name))
                return true;
            press(Qt::Key_Tab);
        }
        return false;
    }
    QString totals()
    {
        return child<QLabel>("lblQty")->text() + ' ' + child<QLabel>("lblNet")->text() + ' ' +
               child<QLabel>("lblProfit")->text();
    }
};

} // namespace

class tst_frmsalerep : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void byKeysAlone();
    void emptyCompanyListIsUnticked();
    void reportFailure();
    void rights_data();
    void rights();
};

void tst_frmsalerep::byKeysAlone()
{
    Program p;
    tradeOneMonth(p.db);
    QVERIFY(p.openFromMenu("Sale Report", "frmSaleRep"));
    QCOMPARE(p.screen->windowTitle(), QString("Sale Report"));
    // Work starts at the kind, sales with returns chosen; the period is this month.
    QCOMPARE(focused(), p.child("Option1"));
    QVERIFY(p.child<QRadioButton>("Option1")->isChecked());
    QVERIFY(p.child<QCheckBox>("Check1")->isChecked());
    QVERIFY(!p.child("Combo1")->isEnabled() && !p.child("Text1")->isEnabled());

    // Sales alone by the arrow key: the invoice range is proposed.
    Program::press(Qt::Key_Down);
    QVERIFY(p.child<QRadioButton>("Option2")->isChecked());
    QCOMPARE(p.child<QLineEdit>("Text1")->text() + "-" + p.child<QLineEdit>("Text2")->text(),
             QString("1-2"));
    Program::press(Qt::Key_Up);
    QVERIFY(p.child<QRadioButton>("Option1")->isChecked());

    // The whole history: the period unticked with Space.
    QVERIFY(Program::tabTo("Check1"));
    Program::press(Qt::Key_Space);
    QVERIFY(!p.child("DTP1")->isEnabled());
    QVERIFY(Program::tabTo("cmdShowList"));
    Program::press(Qt::Key_Return);
    auto *grid = p.child<QTableView>("MSF");
    QCOMPARE(grid->model()->rowCount(), 4);
    QCOMPARE(grid->model()->index(3, 7).data().toString(), QString("-1"));
    QCOMPARE(grid->model()->index(3, 9).data().toString(), QString("-2000"));
    QCOMPARE(p.totals(), QString("4 16590.00 1530.00"));

    // One customer: ticked with Space, chosen with the arrow keys (typing is ignored).
    QVERIFY(Program::tabTo("Check3"));
    Program::press(Qt::Key_Space);
    Program::press(Qt::Key_Return); // Enter moves on to the list
    QCOMPARE(focused(), p.child("Combo2"));
    QTest::keyClicks(focused(), "zz");
    QCOMPARE(p.child<QComboBox>("Combo2")->currentText(), QString("9     Bilal"));
    Program::press(Qt::Key_Down);
    QCOMPARE(p.child<QComboBox>("Combo2")->currentText(), QString("4     Sana"));
    QVERIFY(Program::tabTo("cmdShowList"));
    Program::press(Qt::Key_Return);
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(p.totals(), QString("3 90.00 30.00"));

    QVERIFY(Program::tabTo("cmdReport"));
    Program::press(Qt::Key_Return);
    ReportPreview *preview = openPreview();
    QVERIFY(preview);
    const QString text = preview->document().textDump();
    QVERIFY2(text.contains("Label6: Date : All,     Customer : 4     Sana") &&
                 text.contains("Label15: Sale Type: Sale and Return") &&
                 text.contains("TotProfit: 30.00"),
             qPrintable(text));
    preview->close();
    QCOMPARE(p.boxes.count(), 0);

    // The list shown goes to a workbook: a heading row and its three rows.
    TempPath out("sales.xlsx");
    RecordingDesktop desktop;
    desktop.file = out.path();
    p.main->setDesktop(&desktop);
    QApplication::setActiveWindow(p.screen); // the preview took the window's activation
    QVERIFY(Program::tabTo("cmdExcel"));
    Program::press(Qt::Key_Return);
    QCOMPARE(p.boxes.count(), 0);
    QCOMPARE(desktop.opened, QStringList{out.path()});
    QCOMPARE(readWorkbook(out.path()).rows.size(), 4);
}

void tst_frmsalerep::emptyCompanyListIsUnticked()
{
    Program p;
    QVERIFY(p.openFromMenu("Purchase Report", "frmPurchRep"));
    QVERIFY(Program::tabTo("Check2"));
    Program::press(Qt::Key_Space);
    QVERIFY(p.child<QCheckBox>("Check2")->isChecked());
    QVERIFY(Program::tabTo("cmdShowList"));
    Program::press(Qt::Key_Return);
    QVERIFY(!p.child<QCheckBox>("Check2")->isChecked());
    QCOMPARE(p.child<QTableView>("MSF")->model()->rowCount(), 0);
    QCOMPARE(p.boxes.count(), 0);
}

void tst_frmsalerep::reportFailure()
{
    Program p;
    tradeOneMonth(p.db);
    p.db.run("drop view QInvoiceR");
    QVERIFY(p.openFromMenu("Sale Report", "frmSaleRep"));
    QVERIFY(Program::tabTo("cmdReport"));
    Program::press(Qt::Key_Return);
    QVERIFY(!openPreview());
    QCOMPARE(p.boxes.count(), 1);
    QCOMPARE(p.boxes.last().text, QString("Set Printer page to A4 and then Try."));
    QCOMPARE(p.boxes.last().title, QString("Printer Page Size"));
    QCOMPARE(p.boxes.last().icon, MessageIcon::Information);
}

void tst_frmsalerep::rights_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("section"); // the only section with the Reports right
    QTest::addColumn<bool>("enabled");
    QTest::newRow("sale, sale right") << "Sale Report" << 3 << true;
    QTest::newRow("sale, purchase right") << "Sale Report" << 2 << false;
    QTest::newRow("purchase, purchase right") << "Purchase Report" << 2 << true;
    QTest::newRow("purchase, sale right") << "Purchase Report" << 3 << false;
}

void tst_frmsalerep::rights()
{
    QFETCH(QString, item);
    QFETCH(int, section);
    QFETCH(bool, enabled);
    Program p;
    for (int s = 1; s <= 7; ++s)
        p.state.SectionRights[size_t(s)].reports = s == section;
    // Every user opens the screen; the right decides its buttons.
    QVERIFY(p.openFromMenu(item, item == "Sale Report" ? "frmSaleRep" : "frmPurchRep"));
    QCOMPARE(p.child("cmdShowList")->isEnabled(), enabled);
    QCOMPARE(p.child("cmdReport")->isEnabled(), enabled);
    QCOMPARE(p.child("cmdExcel")->isEnabled(), enabled);
}

QTEST_MAIN(tst_frmsalerep)
#include "tst_frmsalerep.moc"
