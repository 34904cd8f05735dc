// The Print button of the sale invoice screen: refused while unsaved, nothing without
// lines, otherwise the preview of the same report the invoice view prints.
#include "InvoicePrintFixture.h"

#include "common/ProgramDriver.h"
#include "foundation/screens/ReportPreview.h"
#include "sales/screens/frmInvoice.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace celvano;
using namespace celvano::test;

namespace {

struct Counter : Shop, ScreenDriver<frmInvoice>
{
    Counter() : ScreenDriver(db, here)
    {
        db.run("update Info set Vallu = ? where Nbr = 19", {urduNote});
        state.BusinessName = "Zamzam Mobile Centre";
        state.BusinessAddress = "Saddar Road";
        state.BusinessPhone = "0300";
        state.PrintEndNote = 1;
        state.PrintPrevBalance = 1;
        QVERIFY(openScreen("frmInvoice"));
    }
    QList<ReportPreview *> previews() { return program.main->findChildren<ReportPreview *>(); }
    // Print, and the report of the preview it opened; empty when none opened.
    QString print()
    {
        const int before = int(previews().size());
        QTest::mouseClick(w<QPushButton>("cmdPrint"), Qt::LeftButton);
        const QList<ReportPreview *> now = previews();
        return now.size() > before ? now.last()->document().textDump() : QString();
    }
    // The same invoice as the invoice view prints it, with this computer's options.
    QString viewPrint(int number)
    {
        const auto request = storedInvoiceReport(db, InvoicePrintOptions::of(state), number, true);
        return request
                   ? ReportDocument(fillReport(*request, db, ReportHeading::of(state))).textDump()
                   : QString();
    }
};

} // namespace

class tst_frminvoiceprint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refusedUntilSavedThenPrinted();
    void loadedInvoicePrintsAsTheView_data();
    void loadedInvoicePrintsAsTheView();
};

void tst_frminvoiceprint::refusedUntilSavedThenPrinted()
{
    Counter c;
    QCOMPARE(c.print(), QString()); // no lines: nothing happens
    QCOMPARE(c.boxes.count(), 0);

    c.type(c.w("Text1"), "4");
    c.type(c.w("Text18"), "ACC1");
    c.type(c.w("Text19"), "3");
    QTest::keyClick(c.w("Text16"), Qt::Key_Return); // stores at the shown price
    QCOMPARE(c.screen->saveState(), 1);
    QCOMPARE(c.print(), QString());
    QCOMPARE(c.boxes.last().text, QString("Save the invoice and then try print."));
    QCOMPARE(c.boxes.last().title, QString("Print"));
    QCOMPARE(c.boxes.last().icon, MessageIcon::Error);

    c.boxes.answer(true);
    QTest::mouseClick(c.w<QPushButton>("cmdSave"), Qt::LeftButton);
    QCOMPARE(c.boxes.last().text, QString("Record Saved"));
    QCOMPARE(c.screen->invoiceNumber(), 2);
    const QString printed = c.print();
    QVERIFY(printed.contains("Section1.Text2: Charger"));
    QCOMPARE(printed, c.viewPrint(2));
}

void tst_frminvoiceprint::loadedInvoicePrintsAsTheView_data()
{
    QTest::addColumn<bool>("thermal");
    QTest::newRow("full page") << false;
    QTest::newRow("thermal") << true;
}

// An invoice brought back for correction prints as the view prints it; a change of the
// layout in Options takes effect at the next print.
void tst_frminvoiceprint::loadedInvoicePrintsAsTheView()
{
    QFETCH(bool, thermal);
    Counter c;
    c.state.ThermalPrinter = !thermal;
    c.screen->EditInv(1);
    QCOMPARE(c.print(), c.viewPrint(1));
    c.state.ThermalPrinter = thermal;
    const QString printed = c.print();
    QCOMPARE(c.previews().last()->document().report().name(), layoutName(thermal));
    QCOMPARE(printed, c.viewPrint(1));
    QVERIFY(printed.contains(urduNote));
    QVERIFY(printed.contains("02:30:15 PM"));
    QCOMPARE(c.boxes.count(), 0);
}

QTEST_MAIN(tst_frminvoiceprint)
#include "tst_frminvoiceprint.moc"
