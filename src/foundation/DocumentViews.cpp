#include "foundation/DocumentViews.h"

#include "foundation/Display.h"
#include "foundation/Routines.h"

namespace celvano {

QString viewLinesQuery(const ViewedDocument &doc)
{
    // Aliases quoted so that both engines keep the headings as written; an IMEI box
    // left empty shows empty, not as the grid's 0 for a missing value.
    return "select SNO, PName as \"Device Name\", CmpName as \"Company\", MdName as \"Device "
           "Model\", coalesce(IME1, '') as IME1, coalesce(IME2, '') as IME2, Qty, " +
           doc.priceColumn + ", Net, " + doc.partyCode + ", " + doc.partyName +
           ", Address, CNIC, Contact, Dat, STime from " + doc.linesView + " where " + doc.number +
           " = ? order by SNO";
}

ViewedHeader viewedHeaderOf(const ViewedDocument &doc, int number,
                            const std::function<QVariant(int column)> &column)
{
    const auto text = [&](int offset) { return toText(column(ViewHeaderColumn + offset)); };
    const QVariant stored = column(ViewHeaderColumn + 6);
    return ViewedHeader{text(0),
                        text(1),
                        text(2),
                        text(3),
                        text(4),
                        QString::number(number),
                        dateText(column(ViewHeaderColumn + 5)),
                        doc.timeText ? doc.timeText(stored) : celvano::timeText(stored)};
}

std::optional<ViewedHeader> readViewedHeader(Database &db, const ViewedDocument &doc, int number)
{
    const Rows rows = db.rows(viewLinesQuery(doc) + " limit 1", {number});
    if (rows.empty())
        return std::nullopt;
    return viewedHeaderOf(doc, number, [&](int c) { return rows.front().value(c); });
}

int lastDocumentNumber(Database &db, const ViewedDocument &doc)
{
    // max() reads one end of the key's index; taking the last row of them all grew
    // with the history.
    return int(toWhole(db.scalar("select max(" + doc.number + ") from " + doc.master)));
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
