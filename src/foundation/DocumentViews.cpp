#include "foundation/DocumentViews.h"

#include "foundation/Routines.h"

namespace celvano {

std::optional<ViewedHeader> readViewedHeader(Database &db, const ViewedDocument &doc, int number)
{
    const Rows rows = db.rows("select " + doc.partyCode + ", " + doc.partyName +
                                  ", Address, CNIC, Contact, Dat, STime from " + doc.linesView +
                                  " where " + doc.number + " = ? order by SNO limit 1",
                              {number});
    if (rows.empty())
        return std::nullopt;
    const Row &first = rows.front();
    const QVariant stored = first.value(6);
    return ViewedHeader{toText(first.value(0)),
                        toText(first.value(1)),
                        toText(first.value(2)),
                        toText(first.value(3)),
                        toText(first.value(4)),
                        QString::number(number),
                        toDate(first.value(5)).toString(QStringLiteral("dd-MMM-yyyy")),
                        doc.timeText ? doc.timeText(stored) : toText(stored)};
}

int lastDocumentNumber(Database &db, const ViewedDocument &doc)
{
    return int(toWhole(
        GetLastValue(db, doc.master, doc.number, doc.number + " = " + doc.number, doc.number)));
}

QString viewLinesQuery(const ViewedDocument &doc)
{
    // Aliases quoted so that both engines keep the headings as written; an IMEI box
    // left empty shows empty, not as the grid's 0 for a missing value.
    return "select SNO, PName as \"Device Name\", CmpName as \"Company\", MdName as \"Device "
           "Model\", coalesce(IME1, '') as IME1, coalesce(IME2, '') as IME2, Qty, " +
           doc.priceColumn + ", Net from " + doc.linesView + " where " + doc.number +
           " = ? order by SNO";
}

double viewTotal(Database &db, const ViewedDocument &doc, int number)
{
    return toNumber(db.scalar(
        "select sum(Net) from " + doc.linesView + " where " + doc.number + " = ?", {number}));
}

std::optional<ReportRequest> viewedPrint(Database &db, const AppState &state,
                                         const ViewedDocument &doc, int number, bool withHeading)
{
    const std::optional<ViewedHeader> header = readViewedHeader(db, doc, number);
    if (!header)
        return std::nullopt;
    return doc.print(db, state, number, *header, withHeading);
}

} // namespace celvano
