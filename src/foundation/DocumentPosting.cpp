#include "foundation/DocumentPosting.h"

#include "foundation/Amounts.h"
#include "foundation/Ledger.h"
#include "foundation/Routines.h"
#include "foundation/Schema.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace celvano {

namespace {

void recalcLedger(Database &db, PartySide side, int party)
{
    int n = 1;
    if (side == PartySide::Supplier)
        RecalcSupplierLedger(db, n, party);
    else
        RecalcCustomerLedger(db, n, party);
}

void recalcLedgerFrom(Database &db, PartySide side, int party, qint64 sno)
{
    if (side == PartySide::Supplier)
        RecalcSupplierLedgerFrom(db, party, sno);
    else
        RecalcCustomerLedgerFrom(db, party, sno);
}

Rows scratchLines(Database &db, const DocumentKind &kind, const QString &compN)
{
    return db.rows("select SNO, RNDT, PName, CMP, MDID, IME1, IME2, IME3, IME4, Cost, Sale, Qty,"
                   " Net, ITM" +
                       QString(kind.devices == DeviceWrite::Create ? ", CatName" : "") + " from " +
                       kind.scratch + " where CompN = ? order by SNO",
                   {compN});
}

bool writesParty(PartyWrite rule, int party)
{
    switch (rule) {
    case PartyWrite::Always:
        return true;
    case PartyWrite::KnownOnly:
        return party > 0;
    case PartyWrite::CasualOnly:
        return party == 0;
    }
    return false;
}

// The master row: its details are rewritten on every save, its date and time stay
// those of the first.
void writeMaster(Database &db, const DocumentKind &kind, const DocumentHeader &h,
                 const DocumentMoney &money, int number, int party, double total,
                 const QDateTime &now)
{
    const PartyTables &p = partyTables(kind.side);
    QString sets =
        p.key + " = ?, " + p.name + " = ?, Address = ?, CNIC = ?, Contact = ?, USRID = ?";
    const QVariantList details{
        party,   h.name.trimmed(), h.address.trimmed(), h.cnic.trimmed(), h.contact.trimmed(),
        h.userId};
    QVariantList amounts;
    QStringList amountColumns;
    if (!kind.masterTotal.isEmpty()) {
        amountColumns << kind.masterTotal << kind.masterSettled;
        amounts << total << money.settled;
        sets += ", " + kind.masterTotal + " = ?, " + kind.masterSettled + " = ?";
    }
    if (db.run("update " + kind.master + " set " + sets + " where " + kind.number + " = ?",
               details + amounts + QVariantList{number}) > 0)
        return;
    if (!kind.masterOpening.isEmpty()) {
        amountColumns.prepend(kind.masterOpening);
        amounts.prepend(money.opening);
    }
    QString columns =
        kind.number + ", Dat, STime, " + p.key + ", " + p.name + ", Address, CNIC, Contact, USRID";
    for (const QString &column : amountColumns)
        columns += ", " + column;
    const QVariantList values =
        QVariantList{number, now.date(), now.time().toString("HH:mm:ss")} + details + amounts;
    db.run("insert into " + kind.master + " (" + columns + ") values (?" +
               QString(", ?").repeated(values.size() - 1) + ")",
           values);
}

QString deviceUpdate(const DocumentKind &kind)
{
    return kind.devices == DeviceWrite::Names
               ? "update Devices set PName = ?, CMP = ?, MDID = ?, IME1 = ?, IME2 = ?, IME3 = ?,"
                 " IME4 = ? where RNDT = ?"
               : "update Devices set PName = ?, CMP = ?, MDID = ?, IME1 = ?, IME2 = ?, IME3 = ?,"
                 " IME4 = ?, Cost = ?, Sale = ? where RNDT = ?";
}

QString deviceInsert(const DocumentKind &kind)
{
    switch (kind.devices) {
    case DeviceWrite::NamesAndPricesOrAdd:
        return "insert into Devices (PName, CMP, MDID, IME1, IME2, IME3, IME4, Cost, Sale, RNDT,"
               " Qty) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)";
    case DeviceWrite::Create:
        return "insert into Devices (PName, CMP, MDID, IME1, IME2, IME3, IME4, Cost, Sale, RNDT,"
               " ITM, CTID, Qty) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)";
    default:
        return {};
    }
}

// A line's MoveNo orders it among the moves of its item: a new line takes the next
// number of the sequence, a line kept through an edit keeps its own.
QString lineInsert(const Database &db, const DocumentKind &kind)
{
    const QString extra = kind.lineExtra == LineExtra::ItemType ? ", ITM"
                          : kind.lineExtra == LineExtra::Profit ? ", Profit"
                                                                : "";
    return "insert into " + kind.lines + " (SNO, " + kind.number + ", RNDT, Cost, Sale, Qty, Net" +
           extra + ", MoveNo) values (?, ?, ?, ?, ?, ?, ?" + (extra.isEmpty() ? "" : ", ?") + ", " +
           db.dialect().boundOrNext(MoveSequence) + ")";
}

// The lines and the device rows of their items; `moved` holds the order numbers of the
// items a corrected document had before.
void writeLines(Database &db, const DocumentKind &kind, const Rows &lines, int number,
                QStringList &codes, const QHash<QString, QVariant> &moved)
{
    Statement updateDevice(db, deviceUpdate(kind));
    const QString insertSql = deviceInsert(kind);
    std::optional<Statement> addDevice;
    if (!insertSql.isEmpty())
        addDevice.emplace(db, insertSql);
    Statement addLine(db, lineInsert(db, kind));
    for (const Row &line : lines) {
        const QVariant code = line.value("RNDT");
        const double cost = toNumber(line.value("Cost")), sale = toNumber(line.value("Sale")),
                     qty = toNumber(line.value("Qty"));
        QVariantList device{line.value("PName"),        line.value("CMP"),
                            line.value("MDID"),         toText(line.value("IME1")),
                            toText(line.value("IME2")), toText(line.value("IME3")),
                            toText(line.value("IME4"))};
        if (kind.devices != DeviceWrite::Names) {
            // The item's row keeps whole prices: a fraction would leave it and the line
            // disagreeing.
            for (const auto &[price, what] : {std::pair{cost, "Cost"}, std::pair{sale, "Sale"}})
                if (price != std::floor(price))
                    throw RefusedError{notWhole(
                        QStringLiteral("%1 of line %2").arg(what).arg(toWhole(line.value("SNO"))),
                        price)};
            device << qint64(cost) << qint64(sale);
        }
        device << code;
        if (updateDevice.run(device) == 0 && addDevice) {
            if (kind.devices == DeviceWrite::Create)
                // The category number leads the category text.
                device << line.value("ITM")
                       << qint64(readNumber(toText(line.value("CatName")).left(3)));
            addDevice->run(device);
        }
        QVariantList values{line.value("SNO"), number, code, cost, sale, qty, line.value("Net")};
        if (kind.lineExtra == LineExtra::ItemType)
            values << line.value("ITM");
        else if (kind.lineExtra == LineExtra::Profit)
            values << qty * (sale - cost);
        values << moved.value(code.toString(), QVariant(QMetaType(QMetaType::LongLong)));
        addLine.run(values);
        codes << code.toString();
    }
}

// The document's total. A line's amount below 0 is refused before anything is
// written, and so is a line's amount, the total or a header's amount beyond what the
// books take (the whole-number columns would otherwise overflow).
double checkedTotal(const Rows &lines, const DocumentMoney &money)
{
    double total = 0;
    for (const Row &line : lines) {
        const QString of = QStringLiteral(" of line %1").arg(toWhole(line.value("SNO")));
        for (const char *column : {"Cost", "Sale", "Qty", "Net"})
            refuseNegativeOrOutOfRange(toNumber(line.value(column)), QLatin1String(column) + of);
        total += toNumber(line.value("Net"));
    }
    refuseOutOfRange(total, QStringLiteral("The total"));
    refuseOutOfRange(money.settled, QStringLiteral("The amount paid or received"));
    refuseOutOfRange(money.opening, QStringLiteral("The previous balance"));
    return total;
}

// The document's row in its party's ledger, and the ledger recomputed from it on (or
// whole, where rows moved or the document changed party).
void writeLedger(Database &db, const DocumentKind &kind, const DocumentHeader &h,
                 const DocumentMoney &money, int number, int party, double total,
                 const QDateTime &now)
{
    const PartyTables &p = partyTables(kind.side);
    const QString where = " where RefNo = ? and Loc = ?";
    const QVariantList row{number, kind.loc};
    const Rows former = db.rows("select " + p.key + ", SNO, EntryID from " + p.ledger + where, row);
    const bool moves = kind.ledgerRowMovesOnEdit && h.editingSaved;
    if (moves)
        db.run("delete from " + p.ledger + where, row);

    const QVariantList values{h.date.isValid() ? h.date : now.date(),
                              kind.details + QString::number(number),
                              party,
                              total,
                              kind.settlesInFull ? 0.0 : total,
                              kind.settlesInFull ? total : money.settled,
                              h.userId};
    qint64 sno = 0;
    if (former.empty() || moves) {
        sno = NextNoWhere(db, p.ledger, "SNO", p.key + " = ?", {party});
        // A row that moves to the end of the ledger stays the same row: it keeps its key.
        const QVariant key =
            former.empty() ? QVariant(QMetaType(QMetaType::LongLong)) : former.front().value(2);
        db.run("insert into " + p.ledger + " (Dat, Details, " + p.key + ", BillTot, AmtDue, " +
                   p.settled +
                   ", USRID, Balance, SNO, RefNo, Loc, EntryID) values (?, ?, ?, ?, ?, ?, ?, 0, "
                   "?, ?, ?, " +
                   db.dialect().boundOrNext(EntrySequence) + ")",
               values + QVariantList{sno} + row + QVariantList{key});
    } else {
        sno = toWhole(former.front().value(1));
        db.run("update " + p.ledger + " set Dat = ?, Details = ?, " + p.key +
                   " = ?, BillTot = ?, AmtDue = ?, " + p.settled + " = ?, USRID = ?, Balance = 0" +
                   where,
               values + row);
    }

    const int formerParty = former.empty() ? party : int(toWhole(former.front().value(0)));
    if (moves || formerParty != party) {
        recalcLedger(db, kind.side, party);
        if (formerParty != party)
            recalcLedger(db, kind.side, formerParty);
    } else {
        recalcLedgerFrom(db, kind.side, party, sno);
    }
}

// The stored type, quantity and IMEIs of every item the lines name, in one statement.
StoredItems storedItems(Database &db, const Rows &lines)
{
    QStringList codes;
    for (const Row &line : lines)
        codes << toText(line.value("RNDT"));
    codes.removeDuplicates();
    QVariantList values;
    for (const QString &code : codes)
        values << code;
    StoredItems items;
    // On PostgreSQL the rows are locked until the posting ends (in one order, so that
    // two postings never wait for each other), so that a second counter posting the
    // same items waits and then reads the stock the first one left. SQLite's writers
    // take turns already.
    const QString lock = db.dialect().isPostgres() ? " order by RNDT for update" : "";
    for (const Row &r : db.rows("select RNDT, ITM, Qty, IME1, IME2, IME3, IME4 from Devices"
                                " where RNDT in (?" +
                                    QString(", ?").repeated(codes.size() - 1) + ")" + lock,
                                values)) {
        StoredItem item{toWhole(r.value(1)) == 0, toNumber(r.value(2)), {}}; // 0: a handset
        for (int i = 0; i < 4; ++i)
            item.imei[size_t(i)] = toText(r.value(3 + i)).trimmed();
        items.insert(toText(r.value(0)), item);
    }
    return items;
}

QString shownQty(double qty)
{
    return QString::number(qty, 'f', qty == std::floor(qty) ? 0 : 2);
}

RefusedError lineRefusal(const Row &line, const QString &why, const char *title)
{
    return RefusedError{
        {QStringLiteral("Line %1 (%2, code %3) %4")
             .arg(toWhole(line.value("SNO")))
             .arg(toText(line.value("PName")).trimmed(), toText(line.value("RNDT")), why),
         title,
         MessageIcon::Error,
         {}}};
}

// Whatever path stored a line, it names an item the document can post (one that
// exists, unless the document adds it), a handset's line is one handset, and a return
// takes back a quantity and a price above 0 (its price is in Sale).
void refuseLineShapes(const DocumentKind &kind, const Rows &lines, const StoredItems &items)
{
    const bool addsItems =
        kind.devices == DeviceWrite::Create || kind.devices == DeviceWrite::NamesAndPricesOrAdd;
    for (const Row &line : lines) {
        const auto item = items.constFind(toText(line.value("RNDT")));
        if (item == items.constEnd() && !addsItems)
            throw lineRefusal(line, QStringLiteral("names no stored item. Enter Itemcode Please."),
                              "Code");
        // A purchase's line says what it creates; other lines are what their item is.
        const bool handset = kind.devices == DeviceWrite::Create
                                 ? toWhole(line.value("ITM")) == 0
                                 : item != items.constEnd() && item->handset;
        const double qty = toNumber(line.value("Qty"));
        if (handset && qty != 1)
            throw lineRefusal(line,
                              QStringLiteral("is a handset with a quantity of %1: a handset's "
                                             "line is one handset.")
                                  .arg(shownQty(qty)),
                              "Quantity");
        if (kind.loc != 2) // not a return
            continue;
        if (qty <= 0)
            throw lineRefusal(line,
                              QStringLiteral("returns a quantity of 0. Enter Quantity Please."),
                              "Quantity");
        if (toNumber(line.value("Sale")) <= 0)
            throw lineRefusal(line,
                              QStringLiteral("has a price of 0. Enter the return price, "
                                             "please."),
                              "Sale");
    }
}

// A document that takes items out takes no more of an item than the stock holds, its
// lines of one item added up: two counters each entering the last units of an item
// must not both post them. What a corrected document already holds counts as in
// stock, and a correction that takes no more than it held is never refused. An item
// without a stored row (an invoice adds it) has no stock to check.
void refuseBeyondStock(Database &db, const DocumentKind &kind, const Rows &lines, int number,
                       bool editingSaved, const StoredItems &items)
{
    if (kind.stock != StockDirection::Out)
        return;
    struct Wanted
    {
        double qty = 0;
        QStringList lines;
        const Row *first = nullptr;
    };
    QStringList order;
    QHash<QString, Wanted> wanted;
    for (const Row &line : lines) {
        const QString code = toText(line.value("RNDT"));
        if (!items.contains(code))
            continue;
        Wanted &w = wanted[code];
        if (!w.first) {
            w.first = &line;
            order << code;
        }
        w.qty += toNumber(line.value("Qty"));
        w.lines << QString::number(toWhole(line.value("SNO")));
    }
    QHash<QString, double> held;
    if (editingSaved)
        for (const Row &r :
             db.rows("select RNDT, Qty from " + kind.lines + " where " + kind.number + " = ?",
                     {number}))
            held[toText(r.value(0))] += toNumber(r.value(1));
    for (const QString &code : order) {
        const Wanted &w = wanted[code];
        const double before = held.value(code), inStock = items[code].qty + before;
        if (w.qty <= inStock || w.qty <= before)
            continue;
        const QString which =
            w.lines.size() == 1
                ? QStringLiteral("Line %1").arg(w.lines.front())
                : QStringLiteral("Lines %1 and %2")
                      .arg(w.lines.mid(0, w.lines.size() - 1).join(", "), w.lines.back());
        throw RefusedError{
            {QStringLiteral("%1 (%2, code %3) %4 %5 out of stock, but only %6 %7 in stock%8.")
                 .arg(which, toText(w.first->value("PName")).trimmed(), code,
                      w.lines.size() == 1 ? "takes" : "take", shownQty(w.qty),
                      shownQty(std::max(inStock, 0.0)), inStock == 1 ? "is" : "are",
                      before > 0 ? QStringLiteral(" with the %1 this document already took")
                                       .arg(shownQty(before))
                                 : QString()),
             "Qty??",
             MessageIcon::Error,
             {}}};
    }
}

using Imeis = std::array<QString, 4>;

Imeis imeisOf(const Row &row, int first)
{
    Imeis imeis;
    for (int i = 0; i < 4; ++i)
        imeis[size_t(i)] = toText(row.value(first + i)).trimmed();
    return imeis;
}

QString shown(const Imeis &imeis)
{
    QStringList texts;
    for (const QString &imei : imeis)
        if (!imei.isEmpty())
            texts << imei;
    return texts.isEmpty() ? QStringLiteral("none") : texts.join(", ");
}

// A document that does not bring its items in writes a handset's IMEIs back as its
// line holds them; a line whose IMEIs are not the device's (one left out, one changed)
// would lose an IMEI, so it is refused. The lines hold IME1 to IME4 side by side.
void refuseChangedImeis(const Rows &lines, const StoredItems &items)
{
    for (const Row &line : lines) {
        const auto item = items.constFind(toText(line.value("RNDT")));
        if (item == items.constEnd() || !item->handset)
            continue;
        const Imeis &held = item->imei, given = imeisOf(line, line.indexOf("IME1"));
        if (given == held)
            continue;
        throw RefusedError{{QStringLiteral("The IMEIs of line %1 (%2) are not those of its "
                                           "handset (%3). Delete the line and enter it again.")
                                .arg(toWhole(line.value("SNO")))
                                .arg(shown(given), shown(held)),
                            "IMEI",
                            MessageIcon::Error,
                            {}}};
    }
}

// The party the code names. A code that is not a whole number is refused, not read
// as far as its digits go; a document that does not write a known party's details
// (a return) goes only to a party that exists, or to the casual party 0.
int partyOf(Database &db, const DocumentKind &kind, const QString &code)
{
    const PartyTables &p = partyTables(kind.side);
    const std::optional<double> read = parseNumber(code);
    if (!read || *read != std::floor(*read) || *read > std::numeric_limits<int>::max())
        throw RefusedError{{QStringLiteral("The %1 code \"%2\" is not a code. Enter correct Code "
                                           "please.")
                                .arg(p.table.toLower(), code.trimmed()),
                            "Code", MessageIcon::Error, "Text1"}};
    const int party = int(*read);
    if (kind.partyWrite == PartyWrite::CasualOnly && party != 0 &&
        CountWhere(db, p.table, p.key + " = ?", {party}) == 0)
        throw RefusedError{
            {QStringLiteral("%1 %2 does not exist. Enter Code Please.").arg(p.table).arg(party),
             "Code", MessageIcon::Error, "Text1"}};
    return party;
}

} // namespace

