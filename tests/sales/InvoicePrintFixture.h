#pragma once

#include "common/ReportTestSupport.h"
#include "common/ShopFixture.h"

#include "foundation/Database.h"
#include "foundation/Settings.h"
#include "foundation/report/ReportEngine.h"
#include "sales/InvoicePosting.h"
#include "sales/InvoicePrint.h"

namespace celvano::test {

// A shop with one saved invoice and the means to look at its print.
const QString here = "[ POS1 ]";
const QString dualSim1 = "356938035643809", dualSim2 = "356938035643817",
              singleSim = "352099001761481";
const QString urduNote = QString::fromUtf8("فروخت شدہ مال واپس یا تبدیل نہیں ہوگا۔ شکریہ");

// Invoice 1 to Sana: a dual-SIM handset, a single-SIM one and two chargers (340 in all).
struct Shop
{
    TestDatabase t;
    Database &db = t.db();

    Shop()
    {
        addMasters(db);
        PurchaseEntry dual = handset(dualSim1, 120, 150);
        dual.imei[1] = dualSim2;
        saveTestPurchase(db, {dual, handset(singleSim, 110, 140), accessory("ACC1", 10, 20, 30)},
                         QDateTime(QDate(2026, 3, 1), QTime(9, 0)), "[ STORE ]");
        db.run("insert into Customer (CID, CName, Address, CNIC, Contact, Typ, Balance)"
               " values (4, 'Sana', 'Model Town', '35202-9', '0321', 0, 0)");
        sell(db, here, dualSim1, "1", "150");
        sell(db, here, singleSim, "1", "140");
        sell(db, here, "ACC1", "2", "25");
        InvoiceHeader h;
        h.customerCode = "4";
        h.name = "Sana";
        h.address = "Model Town";
        h.cnic = "35202-9";
        h.contact = "0321";
        h.customerType = 0;
        h.received = "0";
        h.date = QDate(2026, 3, 5);
        h.userId = 1;
        h.compN = here;
        saveInvoice(db, h, QDateTime(h.date, QTime(14, 30, 15)));
    }

    void setPrinting(const QString &size, const QString &endNote, const QString &prevBalance)
    {
        SettingsStore settings(db);
        settings.setVallu2(InvoiceSizeRow, size);
        settings.setVallu2(EndNoteFlagRow, endNote);
        settings.setVallu2(PrevBalanceFlagRow, prevBalance);
    }

    // Invoice `number` as the invoice view prints it, filled and laid out.
    ReportDocument print(int number = 1)
    {
        const InvoicePrintOptions options = InvoicePrintOptions::read(SettingsStore(db));
        const InvoicePrintHeader header =
            storedInvoiceHeader(db, number).value_or(InvoicePrintHeader{});
        return ReportDocument(
            fillReport(invoiceReport(db, options, number, header, true), db,
                       ReportHeading{"Zamzam Mobile Centre", "Saddar Road", "0300", {}}));
    }
};

// What the dump shows at a control ("Section5.Label30"), one entry per time it prints.
inline QStringList shownAt(const QString &dump, const QString &where)
{
    QStringList shown;
    const QString key = ' ' + where + ": ";
    for (const QString &line : dump.split('\n')) {
        const qsizetype at = line.indexOf(key);
        if (at >= 0)
            shown << line.mid(at + key.size());
    }
    return shown;
}

inline QString layoutName(bool thermal)
{
    return thermal ? "rptInvThermal1" : "rptInvoice";
}

} // namespace celvano::test
