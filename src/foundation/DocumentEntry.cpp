/*
 * Carries a document under entry from the picked item to scratch lines, through the checks before
 * saving, and back from a saved document to scratch lines. The DocumentKind supplies the table and
 * column names and the switches, so the same code serves each kind; compN keeps one computer's
 * lines apart from another's in the shared scratch table. The check functions return a refusal for
 * the screen to show, while the storing functions throw RefusedError. Line numbers run on from the
 * largest in use, which is why storing and loading both end by asking nextScratchSNo.
 */
#include "foundation/DocumentEntry.h"

#include "foundation/Amounts.h"
#include "foundation/Ledger.h"
#include "foundation/Parties.h"
#include "foundation/Routines.h"

#include <QRegularExpression>

#include <cmath>

namespace celvano {

namespace {

// A purchase creates its items: its lines are keyed by the item, count at cost and
// carry the category the new item is filed under.
bool createsItems(const DocumentKind &kind)
{
    return kind.devices == DeviceWrite::Create;
}

Refusal incomplete(const char *focus)
{
    return {"Complete the entry please.", "Incomplete", MessageIcon::Error, focus};
}

} // namespace

QString pickedItemColumns()
{
    // pickedItem reads these by position, RNDT as value 0 up to ITM as value 13, so a column added
    // or moved here must be matched there.
    return QStringLiteral(
        "RNDT, PName, CMP, CName, MDID, MdName, IME1, IME2, IME3, IME4, Qty, Cost, Sale, ITM");
}

PickedItem pickedItem(const Row &r)
{
    PickedItem item;
    item.code = toText(r.value(0));
    item.name = toText(r.value(1));
    item.companyCode = toWhole(r.value(2));
    item.companyName = toText(r.value(3));
    item.modelCode = toWhole(r.value(4));
    item.modelName = toText(r.value(5));
    // The four IMEI columns are values 6 to 9, which puts Qty at 10.
    for (int i = 0; i < 4; ++i)
        item.imei[size_t(i)] = toText(r.value(6 + i));
    item.qty = toNumber(r.value(10));
    item.cost = toNumber(r.value(11));
    item.sale = toNumber(r.value(12));
    item.itemType = int(toWhole(r.value(13)));
    return item;
}

std::optional<PickedItem> itemOfCode(Database &db, const QString &code)
{
    const Rows rows = db.rows("select " + pickedItemColumns() + " from QDevDetail where RNDT = ?",
                              {code.trimmed()});
    if (rows.empty())
        return std::nullopt;
    return pickedItem(rows.front());
}

PickCheck checkAlreadyEntered(Database &db, const DocumentKind &kind, const PickedItem &item,
                              const QString &compN)
{
    // With compN empty the count covers the whole scratch table of the kind, so a line entered on
    // another computer is found as well.
    const int onLines = compN.isEmpty() ? CountWhere(db, kind.scratch, "RNDT = ?", {item.code})
                                        : CountWhere(db, kind.scratch, "RNDT = ? and CompN = ?",
                                                     {item.code, compN});
    if (onLines == 0)
        return {};
    // A handset is a single device and can stand on one line only; an accessory is counted stock,
    // so a second line may be meant.
    if (item.handset())
        return {PickCheck::Refuse,
                {"This Item is already entered. Cannot enter again.", "Double", MessageIcon::Error,
                 "Text18"}};
    return {PickCheck::Ask,
            {"This Item is already entered. Do you want to enter again.", "Double",
             MessageIcon::Question, "Text18"}};
}

int storeScratchLine(Database &db, const DocumentKind &kind, const QString &compN,
                     const ScratchLine &line)
{
    const PickedItem &item = line.item;
    const QString code = item.code.trimmed();
    // The key values must follow the order of the placeholders here. A kind that creates its items
    // finds the line by code alone, so entering the same code again under another S.No. changes
    // the first line, which keeps its old number.
    const QString where =
        createsItems(kind) ? "CompN = ? and RNDT = ?" : "CompN = ? and RNDT = ? and SNO = ?";
    QVariantList key{compN, code};
    if (!createsItems(kind))
        key << line.sno;
    // For 2 pieces at cost 500 and sale 600, a document that creates its items counts 1,000 and
    // any other counts 1,200.
    const double net = line.qty * (createsItems(kind) ? line.cost : line.sale);
    db.posting([&] {
        // A new line is inserted with its keys only; the update below then fills it, so new and
        // changed lines share one list of columns.
        if (CountWhere(db, kind.scratch, where, key) == 0)
            db.run("insert into " + kind.scratch + " (SNO, RNDT, CompN) values (?, ?, ?)",
                   {line.sno, code, compN});
        // These stand in the order of the update's set clause. The category, where there is one,
        // comes after them, and the key values come last because the where clause closes the
        // statement.
        QVariantList values{item.companyCode,
                            item.companyName.trimmed(),
                            item.modelCode,
                            item.modelName.trimmed(),
                            line.cost,
                            line.sale,
                            item.imei[0].trimmed(),
                            item.imei[1],
                            item.imei[2],
                            item.imei[3],
                            item.name,
                            line.qty,
                            net,
                            item.itemType};
        QString category;
        if (createsItems(kind)) {
            category = ", CatName = ?";
            values << line.category;
        }
        db.run("update " + kind.scratch +
                   " set CMP = ?, CName = ?, MDID = ?, MDName = ?, Cost = ?, Sale = ?, IME1 = ?,"
                   " IME2 = ?, IME3 = ?, IME4 = ?, PName = ?, Qty = ?, Net = ?, ITM = ?" +
                   category + " where " + where,
               values + key);
    });
    return nextScratchSNo(db, kind, compN);
}

int storePickedLine(Database &db, const DocumentKind &kind, const QString &compN,
                    const PickedItem &item, const DeviceLine &line)
{
    // Both texts are read before anything is written, so a refused one leaves the scratch lines as
    // they were.
    const double qty = amountOrRefuse(line.quantity, QStringLiteral("Qty")),
                 price = amountOrRefuse(line.price, QStringLiteral("Price"));
    // Only a kind with DeviceWrite::Names may carry a price with decimals; for the others 10.5 is
    // refused and 10 passes.
    if (kind.devices != DeviceWrite::Names && price != std::floor(price))
        throw RefusedError{notWhole(QStringLiteral("Price"), price)};
    // Quantity and price can each be in range while their product is not, so the product is
    // checked too.
    refuseOutOfRange(qty * price, QStringLiteral("The line's amount"));
    // The initializers follow ScratchLine's field order: the category is empty, the cost is 0
    // until it is set below, and the typed price goes into sale.
    ScratchLine stored{line.sno, item, {}, qty, 0, price};
    // A document that writes its prices back to the item (a sale return) keeps its
    // cost aside, or the item's cost would become its sale price.
    stored.cost = kind.devices == DeviceWrite::Names ? item.sale : item.cost;
    return storeScratchLine(db, kind, compN, stored);
}

int storeDeviceLine(Database &db, const DocumentKind &kind, const QString &compN,
                    const DeviceLine &line)
{
    const std::optional<PickedItem> item = itemOfCode(db, line.code);
    // An empty code and an unknown one end here alike, before any line is touched.
    if (!item)
        throw RefusedError{{"Enter Itemcode Please.", "Code", MessageIcon::Error, "Text17"}};
    return storePickedLine(db, kind, compN, *item, line);
}

ScratchTotals scratchTotals(Database &db, const DocumentKind &kind, const QString &compN)
{
    ScratchTotals totals;
    // Net already includes the quantity, but Cost and Sale are summed per unit: a purchase line of
    // 3 pieces at cost 100 adds 100 to cost and 300 to net. Without lines the count is 0 and the
    // sums are null.
    const Rows rows = db.rows("select count(*), sum(Cost), sum(Sale), sum(Net) from " +
                                  kind.scratch + " where CompN = ?",
                              {compN});
    if (!rows.empty()) {
        totals.lines = int(toWhole(rows[0].value(0)));
        totals.cost = toNumber(rows[0].value(1));
        totals.sale = toNumber(rows[0].value(2));
        totals.net = toNumber(rows[0].value(3));
    }
    return totals;
}

void deleteScratchLine(Database &db, const DocumentKind &kind, const QString &compN, int sno)
{
    db.posting([&] {
        db.run("delete from " + kind.scratch + " where CompN = ? and SNO = ?", {compN, sno});
        db.run("update " + kind.scratch + " set SNO = SNO - 1 where CompN = ? and SNO > ?",
               {compN, sno});
    });
}

int nextScratchSNo(Database &db, const DocumentKind &kind, const QString &compN)
{
    return int(NextNoWhere(db, kind.scratch, "SNO", "CompN = ?", {compN}));
}

QString scratchGridQuery(const DocumentKind &kind)
{
    // The optional category moves the columns after it by one: CMP is at index 3 without it and 4
    // with it. Code that reads the grid by position must allow for that.
    return "select SNO, RNDT, PName as \"Product Name\"" +
           QString(createsItems(kind) ? ", CatName as \"Category\"" : "") +
           ", CMP, CName as \"Company\", MDID, MDName as \"Model Name\", Qty, Cost, Sale, IME1,"
           " IME2, IME3, IME4, Net, ITM from " +
           kind.scratch + " where CompN = ? order by SNO desc";
}

EntryText entryText(const PickedItem &item, const QString &quantity, const QString &price)
{
    // Without a picked item the numeric codes would read "0", which checkEntry would accept as
    // filled in; an empty text makes it ask for them.
    const bool picked = !item.code.isEmpty();
    return {item.code,
            item.name,
            picked ? QString::number(item.companyCode) : QString(),
            item.companyName,
            picked ? QString::number(item.modelCode) : QString(),
            item.modelName,
            quantity,
            price};
}

Check checkEntry(const EntryText &e, double &qty, double &price)
{
    // An empty company, model or price box gives the general message, in this order, before the
    // name and code are checked with messages of their own. Every refusal names the box that gets
    // the focus.
    const std::pair<const QString *, const char *> required[] = {{&e.companyCode, "Text6"},
                                                                 {&e.companyName, "Text7"},
                                                                 {&e.modelCode, "Text8"},
                                                                 {&e.modelName, "Text9"},
                                                                 {&e.price, "Text16"}};
    for (const auto &[value, focus] : required)
        if (value->trimmed().isEmpty())
            return incomplete(focus);
    if (e.name.trimmed().isEmpty())
        return Refusal{"Enter Item Name Please.", "Name", MessageIcon::Error, "Text18"};
    if (e.code.trimmed().isEmpty())
        return Refusal{"Enter Itemcode Please.", "Code", MessageIcon::Error, "Text17"};
    // qty and price are filled only as the checks get this far, so the caller may use them only
    // when no refusal comes back.
    if (Check refused = readAmount(e.quantity, "Qty", qty, "Text19"))
        return refused;
    if (qty == 0)
        return Refusal{"Enter Quantity Please.", "Quantity", MessageIcon::Error, "Text19"};
    if (Check refused = readPrice(e.price, "S.Price", price, "Text16"))
        return refused;
    // The limit applies to the whole line, so two acceptable values can still be refused together;
    // the focus goes to the quantity.
    if (qty * price > MaxAmount)
        return outOfRange("The line's amount", qty * price, "Text19");
    return std::nullopt;
}

Check checkPriceGiven(double price)
{
    if (price == 0)
        return Refusal{"Enter Sale price, please.", "Sale", MessageIcon::Error, "Text16"};
    return std::nullopt;
}

Check checkInHand(double inHand, double wanted, double oldQty)
{
    // The old quantity has already left the stock, so only the increase has to be covered. With 3
    // in hand and an old quantity of 2, a wanted 5 passes (5 - 2 = 3) and 6 is refused.
    if (wanted - oldQty > inHand)
        return Refusal{QStringLiteral("Inhand quantity is : %1").arg(inHand), "Qty??",
                       MessageIcon::Error, "Text19"};
    return std::nullopt;
}

Check checkHeaderBeforeSave(int lines, int saveState, const QString &party, HeaderText &h,
                            bool walkInDefaults, int partyType)
{
    if (lines == 0)
        return Refusal{"No record to save.", "No Record", MessageIcon::Error, "Text3"};
    if (saveState == 2)
        return Refusal{"Record already saved.", "Saved", MessageIcon::Information, {}};
    // Digits only, with spaces allowed around them: " 12 " passes, "-5" and "12a" do not. An empty
    // code is caught first so that it gets its own message.
    static const QRegularExpression number(QStringLiteral("^\\s*[0-9]+\\s*$"));
    if (h.code.trimmed().isEmpty())
        return Refusal{"Enter " + party + " Code please.", party, MessageIcon::Error, "Text1"};
    if (!number.match(h.code).hasMatch())
        return Refusal{"Enter correct Code please.", party, MessageIcon::Error, "Text1"};
    if (h.name.trimmed().isEmpty())
        return Refusal{"Enter " + party + " Name, please.", party, MessageIcon::Error, "Text2"};
    const std::pair<QString *, const char *> details[] = {
        {&h.address, "Address"}, {&h.cnic, "CNIC"}, {&h.contact, "Contact"}};
    // The defaults are written through the pointers into the caller's header, so they are what
    // gets saved. A party of type 0 skips this and must have all three details.
    if (walkInDefaults && partyType != 0) {
        const char *defaults[] = {"Local", "000", "000"};
        for (int i = 0; i < 3; ++i)
            if (details[i].first->trimmed().isEmpty())
                *details[i].first = defaults[i];
        return std::nullopt;
    }
    // The box number follows the position in the list: address is Text3, CNIC Text4 and contact
    // Text5.
    for (int i = 0; i < 3; ++i)
        if (details[i].first->trimmed().isEmpty())
            return Refusal{"Enter " + party + " " + details[i].second + ", please.", party,
                           MessageIcon::Error, QStringLiteral("Text%1").arg(i + 3)};
    return std::nullopt;
}

void postSettlement(Database &db, const DocumentKind &kind, int number, int party,
                    const QString &typed, const QString &box)
{
    const PartyTables &side = partyTables(kind.side);
    // The amount is read before the posting starts, so a refused text changes no row.
    const double amount = amountOrRefuse(typed, box, "LbRec");
    db.posting([&] {
        // The amount replaces the one stored instead of adding to it, so settling the same
        // document again corrects the figure.
        db.run("update " + side.ledger + " set " + side.settled +
                   " = ? where RefNo = ? and Loc = ?"
                   " and " +
                   side.key + " = ?",
               {amount, number, kind.loc, party});
        if (!kind.masterSettled.isEmpty())
            db.run("update " + kind.master + " set " + kind.masterSettled + " = ? where " +
                       kind.number + " = ?",
                   {amount, number});
        // The row's SNO tells the recalculation where to start. It runs after the update, so the
        // balances from this row on are worked out with the new amount.
        const qint64 row =
            toWhole(db.scalar("select SNO from " + side.ledger +
                                  " where RefNo = ? and Loc = ? and " + side.key + " = ?",
                              {number, kind.loc, party}));
        if (kind.side == PartySide::Supplier)
            RecalcSupplierLedgerFrom(db, party, row);
        else
            RecalcCustomerLedgerFrom(db, party, row);
    });
}

LoadedDocument loadDocumentForEdit(Database &db, const DocumentKind &kind, const QString &view,
                                   int number, const QString &compN)
{
    const PartyTables &side = partyTables(kind.side);
    LoadedDocument loaded;
    db.posting([&] {
        // This computer's earlier scratch lines go first, even if the number turns out to be
        // unknown; then only the lambda is left and the result keeps found as false.
        clearDocumentLines(db, kind, compN);
        const Rows rows = db.rows(
            "select * from " + view + " where " + kind.number + " = ? order by SNO", {number});
        if (rows.empty())
            return;
        // The view repeats the master and party columns on every line, so the first row is enough
        // for the header.
        const Row &first = rows.front();
        const QVariant party = first.value(side.key);
        DocumentHeader &h = loaded.header;
        h.partyCode = toText(party);
        h.name = toText(first.value(side.name));
        h.address = toText(first.value("Address"));
        h.cnic = toText(first.value("CNIC"));
        h.contact = toText(first.value("Contact"));
        h.number = number;
        h.date = toDate(first.value("Dat"));
        h.editingSaved = true;
        h.compN = compN;
        // The column is looked up by name first because a view may lack STime; the time then stays
        // empty.
        const int time = first.indexOf("STime");
        if (time >= 0)
            loaded.time = toText(first.value(time));
        loadDocumentLines(db, kind.scratch, rows, compN);
        loaded.found = true;
        // If the party has no row any more, storedBalance stays invalid and partyType keeps its
        // starting value of -99.
        const Rows stored = db.rows(
            "select Balance, Typ from " + side.table + " where " + side.key + " = ?", {party});
        if (!stored.empty()) {
            loaded.storedBalance = stored[0].value(0);
            loaded.partyType = int(toWhole(stored[0].value(1)));
        }
        // For a kind that settles in full no amount is looked up, and settled stays 0.
        if (!kind.settlesInFull)
            loaded.settled =
                toNumber(db.scalar("select " + side.settled + " from " + side.ledger +
                                       " where RefNo = ? and Loc = ? and " + side.key + " = ?",
                                   {number, kind.loc, party}));
        if (!kind.masterOpening.isEmpty())
            loaded.opening = toNumber(
                GetValue(db, kind.master, kind.masterOpening, kind.number + " = ?", {number}));
        // This has to follow loadDocumentLines, because the number is counted from the lines just
        // loaded.
        loaded.nextSNo = nextScratchSNo(db, kind, compN);
    });
    return loaded;
}

} // namespace celvano
