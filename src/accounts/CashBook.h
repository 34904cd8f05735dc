#pragma once

#include "foundation/BoundQuery.h"
#include "foundation/Refusal.h"
#include "foundation/ReportRequest.h"

#include <QDate>

#include <optional>

namespace celvano {

class Database;

// The sources of cash the cash book gathers, each shown only when ticked. Cash coming
// in is positive, cash going out negative.
struct CashBookSources
{
    bool purchasePayments = true; // paid to suppliers (manual and on purchases), cash from them
    bool saleRecovery = true;     // received from customers (manual and on invoices), paid to them
    bool purchaseReturn = true;   // refunds from suppliers
    bool saleReturn = true;       // refunds to customers
    bool expenses = true;

    bool any() const
    {
        return purchasePayments || saleRecovery || purchaseReturn || saleReturn || expenses;
    }
};

// The period, both days included.
struct CashBookPeriod
{
    QDate from, to;
};

// The totals of the screen: whole numbers, each partial sum rounded before it is added.
struct CashBookTotals
{
    qint64 purchase = 0, sale = 0, expenses = 0;
    qint64 net() const { return purchase + sale + expenses; }
};

// The totals of the reports, as decimals (the expenses rounded); an unticked source
// has none.
struct CashBookSummary
{
    std::optional<double> purchase, sale, purchaseReturn, saleReturn, expenses;
    double net() const
    {
        return purchase.value_or(0) + sale.value_or(0) + purchaseReturn.value_or(0) +
               saleReturn.value_or(0) + expenses.value_or(0);
    }
};

// The same movements split by direction: every amount that came in and every amount
// that went out (as a positive number), whichever list it is on.
struct CashFlow
{
    double in = 0, out = 0;
    double net() const { return in - out; }
};

// The cash that moved through the shop in a period, gathered from the supplier and
// customer ledgers and the expenses.
class CashBook
{
public:
    CashBook(Database &db, const CashBookPeriod &period, const CashBookSources &sources)
        : m_db(db), m_period(period), m_sources(sources)
    {
    }

    // The three lists of the screen; an empty text when none of a list's sources is ticked.
    // Purchase side: Typ (P, Adj, PR), RefNo, Dated, SID, name, address, Details, AmtPd.
    BoundQuery purchaseList() const;
    // Sale side: Typ (S, Adj, SR), RefNo, Dated, CID, name, address, Details, AmtRc.
    BoundQuery saleList() const;
    // Dated, EHead, HName, Details, Expenses (negative).
    BoundQuery expenseList() const;

    CashBookTotals totals() const;
    CashBookSummary summary() const;
    CashFlow flow() const;

    // "Cash Book Summary" and "Cash Book Detailed". The detailed report refuses when
    // no source is ticked.
    ReportRequest summaryReport() const;
    std::optional<ReportRequest> detailReport() const;
    static Refusal nothingToPrint();

private:
    // The partial sums of a period, each over the ledger row's own date.
    struct Sums
    {
        double suppPaid = 0;      // AmtPaid of purchases and manual payments (Loc <= 1, > 0)
        double suppDue = 0;       // AmtDue of manual entries (Loc 0, > 0)
        double suppReturn = 0;    // AmtPaid of returns (Loc 2)
        double suppReturnPos = 0; // the same, positive rows only
        double custRec = 0;       // AmtRec of invoices and manual receipts (Loc <= 1, > 0)
        double custDue = 0;       // AmtDue of manual entries (Loc 0, > 0)
        double custReturn = 0;    // AmtRec of returns (Loc 2)
        double custReturnPos = 0; // the same, positive rows only
        double expenses = 0;      // Amount of the expenses whose head exists
    };
    Sums sums() const;
    QString dateText(const QString &column) const;
    QVariantList periodValues(int parts) const;

    Database &m_db;
    CashBookPeriod m_period;
    CashBookSources m_sources;
};

} // namespace celvano
