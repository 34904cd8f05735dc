#pragma once

#include <QString>

#include <functional>

namespace celvano {

class Database;

// A realistic shop history for trying the program and measuring it: masters, then
// month after month purchases of handsets and accessories, sale invoices, returns
// both ways, receipts and payments, the shop's expenses and its bank accounts, all through the real
// posting code. The same seed gives the same history.
struct DemoOptions
{
    int months = 1;
    quint64 seed = 1;
    // Handsets bought in a month; 1,700 gives about 100,000 over five years.
    int handsetsPerMonth = 1700;
};

struct DemoSummary
{
    int purchases = 0, invoices = 0, purchaseReturns = 0, saleReturns = 0, ledgerEntries = 0;
    int expenses = 0, bankEntries = 0;
    int handsets = 0, documentLines = 0;
    int dualSimHandsets = 0; // handsets bought with two IMEIs
};

DemoSummary makeDemoHistory(Database &db, const DemoOptions &options,
                            const std::function<void(const QString &)> &progress = {});

// A valid 15-digit IMEI: the 14 digits given and the Luhn check digit.
QString imeiWithCheckDigit(const QString &fourteenDigits);

} // namespace celvano