DocumentSaved postDocument(Database &db, const DocumentKind &kind, const DocumentHeader &h,
                           const QDateTime &now, const DocumentMoney &money)
{
    return db.posting([&] {
        const Rows lines = scratchLines(db, kind, h.compN);
        if (lines.empty())
            throw RefusedError{{"No record to save.", "No Record", MessageIcon::Error, "Text3"}};
        refuseDateOutOfRange(h.date, QStringLiteral("The date"));
        refuseDateOutOfRange(now.date(), QStringLiteral("Today's date"));
        const int party = partyOf(db, kind, h.partyCode);
        const int number = h.editingSaved ? h.number : int(NextNo(db, kind.master, kind.number));
        const double total = checkedTotal(lines, money);
        const StoredItems items = storedItems(db, lines);
        refuseLineShapes(kind, lines, items);
        (kind.checkLines ? kind.checkLines : &checkHandsetStock)(db, kind, lines, items, number,
                                                                 h.editingSaved);
        refuseBeyondStock(db, kind, lines, number, h.editingSaved, items);
        if (kind.devices != DeviceWrite::Create)
            refuseChangedImeis(lines, items);

        if (writesParty(kind.partyWrite, party))
            writeParty(db, kind.side, party, h.name.trimmed(), h.address.trimmed(),
                       h.cnic.trimmed(), h.contact.trimmed());

        // Items taken off a corrected document are recounted too.
        QStringList codes;
        QHash<QString, QVariant> moved;
        if (h.editingSaved) {
            const QString ofThis = " where " + kind.number + " = ?";
            for (const Row &old :
                 db.rows("select RNDT, MoveNo from " + kind.lines + ofThis, {number})) {
                codes << old.value(0).toString();
                moved.insert(old.value(0).toString(), old.value(1));
            }
            db.run("delete from " + kind.lines + ofThis, {number});
        }
        writeMaster(db, kind, h, money, number, party, total, now);
        writeLines(db, kind, lines, number, codes, moved);
        RecountStockFor(db, codes);
        writeLedger(db, kind, h, money, number, party, total, now);
        const PartyTables &p = partyTables(kind.side);
        refuseOutOfRange(
            toNumber(
                db.scalar("select Balance from " + p.table + " where " + p.key + " = ?", {party})),
            QStringLiteral("The balance of the party"));
        return DocumentSaved{number, party, total};
    });
}

