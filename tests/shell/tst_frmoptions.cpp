// The Options, Business Information and Printer screens as a clerk uses them, and F6.
#include "common/ProgramDriver.h"
#include "foundation/Logo.h"
#include "foundation/Settings.h"
#include "foundation/report/ReportHeading.h"
#include "shell/Printers.h"
#include "shell/report/PrintService.h"
#include "shell/screens/frmInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {

// A print service with two printers that records the default destinations asked for.
class RecordingPrintService : public PrintService
{
public:
    // Reads the list anew on each call, so a test can change what is installed between two
    // openings of a screen.
    QStringList installedPrinters() const override { return installed; }
    QStringList installed{"A", "B"};
    // Reports success without touching a real printer; what matters to the tests is the order in
    // which the names arrive.
    bool setDefaultDestination(const QString &printer) override
    {
        defaults << printer;
        return true;
    }
    // Grows in call order for the whole run, because one service is shared by the tests; a test
    // that compares it clears it first.
    QStringList defaults;
};

// Held as a base class, not a member, so that Counter can list it before the driver and have the
// database ready when the driver is built.
struct OwnDatabase
{
    TestDatabase t;
    // Declared after t because it is initialised from it.
    Database &db = t.db();
};

// The order of the bases matters: they are built left to right, so db is bound before ScreenDriver
// receives it, and taken down in reverse, so the driver goes before its database.
struct Counter : OwnDatabase, ScreenDriver<QWidget>
{
    explicit Counter(const QString &compN = QStringLiteral("[ POS1 ]"))
        : ScreenDriver<QWidget>(db, compN)
    {
    }
};

// Gives the whole window title for an exact comparison, spacing included: for A it is "Celvano
// System    (Printer : A )".
QString printerCaption(const QString &name)
{
    return "Celvano System    (Printer : " + name + " )";
}

} // namespace

// The data folder and the print service last for the whole run, while each test makes its own
// database, so rows changed in one test do not reach the next.
class tst_frmoptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void saveRightOfMasterTables_data();
    void saveRightOfMasterTables();
    void thermalKeptAcrossSignIn();
    void businessInformation();
    void printersAndF6();
    void receiptPrinterByKeyboard();

private:
    QTemporaryDir m_data;
    RecordingPrintService m_printers;
};

void tst_frmoptions::initTestCase()
{
    QVERIFY(m_data.isValid());
    // Set before any screen opens, so that the logo file lands in the temporary folder and not
    // among the user's own data.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    installPrintService(&m_printers);
}

void tst_frmoptions::cleanupTestCase()
{
    // The service is a member of this object; it is taken out while still alive so that no pointer
    // to it is left behind.
    installPrintService(nullptr);
}

void tst_frmoptions::saveRightOfMasterTables_data()
{
    QTest::addColumn<bool>("mayChange");
    QTest::newRow("with the Save right") << true;
    QTest::newRow("without it") << false;
}

