/*
 * Turns a return, purchase or sale alike, into the report request for its voucher. The kind
 * supplies the view, the number column and the layout, so the same functions serve both
 * directions. The paths meet in returnVoucher: the screen's Print brings the texts it shows, the
 * admin command reads them from the view through storedReturnVoucher, and the viewer passes the
 * header it has loaded. The functions only build requests; running them is left to the caller.
 */
#include "returns/ReturnLines.h"

#include "foundation/Display.h"
#include "foundation/DocumentPosting.h"
#include "foundation/Parties.h"
#include "foundation/Routines.h"

#include <QRegularExpression>

#include <stdexcept>

namespace celvano {

ReportRequest returnVoucher(const ReturnKind &kind, const ReturnVoucherTexts &texts, int number,
                            bool withHeading)
{
    ReportRequest request;
    request.layout = kind.layout;
    // SQL cannot bind a view or column name as a parameter, so these are joined in from the kind,
    // while the number is bound to the question mark.
    request.query = "select SNO, PName, MdName, IME1, IME2, Qty, Sale, Net from " + kind.view +
                    " where " + kind.posting.number + " = ? order by SNO";
    request.values = {number};
    request.withHeading = withHeading;
    request.set = {{"Label12", texts.name},
                   {"Label13", texts.address},
                   {"Label14", texts.cnic + " (" + texts.contact + ")"},
                   {"Label15", QString::number(number)},
                   {"Label16", texts.date},
                   {"Label17", timeText(QVariant(texts.time))}};
    return request;
}

std::optional<ReportRequest> storedReturnVoucher(Database &db, const ReturnKind &kind, int number,
                                                 bool withHeading)
{
    const PartyTables &party = partyTables(kind.posting.side);
    const Rows rows =
        db.rows("select " + party.name + ", Address, CNIC, Contact, Dat, STime from " + kind.view +
                    " where " + kind.posting.number + " = ? order by SNO",
                {number});
    if (rows.empty())
        return std::nullopt;
    // Each line of the view carries the master's details, so the first row is enough for the
    // header.
    const Row &r = rows.front();
    // The time is formatted here and again in returnVoucher, so timeText has to accept its own
    // result.
    return returnVoucher(kind,
                         {toText(r.value(0)), toText(r.value(1)), toText(r.value(2)),
                          toText(r.value(3)), dateText(r.value(4)), timeText(r.value(5))},
                         number, withHeading);
}

ViewedDocument returnViewed(const ReturnKind &kind)
{
    const PartyTables &party = partyTables(kind.posting.side);
    // The grid's price is the return's own (Sale), as its voucher prints it; a view may
    // show another.
    return {
        kind.posting.master,
        kind.posting.number,
        kind.view,
        party.key,
        party.name,
        "Sale",
        {},
        [&kind](Database &, const AppState &, int number, const ViewedHeader &h, bool withHeading) {
            // The lambda holds the kind by reference, so the kind must outlive the returned
            // ViewedDocument.
            return returnVoucher(kind, {h.name, h.address, h.cnic, h.contact, h.date, h.time},
                                 number, withHeading);
        },
        {}};
}

ReportRequest returnVoucherForAdmin(Database &db, const ReturnKind &kind, const QString &argument,
                                    bool withHeading)
{
    // At most nine digits keep toInt in range: 999999999 fits an int, while ten digits could
    // exceed 2147483647.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(argument).hasMatch())
        throw std::runtime_error(QStringLiteral("this report needs the number of a saved %1.")
                                     .arg(kind.what)
                                     .toStdString());
    const std::optional<ReportRequest> request =
        storedReturnVoucher(db, kind, argument.toInt(), withHeading);
    if (!request)
        throw std::runtime_error(
            QStringLiteral("There is no %1 %2.").arg(kind.what, argument).toStdString());
    return *request;
}

ScreenReturnVoucher screenReturnVoucher(Database &db, const ReturnKind &kind, int saveState,
                                        int lines, ReturnVoucherTexts texts, int number,
                                        bool withHeading)
{
    if (saveState == 1)
        return {Refusal{"Save the Return and then try print.", "Print", MessageIcon::Error, {}},
                std::nullopt};
    // Neither member is set, and the screen's print then returns without a message.
    if (lines == 0)
        return {};
    // texts is this function's own copy, so putting the stored time in it leaves the caller's
    // texts alone.
    texts.time = timeText(
        GetValue(db, kind.posting.master, "STime", kind.posting.number + " = ?", {number}));
    return {std::nullopt, returnVoucher(kind, texts, number, withHeading)};
}

} // namespace celvano