void checkHandsetStock(Database &db, const DocumentKind &kind, const Rows &lines,
                       const StoredItems &items, int number, bool editingSaved)
{
    for (const Row &line : lines) {
        const auto item = items.constFind(toText(line.value("RNDT")));
        if (item == items.constEnd() || !item->handset)
            continue;
        const bool onThisDocument =
            editingSaved && CountWhere(db, kind.lines, kind.number + " = ? and RNDT = ?",
                                       {number, line.value("RNDT")}) > 0;
        const bool inStock = item->qty > 0;
        const bool out = kind.stock == StockDirection::Out;
        if (onThisDocument || inStock == out)
            continue;
        throw RefusedError{{QStringLiteral("The handset of line %1 (IMEI %2) is %3.")
                                .arg(toWhole(line.value("SNO")))
                                .arg(toText(line.value("IME1")))
                                .arg(out ? "no longer in stock" : "already in stock"),
                            "Not Present",
                            MessageIcon::Error,
                            {}}};
    }
}

void clearDocumentLines(Database &db, const DocumentKind &kind, const QString &compN)
{
    db.run("delete from " + kind.scratch + " where CompN = ?", {compN});
}

void loadDocumentLines(Database &db, const QString &scratch, const Rows &lines,
                       const QString &compN)
{
    Statement add(db, "insert into " + scratch +
                          " (SNO, RNDT, PName, CMP, CName, MDID, MDName, Qty, Cost, Sale, IME1,"
                          " IME2, IME3, IME4, Net, ITM, CompN) values (?, ?, ?, ?, ?, ?, ?, ?,"
                          " ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Row &r : lines)
        add.run({r.value("SNO"), r.value("RNDT"), r.value("PName"), r.value("CMP"),
                 r.value("CmpName"), r.value("MDID"), r.value("MdName"), r.value("Qty"),
                 r.value("Cost"), r.value("Sale"), toText(r.value("IME1")), toText(r.value("IME2")),
                 toText(r.value("IME3")), toText(r.value("IME4")), r.value("Net"), r.value("ITM"),
                 compN});
}

} // namespace celvano
