#pragma once

#include "foundation/AppState.h"
#include "foundation/BoundQuery.h"
#include "foundation/ReportRequest.h"
#include "foundation/Settings.h"

#include <QDate>
#include <QStringList>

#include <optional>

namespace celvano {

class Database;

// The two line reports: what was bought (or sent back to suppliers) and what was sold
// (or taken back from customers), with the profit of every sale line.
enum class TradeSide { Purchase, Sale };

// The documents a report lists. Sale and return together count a return against the
// sales: its quantity, amount and profit come out negative.
enum class TradeKind { Purchase, PurchaseReturn, SaleAndReturn, Sale, SaleReturn };

// What tells the two screens apart, for one class to serve both.
struct TradeSideInfo
{
    TradeSide side;
    QString name;           // the screen's name, frmPurchRep / frmSaleRep
    QString caption;        // "Purchase Report"
    QStringList kindNames;  // the option buttons' captions, in TradeKind order
    QList<TradeKind> kinds; // the kinds the option buttons choose
    QString partyCaption;   // "Supplier"
    QString numberCaption;  // "Card #"
    Section rights;         // whose Reports right enables Show List and Report
    Heading heading;        // whose print-heading flag the report takes
};
const TradeSideInfo &tradeSide(TradeSide side);
TradeSide sideOf(TradeKind kind);

// What a report shows: each criterion only when set. The texts are the company and
// party lists' own ("3     Nokia"), printed in the report's criteria lines.
struct TradeCriteria
{
    TradeKind kind = TradeKind::Purchase;
    std::optional<QDate> from, to; // both or neither; both days included
    std::optional<qint64> company;
    QString companyText;
    std::optional<qint64> party;
    QString partyText;
    std::optional<qint64> fromNumber, toNumber; // both or neither
};

struct NumberRange
{
    qint64 from = 1, to = 0;
};

struct TradeTotals
{
    double quantity = 0, net = 0, profit = 0;
};

class TradeReport
{
public:
    TradeReport(Database &db, TradeSide side) : m_db(db), m_side(side) {}

    // The company and party lists: code and name, by name.
    static QString companyListQuery();
    QString partyListQuery() const;
    // The code at the start of a list's text ("1024     Ali" gives 1024); nothing when
    // the text does not start with a number.
    static std::optional<qint64> codeOfListText(const QString &text);
    // The text a list shows for a code ("3     Nokia"); empty when there is no such row.
    static QString companyText(Database &db, qint64 code);
    QString partyText(qint64 code) const;

    // The number range proposed for a kind: the last hundred documents up to the latest.
    NumberRange numberRange(TradeKind kind) const;

    // The lines, ordered by date, number and item name. The list shows dates as
    // dd-MMM-yyyy; the sale side adds the profit of each line.
    BoundQuery list(const TradeCriteria &criteria) const;
    TradeTotals totals(const TradeCriteria &criteria) const;
    ReportRequest report(const TradeCriteria &criteria, bool withHeading) const;

private:
    enum class Shape { List, Report, Totals };
    BoundQuery query(const TradeCriteria &criteria, Shape shape) const;

    Database &m_db;
    TradeSide m_side;
};

// The criteria as celvano-admin's options give them: the kind by name ("purchase" or
// "return"; "both", "sale" or "return"), codes and numbers as typed, empty when not
// given. Throws std::runtime_error naming an option that is not understood.
struct TradeOptions
{
    QDate from, to;
    QString kind, company, party, fromNumber, toNumber;
};
TradeCriteria tradeCriteria(Database &db, TradeSide side, const TradeOptions &options);

// The report's two criteria lines, as the report header prints them.
QStringList tradeCriteriaLines(const TradeCriteria &criteria);

} // namespace celvano
