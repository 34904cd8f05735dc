#pragma once

#include "foundation/DocumentViews.h"
#include "foundation/Refusal.h"
#include "foundation/ReportRequest.h"

#include <QString>

#include <optional>

namespace celvano {

class Database;

// A saved purchase as the purchase view shows it: the seller's details as they stood
// on the purchase, read from its first line.
struct StoredPurchase
{
    bool found = false; // a purchase with at least one line
    int number = 0;
    QString supplierCode, name, address, cnic, contact;
    QString date; // dd-MMM-yyyy
    QString time; // as stored at the first save
};
StoredPurchase readStoredPurchase(Database &db, int number);

// Saved purchases as their view reads and prints them.
const ViewedDocument &purchaseViewed();

// The largest purchase number; 0 when none is saved.
int lastPurchaseNumber(Database &db);

// The lines of a saved purchase as the view's grid shows them (the number bound).
QString purchaseViewQuery();
// The sum of their amounts.
double purchaseViewTotal(Database &db, int number);

// The header texts of the voucher.
struct VoucherTexts
{
    QString name, address, cnic, contact;
    QString number, date, time;
};
VoucherTexts voucherTexts(const StoredPurchase &purchase);

// The voucher rptStockIn of purchase `number` with these header texts.
ReportRequest purchaseVoucher(const VoucherTexts &texts, int number, bool withHeading);

// The voucher of a saved purchase as the view prints it; nothing for a number
// without lines.
std::optional<ReportRequest> storedPurchaseVoucher(Database &db, int number, bool withHeading);

// celvano-admin print purchase N: the voucher of saved purchase N (the argument as
// typed). Throws std::runtime_error when the argument names no saved purchase.
ReportRequest voucherForAdmin(Database &db, const QString &argument, bool withHeading);

// The purchase screen's Print: refused while lines are stored but not saved, nothing
// to print without lines; otherwise the saved purchase under the screen's number with
// the screen's texts and the time of its first save.
struct ScreenVoucher
{
    Check refusal;
    std::optional<ReportRequest> request;
};
ScreenVoucher screenPurchaseVoucher(Database &db, const QString &compN, int saveState,
                                    VoucherTexts texts, int number, bool withHeading);

} // namespace celvano
