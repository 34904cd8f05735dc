#pragma once

#include "foundation/Database.h"
#include "foundation/Refusal.h"

#include <QString>
#include <QVariant>

#include <array>

namespace celvano {

// The entry row of the invoice screen as plain values.
struct InvoiceEntry
{
    int sno = 1;
    QString code; // RNDT
    QString productName;
    QString companyCode, companyName, modelCode, modelName;
    QString quantity, sale, cost;
    std::array<QString, 4> imei;
    int itemType = 0;
};

// Devices in stock whose code or an IMEI is the text, or whose name contains it, by
// name: the columns of QDevDetail (RNDT, PName, CMP, CName, MDID, MdName, IME1 to IME4,
// Qty, Cost, Sale, ITM). A scanned code or IMEI (eight digits or more) that matches
// exactly is looked up through the indexes alone, so a scan at the counter costs the
// same however many items the shop holds; otherwise names are searched too. Without
// `inStockOnly`, items that have left the shop are found as well (a sale return's).
Rows findStock(Database &db, const QString &text, bool inStockOnly = true);
// A row of QDevDetail in stock, as `findStock` gives it.
struct StockHit
{
    QString code, productName, companyName, modelName;
    qint64 companyCode = 0, modelCode = 0;
    double qty = 0, cost = 0, sale = 0;
    int itemType = 0;
    std::array<QString, 4> imei;
};
StockHit stockHit(const Row &row);
// The rows of `findStock` as hits.
std::vector<StockHit> searchStock(Database &db, const QString &text);

// What to do with a picked device: take it, refuse it, or ask first.
struct PickCheck
{
    enum Outcome { Take, Refuse, Ask } outcome = Take;
    Refusal message; // the refusal, or the question (title and text)
};
// `anyComputer`: a direct search hit counts the lines of every computer, a pick from
// the pop-up list only this computer's.
PickCheck checkPickedDevice(Database &db, const QString &compN, const StockHit &device,
                            bool anyComputer);

// Checks of storing a line, before the questions: completeness, name, code, quantity.
Check checkInvoiceEntry(const InvoiceEntry &entry);
// Refuses a quantity above the stock in hand (less the line's old quantity while a
// saved invoice is edited): the save would refuse it too, as it must when two counters
// sell the last units at once.
Check checkInHand(Database &db, const InvoiceEntry &entry, bool editingSaved, double oldQty);
Check checkSalePrice(const InvoiceEntry &entry);
// The loss question when the sale price is below the cost.
std::optional<QString> lossQuestion(const InvoiceEntry &entry);

// Stores the entry row as this computer's scratch line (the same code and S.No.
// updates that line). Returns the S.No. the next line gets. A quantity, price or cost
// that is not a number within the books is refused (RefusedError).
int storeInvoiceLine(Database &db, const QString &compN, const InvoiceEntry &entry);
void deleteInvoiceLine(Database &db, const QString &compN, int sno);
void clearInvoiceLines(Database &db, const QString &compN);
int nextInvoiceSNo(Database &db, const QString &compN);

struct InvoiceTotals
{
    int lines = 0;
    double sale = 0, net = 0;
};
InvoiceTotals invoiceTotals(Database &db, const QString &compN);

QString invoiceGridQuery();

} // namespace celvano
