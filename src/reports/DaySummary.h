#pragma once

#include "accounts/CashBook.h"
#include "foundation/ReportRequest.h"

#include <QDate>
#include <QString>

#include <vector>

namespace celvano {

class Database;

// The invoices of a day and what they sold.
struct DaySales
{
    int invoices = 0;
    double handsets = 0; // pieces of item type 0 on the invoices' lines
    double total = 0;    // the lines' amounts
    double profit = 0;
};

// The sale returns of a day.
struct DayReturns
{
    int returns = 0;
    double handsets = 0;
    double total = 0;
};

// What the shop held at the end of a day, at the items' cost.
struct StockInHand
{
    double handsets = 0, handsetsCost = 0;
    double accessories = 0, accessoriesCost = 0;
    double cost() const { return handsetsCost + accessoriesCost; }
};

// A model among the month's best sellers: the handsets of it sold and their amount.
struct ModelSold
{
    QString company, model;
    double handsets = 0, total = 0;

    // "Nokia 3310"; a model named with its company ("Oppo A10") is not named twice.
    QString title() const
    {
        return model.startsWith(company, Qt::CaseInsensitive) ? model : company + ' ' + model;
    }
};

struct DaySalesTotal
{
    QDate day;
    double total = 0;
};

// How the shop's day is going, as the owner reads it on the dashboard: the day's
// sales, returns and cash, what the parties owe, the stock in hand, the month's best
// sellers and the sales of the last thirty days.
struct DayFigures
{
    QDate day;
    DaySales sales;
    DayReturns returns;
    CashFlow cash; // the cash book of the day, every source
    // Balances owed at the end of the day and not advances: a customer who paid ahead
    // owes nothing.
    double customersOwe = 0, suppliersOwed = 0;
    StockInHand stock;
    std::vector<ModelSold> topModels;    // the month up to the day; at most five, most sold first
    std::vector<DaySalesTotal> lastDays; // thirty days ending with the day, oldest first
};

constexpr int TopModelCount = 5;
constexpr int SalesPlotDays = 30;

// Reads the figures of `day`. Every query is bounded by dates or by what is in hand,
// so it costs the same whatever the length of the shop's history.
DayFigures readDayFigures(Database &db, const QDate &day);

// The day-end report: the day's figures, its cash book summary, its invoices and its
// sale returns with their totals, always with the business heading.
ReportRequest daySummaryReport(Database &db, const QDate &day);

} // namespace celvano
