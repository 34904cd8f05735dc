#pragma once

// Header only: the test links the core library, which holds the sales logic.

#include "sales/InvoiceLines.h"

namespace celvano::test {

// One line of the invoice a counter is entering, stored under its key as the sale
// screen stores it.
inline void enterScratchLine(Database &db, const QString &compN, int sno = 1)
{
    InvoiceEntry entry;
    entry.sno = sno;
    entry.code = QStringLiteral("ACC%1").arg(sno);
    entry.productName = QStringLiteral("Charger");
    entry.quantity = QStringLiteral("1");
    entry.sale = QStringLiteral("500");
    entry.cost = QStringLiteral("400");
    entry.itemType = 1;
    storeInvoiceLine(db, compN, entry);
}

inline int scratchLinesOf(Database &db, const QString &compN)
{
    return invoiceTotals(db, compN).lines;
}

} // namespace celvano::test
