#include "returns/ReturnLines.h"

#include "foundation/Display.h"
#include "foundation/DocumentPosting.h"
#include "foundation/Parties.h"
#include "foundation/Routines.h"

#include <QRegularExpression>

#include <stdexcept>

namespace celvano {

ReturnItem returnItem(const Row &r)
{
    ReturnItem item;
    item.code = toText(r.value(0));
    item.name = toText(r.value(1));
    item.companyCode = toWhole(r.value(2));
    item.companyName = toText(r.value(3));
    item.modelCode = toWhole(r.value(4));
    item.modelName = toText(r.value(5));
    for (int i = 0; i < 4; ++i)
        item.imei[size_t(i)] = toText(r.value(6 + i));
    item.qty = toNumber(r.value(10));
    item.cost = toNumber(r.value(11));
    item.sale = toNumber(r.value(12));
    item.itemType = int(toWhole(r.value(13)));
    return item;
}

ReturnPick checkAlreadyEntered(Database &db, const ReturnKind &kind, const ReturnItem &item)
{
    // Every computer's lines count: one handset cannot be on two returns under entry.
    if (CountWhere(db, kind.posting.scratch, "RNDT = ?", {item.code}) == 0)
        return {};
    if (item.handset())
        return {ReturnPick::Refuse,
                {"This Item is already entered. Cannot enter again.", "Double", MessageIcon::Error,
                 "Text18"}};
    return {ReturnPick::Ask,
            {"This Item is already entered. Do you want to enter again.", "Double",
             MessageIcon::Question, "Text18"}};
}

QString returnGridQuery(const ReturnKind &kind)
{
    return "select SNO, RNDT, PName as \"Product Name\", CMP, CName as \"Company\", MDID,"
           " MDName as \"Model Name\", Qty, Cost, Sale, IME1, IME2, IME3, IME4, Net, ITM from " +
           kind.posting.scratch + " where CompN = ? order by SNO desc";
}

ReturnTotals returnTotals(Database &db, const ReturnKind &kind, const QString &compN)
{
    ReturnTotals totals;
    const Rows rows = db.rows("select count(*), sum(Sale), sum(Net) from " + kind.posting.scratch +
                                  " where CompN = ?",
                              {compN});
    if (!rows.empty()) {
        totals.lines = int(toWhole(rows[0].value(0)));
        totals.sale = toNumber(rows[0].value(1));
        totals.net = toNumber(rows[0].value(2));
    }
    return totals;
}

void deleteReturnLine(Database &db, const ReturnKind &kind, const QString &compN, int sno)
{
    const QString &scratch = kind.posting.scratch;
    db.posting([&] {
        db.run("delete from " + scratch + " where CompN = ? and SNO = ?", {compN, sno});
        db.run("update " + scratch + " set SNO = SNO - 1 where CompN = ? and SNO > ?",
               {compN, sno});
    });
}

int nextReturnSNo(Database &db, const ReturnKind &kind, const QString &compN)
{
    return int(NextNoWhere(db, kind.posting.scratch, "SNO", "CompN = ?", {compN}));
}

LoadedReturn loadReturnForEdit(Database &db, const ReturnKind &kind, int number,
                               const QString &compN)
{
    const DocumentKind &doc = kind.posting;
    const PartyTables &party = partyTables(doc.side);
    LoadedReturn loaded;
    db.posting([&] {
        clearDocumentLines(db, doc, compN);
        const Rows rows = db.rows(
            "select * from " + kind.view + " where " + doc.number + " = ? order by SNO", {number});
        if (rows.empty())
            return;
        const Row &first = rows.front();
        loaded.found = true;
        loaded.partyCode = toText(first.value(party.key));
        loaded.name = toText(first.value(party.name));
        loaded.address = toText(first.value("Address"));
        loaded.cnic = toText(first.value("CNIC"));
        loaded.contact = toText(first.value("Contact"));
        loaded.date = toDate(first.value("Dat"));
        loaded.time = toText(first.value("STime"));
        loadDocumentLines(db, doc.scratch, rows, compN);
        const Rows stored =
            db.rows("select Balance, Typ from " + party.table + " where " + party.key + " = ?",
                    {toWhole(first.value(party.key))});
        if (!stored.empty()) {
            loaded.balance = toNumber(stored[0].value(0));
            loaded.partyType = int(toWhole(stored[0].value(1)));
        }
        loaded.nextSNo = nextReturnSNo(db, kind, compN);
    });
    return loaded;
}

Check checkReturnBeforeSave(int lines, int saveState, const QString &party,
                            const ReturnHeaderText &h)
{
    if (lines == 0)
        return Refusal{"No record to save.", "No Record", MessageIcon::Error, "Text3"};
    if (saveState == 2)
        return Refusal{"Record already saved.", "Saved", MessageIcon::Information, {}};
    static const QRegularExpression number(QStringLiteral("^\\s*[0-9]+\\s*$"));
    if (h.code.trimmed().isEmpty())
        return Refusal{"Enter " + party + " Code please.", party, MessageIcon::Error, "Text1"};
    if (!number.match(h.code).hasMatch())
        return Refusal{"Enter correc Code please.", party, MessageIcon::Error, "Text1"};
    const std::pair<const QString *, const char *> details[] = {
        {&h.name, "Name"}, {&h.address, "Address"}, {&h.cnic, "CNIC"}, {&h.contact, "Contact"}};
    for (int i = 0; i < 4; ++i)
        if (details[i].first->trimmed().isEmpty())
            return Refusal{"Enter " + party + " " + details[i].second + ", please.", party,
                           MessageIcon::Error, QStringLiteral("Text%1").arg(i + 2)};
    return std::nullopt;
}

ReportRequest returnVoucher(const ReturnKind &kind, const ReturnVoucherTexts &texts, int number,
                            bool withHeading)
{
    ReportRequest request;
    request.layout = kind.layout;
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
    const Row &r = rows.front();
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
            return returnVoucher(kind, {h.name, h.address, h.cnic, h.contact, h.date, h.time},
                                 number, withHeading);
        },
        {}};
}

ReportRequest returnVoucherForAdmin(Database &db, const ReturnKind &kind, const QString &argument,
                                    bool withHeading)
{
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
    if (lines == 0)
        return {};
    texts.time = timeText(
        GetValue(db, kind.posting.master, "STime", kind.posting.number + " = ?", {number}));
    return {std::nullopt, returnVoucher(kind, texts, number, withHeading)};
}

} // namespace celvano
