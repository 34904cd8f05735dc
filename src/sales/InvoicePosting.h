#pragma once

#include "foundation/Refusal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace celvano {

class Database;
struct DocumentKind;

// The invoice takes its items out of stock and gives them the line's prices; the
// customer owes its total less what was received.
const DocumentKind &invoiceKind();

// The invoice on the screen, as plain values.
struct InvoiceHeader
{
    QString customerCode;
    QString name, address, cnic, contact;
    int customerType = -99; // Label14: 0 regular, 1 counter, -99 none taken
    int number = 0;
    QDate date;
    double prevBalance = 0; // Prev. Bal of the screen
    QString received;       // RECEIVED as typed
    bool editingSaved = false;
    int userId = 0;
    QString compN;
};

// The checks before the question "Do you want to save this Invoice?". A counter
// customer's (or an unknown one's) empty address, CNIC and contact get their
// defaults in `header`.
Check checkInvoiceBeforeSave(Database &db, InvoiceHeader &header, int saveState);

struct InvoiceSaved
{
    int number = 0;
    int customer = 0;
    double total = 0;
};

// Posts this computer's scratch lines as one invoice in one transaction. Throws
// RefusedError (nothing written) when a handset on the lines is no longer in stock,
// and DbError when a statement fails.
InvoiceSaved saveInvoice(Database &db, const InvoiceHeader &header, const QDateTime &now);

// The amount received on a saved invoice: its ledger row and master row, then the
// customer's ledger.
void postInvoiceReceipt(Database &db, int number, int customer, const QString &received);

struct LoadedInvoice
{
    bool found = false;
    InvoiceHeader header;
    QString time;           // STime of the invoice
    QVariant storedBalance; // the customer's stored balance
    double amountReceived = 0;
    int nextSNo = 1;
};
LoadedInvoice loadInvoiceForEdit(Database &db, int number, const QString &compN);

} // namespace celvano