void tst_frmoptions::saveRightOfMasterTables()
{
    QFETCH(bool, mayChange);
    Counter c;
    // Set before either screen opens, since the enabled state is checked straight after opening.
    c.state.SectionRights[MasterTables].save = mayChange;
    QWidget *options = c.openScreen("frmOptions");
    QVERIFY(options);
    // Widgets are looked up by object name here and below, so renaming one on a screen breaks the
    // lookup.
    for (const char *box : {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6"})
        QCOMPARE(options->findChild<QCheckBox *>(box)->isEnabled(), mayChange);
    for (const char *other : {"Option1", "Option2", "Check7", "Text2", "CMD1", "Check8", "Text1",
                              "chkImeiCheckDigit", "cmdClose"})
        QVERIFY2(options->findChild<QWidget *>(other)->isEnabled(), other);
    // The other options still change (and are written) without the right.
    options->findChild<QSpinBox *>("Text1")->setValue(2);
    // Changing the number is enough: no button is pressed, yet both the row and the copy in memory
    // must already hold 2.
    QCOMPARE(toText(c.db.scalar("select Vallu2 from Info where Nbr = 10")), QString("2"));
    QCOMPARE(c.state.MaxImei, 2);

    // Opened in the same program, so it works with the same right as the options screen: saving
    // and choosing follow it, clearing and closing do not.
    QWidget *info = c.program.open("frmInfo");
    QVERIFY(info);
    QCOMPARE(info->findChild<QPushButton *>("cmdSave")->isEnabled(), mayChange);
    QCOMPARE(info->findChild<QPushButton *>("Command1")->isEnabled(), mayChange);
    QVERIFY(info->findChild<QPushButton *>("cmdClear")->isEnabled());
    QVERIFY(info->findChild<QPushButton *>("cmdClose")->isEnabled());
}

void tst_frmoptions::thermalKeptAcrossSignIn()
{
    // Outlives both drivers below. The first one ends with the inner block, so what the second
    // finds has to come from the database.
    TestDatabase t;
    {
        ScreenDriver<QWidget> first(t.db());
        QWidget *options = first.openScreen("frmOptions");
        QVERIFY(!first.state.ThermalPrinter);
        QVERIFY(options->findChild<QRadioButton *>("Option1")->isChecked());
        auto *thermal = options->findChild<QRadioButton *>("Option2");
        thermal->setFocus();
        // Space selects the focused radio button, which takes the same route as a clerk's key
        // press; calling a setter would not.
        QTest::keyClick(thermal, Qt::Key_Space);
        QVERIFY(first.state.ThermalPrinter);
        auto *imeiBox = options->findChild<QCheckBox *>("chkImeiCheckDigit");
        QVERIFY(imeiBox->isChecked());
        imeiBox->setFocus();
        QTest::keyClick(imeiBox, Qt::Key_Space);
        QVERIFY(!first.state.AskImeiCheckDigit);
    }
    // A new sign-in reads the options again.
    ScreenDriver<QWidget> next(t.db());
    SettingsStore(t.db()).loadPrintOptions(next.state);
    QVERIFY(next.state.ThermalPrinter);
    QVERIFY(!next.state.AskImeiCheckDigit);
    QWidget *options = next.openScreen("frmOptions");
    QVERIFY(options->findChild<QRadioButton *>("Option2")->isChecked());
    QVERIFY(!options->findChild<QCheckBox *>("chkImeiCheckDigit")->isChecked());
    // Focus arrives through the event loop, so it is polled. It goes to the chosen button of the
    // pair, here Option2, not simply to the first.
    QTRY_COMPARE(next.focus(), options->findChild<QRadioButton *>("Option2"));

    // The end note: an empty one is refused with the screen's words.
    auto *note = options->findChild<QPlainTextEdit *>("Text2");
    // Blanks alone count as empty.
    note->setPlainText("  ");
    QTest::mouseClick(options->findChild<QPushButton *>("CMD1"), Qt::LeftButton);
    QCOMPARE(next.boxes.last().text, QString("Enter some text to save as Note"));
    QCOMPARE(next.boxes.last().title, QString("Note"));
}

void tst_frmoptions::businessInformation()
{
    Counter c;
    // A missing contact number is shown as "..." when the screen opens.
    c.db.run("update Info set Vallu = null where Nbr = 3");
    // Opening the screen is enough to turn this -1 into 1: the row is read back below before
    // anything is typed or saved.
    c.db.run("update Info set Vallu2 = '-1' where Nbr = 4");
    QWidget *info = c.openScreen("frmInfo");
    QCOMPARE(c.w("Text3")->text(), QString("..."));
    QCOMPARE(toText(c.db.scalar("select Vallu2 from Info where Nbr = 4")), QString("1"));
    QTRY_COMPARE(c.focus(), c.w("Text1"));

    // Typed and saved from the keyboard: Enter moves on, Enter in the last box saves.
    c.w("Text1")->clear();
    // The boxes are emptied first so that the typed text does not join what was loaded.
    c.w("Text2")->clear();
    c.w("Text3")->clear();
    // Only the first call names its box. The next two type wherever the focus is, so they also
    // prove that Enter moved it on; the Enter after the phone number does the saving.
    c.type(c.w("Text1"), "Zamzam Mobile");
    c.type("Saddar Road");
    c.type("0300-1234567");
    QCOMPARE(c.boxes.last().text, QString("Record Saved"));
    QCOMPARE(c.state.BusinessName, QString("Zamzam Mobile"));
    QCOMPARE(c.state.BusinessPhone, QString("0300-1234567"));

    // The logo chosen here is shown and stored; a counter without the file gets it back
    // when it next prints.
    QTemporaryDir dir;
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    QVERIFY(picture.save(dir.filePath("shop.jpg"), "JPEG"));
    auto *screen = qobject_cast<frmInfo *>(info);
    QVERIFY(screen);
    // The path is handed straight to the screen, so the test needs no file dialog.
    screen->chooseLogo(dir.filePath("shop.jpg"));
    QVERIFY(!c.w<QLabel>("ImgMono")->pixmap().isNull());
    const QString logo = defaultLogoFile();
    // Equal sizes show that the file was copied as it is, neither scaled nor encoded again, and
    // that the database holds as many bytes.
    QCOMPARE(QFileInfo(logo).size(), QFileInfo(dir.filePath("shop.jpg")).size());
    QCOMPARE(storedLogo(c.db).size(), QFileInfo(logo).size());
    // Stands for a counter that has no logo file. Building the heading below must write it back
    // from the database to the same path, as a readable picture.
    QVERIFY(QFile::remove(logo));
    const ReportHeading heading = ReportHeading::of(c.state);
    QCOMPARE(heading.logoFile, logo);
    QVERIFY(!QImage(logo).isNull());
}

void tst_frmoptions::printersAndF6()
{
    Counter c;
    // Other tests share this service, so its record is emptied before the exact comparison further
    // down.
    m_printers.defaults.clear();
    c.program.start();
    c.program.main->showPrinterCaption("0");
    QWidget *screen = c.openScreen("frmPrinter");
    QVERIFY(screen);
    auto *installed = screen->findChild<QListWidget *>("List1");
    auto *list = screen->findChild<QTableView *>("MSDP");
    QCOMPARE(installed->count(), 2);
    QTRY_COMPARE(c.focus(), installed);
    // Enter on an installed printer adds it; twice is refused.
    for (int row : {0, 1, 0}) {
        installed->setCurrentRow(row);
        QTest::keyClick(installed, Qt::Key_Return);
    }
    QCOMPARE(c.boxes.last().text, QString("Selected printer already exist. Cannot add again"));
    QCOMPARE(list->model()->rowCount(), 2);

    list->selectRow(0);
    // Makes the selected row the current printer, which shows in the caption and in the state
    // together.
    QTest::mouseClick(screen->findChild<QPushButton *>("Command6"), Qt::LeftButton);
    QCOMPARE(c.program.main->windowTitle(), printerCaption("A"));
    QCOMPARE(c.state.CurrentPrinterName, QString("A"));

    // F6 steps to B and back to A, each time the print service's default too.
    QApplication::setActiveWindow(c.program.main.get());
    QTest::keyClick(c.program.main.get(), Qt::Key_F6);
    QCOMPARE(c.program.main->windowTitle(), printerCaption("B"));
    // B is the second of two, so its number is 2; the next F6 has nothing after it and wraps round
    // to A.
    QCOMPARE(c.state.CurrentPrinterNo, 2);
    QTest::keyClick(c.program.main.get(), Qt::Key_F6);
    QCOMPARE(c.program.main->windowTitle(), printerCaption("A"));
    // The first A comes from Command6, then B and A from the two F6 presses.
    QCOMPARE(m_printers.defaults, QStringList({"A", "B", "A"}));
    // Kept on purpose until after the removal below: the same object then answers B, so printer()
    // must look up the current printer when asked and not remember the one it was made with.
    const ReportHeading heading = ReportHeading::of(c.state);
    QCOMPARE(heading.printer(), QString("A")); // the preview prints there

    // Removing the current printer marks B; the caption keeps A until a printer is chosen.
    list->selectRow(0);
    QTest::mouseClick(screen->findChild<QPushButton *>("Command5"), Qt::LeftButton);
    QCOMPARE(list->model()->rowCount(), 1);
    // Column 2 holds the printer's name and column 3 the current mark, as the text "True".
    QCOMPARE(list->model()->index(0, 2).data().toString(), QString("B"));
    QCOMPARE(list->model()->index(0, 3).data().toString(), QString("True"));
    QCOMPARE(c.state.CurrentPrinterName, QString("B"));
    QCOMPARE(c.program.main->windowTitle(), printerCaption("A"));
    QCOMPARE(heading.printer(), QString("B")); // a preview open since prints on B now
    QVERIFY(screen->findChild<QLabel *>("lblNoPrinters")->isHidden());

    // Without installed printers the screen says why its list is empty.
    screen->close();
    // Closing finishes in the event loop. Without the wait, the next opening could meet the old
    // screen, whose list was filled while printers were installed.
    QTRY_VERIFY(!c.program.opened("frmPrinter"));
    m_printers.installed.clear();
    screen = c.openScreen("frmPrinter");
    QVERIFY(screen);
    // Put back before the checks, because a failing QCOMPARE leaves the function at once and later
    // tests share this list. The screen keeps the empty list it read on opening.
    m_printers.installed = {"A", "B"};
    QCOMPARE(screen->findChild<QListWidget *>("List1")->count(), 0);
    // Asks whether the label would show when the screen does, so the result does not depend on the
    // screen itself being on display.
    QVERIFY(screen->findChild<QLabel *>("lblNoPrinters")->isVisibleTo(screen));
}

// A listed printer marked a receipt printer with the keyboard alone: from the list by
// Tab through the receipt boxes to the button that keeps it; a wrong address is refused.
void tst_frmoptions::receiptPrinterByKeyboard()
{
    Counter c;
    // Works on the same database and the same counter name as the screen, so its rows are the ones
    // the screen lists; it serves below to read what was really stored.
    PrinterList printers(c.db, "[ POS1 ]");
    // An empty result means the printer was added; a filled one would be a refusal.
    QVERIFY(!printers.add("A"));
    QVERIFY(!printers.add("B"));
    QWidget *screen = c.openScreen("frmPrinter");
    QVERIFY(screen);
    // Focus and Tab work only in an active window, so this comes before the first key.
    QApplication::setActiveWindow(screen->window());
    auto *list = screen->findChild<QTableView *>("MSDP");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex().row(), 1);
    auto *escPos = screen->findChild<QCheckBox *>("chkEscPos");
    QVERIFY(!escPos->isChecked());
    // The paper box opens up only once chkEscPos is ticked. That is why Space comes before the
    // next Tab: a disabled box is passed over.
    QVERIFY(!screen->findChild<QComboBox *>("cboPaper")->isEnabled());

    QTest::keyClick(list, Qt::Key_Tab);
    QCOMPARE(c.focus(), escPos);
    QTest::keyClick(escPos, Qt::Key_Space);
    QVERIFY(escPos->isChecked());
    QTest::keyClick(escPos, Qt::Key_Tab);
    QCOMPARE(c.focus()->objectName(), QString("cboPaper"));
    // Picks the paper whose value is 58, as the saved setup shows below. The focus widget is asked
    // for again at each step because Tab has moved it.
    QTest::keyClick(c.focus(), Qt::Key_Down);
    QTest::keyClick(c.focus(), Qt::Key_Tab);
    QCOMPARE(c.focus()->objectName(), QString("chkDrawer"));
    QTest::keyClick(c.focus(), Qt::Key_Space);
    QTest::keyClick(c.focus(), Qt::Key_Tab);
    QCOMPARE(c.focus()->objectName(), QString("txtAddress"));
    // A space stands where the colon should be, so this is not host:port.
    QTest::keyClicks(c.focus(), "printer 9100");
    // On to the button (Alt+V from anywhere on the screen), and Space.
    auto *save = screen->findChild<QPushButton *>("cmdReceipt");
    QCOMPARE(save->shortcut(), QKeySequence("Alt+V"));
    QTest::keyClick(c.focus(), Qt::Key_Tab);
    QCOMPARE(c.focus(), save);
    QTest::keyClick(save, Qt::Key_Space);
    QVERIFY2(c.boxes.last().text.startsWith("Enter the printer's network address as host:port"),
             qPrintable(c.boxes.last().text));
    // The refusal stores nothing, not even the ticks and the paper, and puts the clerk back in the
    // box to be corrected.
    QCOMPARE(printers.rows()[1].receipt, ReceiptSetup{});
    QCOMPARE(c.focus()->objectName(), QString("txtAddress"));

    screen->findChild<QLineEdit *>("txtAddress")->clear();
    QTest::keyClicks(c.focus(), "10.0.0.9:9100");
    QTest::keyClick(c.focus(), Qt::Key_Tab);
    QTest::keyClick(save, Qt::Key_Space);
    QCOMPARE(c.boxes.last().text, QString("Receipt printer setup saved."));
    // In the order of the boxes: chkEscPos ticked, paper 58, chkDrawer ticked, then the address.
    // Row 0, printer A, must stay at the default setup.
    QCOMPARE(printers.rows()[1].receipt, (ReceiptSetup{true, 58, true, "10.0.0.9:9100"}));
    QCOMPARE(printers.rows()[0].receipt, ReceiptSetup{});

    // The other row shows its own (ordinary) setup; back on B, B's.
    QCOMPARE(c.focus(), list);
    // Saving has returned the focus to the list, so the arrow keys work at once, and each move
    // loads that row's setup into the boxes.
    QTest::keyClick(list, Qt::Key_Up);
    QVERIFY(!escPos->isChecked());
    QTest::keyClick(list, Qt::Key_Down);
    QVERIFY(escPos->isChecked());
    QCOMPARE(screen->findChild<QComboBox *>("cboPaper")->currentData().toInt(), 58);
    QCOMPARE(screen->findChild<QLineEdit *>("txtAddress")->text(), QString("10.0.0.9:9100"));
}

QTEST_MAIN(tst_frmoptions)
#include "tst_frmoptions.moc"
