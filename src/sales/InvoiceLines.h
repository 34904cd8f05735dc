#pragma once

#include "foundation/Database.h"
#include "foundation/DocumentEntry.h"
#include "foundation/Refusal.h"

#include <QString>

#include <array>

namespace celvano {

// The entry row of the invoice screen: the picked item's values and what was typed.
struct InvoiceEntry
{
    int sno = 1;
    QString code; // RNDT
    QString productName;
    QString companyCode, companyName, modelCode, modelName;
    QString quantity, sale, cost;
    std::array<QString, 4> imei;
    int itemType = 0;
    double inHand = 0; // the item's stock when it was picked
};
// The entry for a picked item with the quantity and price typed.
InvoiceEntry invoiceEntry(const PickedItem &item, int sno, const QString &quantity,
                          const QString &sale);

// `anyComputer`: a direct search hit counts the lines of every computer, a pick from
// the pop-up list only this computer's. A handset no longer in stock is refused.
PickCheck checkPickedDevice(Database &db, const QString &compN, const PickedItem &device,
                            bool anyComputer);

// Checks of storing a line, before the questions: completeness, name, code, quantity.
Check checkInvoiceEntry(const InvoiceEntry &entry);
// Refuses a quantity above the stock in hand when the item was picked (less the line's
// old quantity while a saved invoice is edited): the save would refuse it too, as it
// must when two counters sell the last units at once.
Check checkInHand(const InvoiceEntry &entry, bool editingSaved, double oldQty);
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
using InvoiceTotals = ScratchTotals;
InvoiceTotals invoiceTotals(Database &db, const QString &compN);

} // namespace celvano
