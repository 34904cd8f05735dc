#pragma once

#include "foundation/Refusal.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace celvano {

class Database;
struct DocumentKind;

// The purchase brings its items in and creates their device rows; it owes the supplier
// its total less the payment made.
const DocumentKind &purchaseKind();

// The purchase on the screen, as plain values.
struct PurchaseHeader
{
    QString supplierCode; // the code box as typed
    QString name, address, cnic, contact;
    int number = 0;  // shown "P.No:" (taken again at the save of a new purchase)
    QDate date;      // the date shown
    QString payment; // the payment box as typed
    bool editingSaved = false;
    int userId = 0;
    QString compN;
};

// Checks that come before the question "Do you want to save this purchase?": they
// refuse with the message the screen shows, or pass.
Check checkPurchaseBeforeSave(Database &db, const PurchaseHeader &header, int saveState);

struct PurchaseSaved
{
    int number = 0;
    int supplier = 0;
    double total = 0;
};

// Posts this computer's scratch lines as one purchase, all in one transaction: the
// supplier row, the master row, the lines and devices, the stock of the items, the
// ledger row and the supplier's ledger. Throws RefusedError for a refusal found on
// the way (nothing is written) and DbError for a failing statement.
PurchaseSaved savePurchase(Database &db, const PurchaseHeader &header, const QDateTime &now);

// The amount paid on a saved purchase; recomputes the supplier's ledger.
void postPurchasePayment(Database &db, int number, int supplier, const QString &payment);

// A saved purchase brought back as this computer's scratch lines for correction.
struct LoadedPurchase
{
    bool found = false;
    PurchaseHeader header;
    QVariant storedBalance; // the supplier's stored balance
    double amountPaid = 0;
    int nextSNo = 1;
};
LoadedPurchase loadPurchaseForEdit(Database &db, int number, const QString &compN);

} // namespace celvano
