#pragma once

#include "foundation/Refusal.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace celvano {

class Database;

// Goods sent back to a supplier, or taken back from a customer. Both returns post the
// same way into their own tables; these are the differences.
enum class ReturnKind { ToSupplier, FromCustomer };

// A line of a return under entry (TempPR / TempSR): the item picked from the
// devices, the quantity and the return price.
struct ReturnLine
{
    int sno = 1;
    QString code;
    QString quantity;
    QString price; // return price per unit (Sale of the line)
};

// Stores the line as this computer's scratch line, with the item's names, company,
// model and IMEIs from its device row. Returns the S.No. the next line gets.
int storeReturnLine(Database &db, ReturnKind kind, const QString &compN, const ReturnLine &line);

struct ReturnHeader
{
    QString partyCode;
    QString name, address, cnic, contact;
    int number = 0;
    QDate date;
    bool editingSaved = false;
    int userId = 0;
    QString compN;
};

struct ReturnSaved
{
    int number = 0;
    double total = 0;
};

// Posts this computer's return lines in one transaction: master, lines, devices, stock,
// the party's ledger row (Loc 2) and its ledger. A handset must still be in stock to
// go back to a supplier, and out of stock to come back from a customer: otherwise
// RefusedError, and nothing is written.
ReturnSaved saveReturn(Database &db, ReturnKind kind, const ReturnHeader &header,
                       const QDateTime &now);

} // namespace celvano
