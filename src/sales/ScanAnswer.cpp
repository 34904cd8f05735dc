/*
 * Answers a scan that found nothing in stock by tracing where the handset went. The IMEI leads to
 * its device rows, each row to its latest sale and its latest supplier return, and whichever of
 * these was saved last words the refusal. One helper reads both kinds of document, as they differ
 * only in table and column names. The database is only read.
 */
#include "sales/ScanAnswer.h"

#include "foundation/Dialect.h"
#include "foundation/Imei.h"
#include "foundation/Routines.h"

namespace celvano {

namespace {

// The last document of one kind that took the handset out: number, shown date, party,
// and its place among the item's moves (the order they were saved in).
struct LastMove
{
    // Tells "no such document" apart from a document whose other values happen to be zero or
    // empty.
    bool found = false;
    qint64 number = 0;
    QString shownDate, party;
    qint64 when = 0;
};

// The table and column names are joined into the SQL text as they come, so callers must pass fixed
// names; only the code is bound as a value.
LastMove lastMove(Database &db, const QString &lines, const QString &masters, const QString &number,
                  const QString &party, const QString &code)
{
    const Rows rows =
        db.rows("select m." + number + ", " + db.dialect().dateText("m.Dat") + ", m." + party +
                    ", l.MoveNo from " + lines + " l inner join " + masters + " m on m." + number +
                    " = l." + number + " where l.RNDT = ? order by l.MoveNo desc limit 1",
                {code});
    LastMove move;
    if (rows.empty())
        return move;
    const Row &r = rows.front();
    move.found = true;
    move.number = toWhole(r.value(0));
    move.shownDate = toText(r.value(1));
    move.party = toText(r.value(2)).trimmed();
    move.when = toWhole(r.value(3));
    return move;
}

} // namespace

Check notInStockAnswer(Database &db, const QString &text)
{
    const QString imei = text.trimmed();
    if (!isValidImei(imei))
        return std::nullopt;
    // Several device rows may carry one IMEI, in any of the four columns, so every match is read.
    const Rows devices = db.rows("select RNDT, Qty from Devices where IME1 = ? or IME2 = ?"
                                 " or IME3 = ? or IME4 = ?",
                                 {imei, imei, imei, imei});
    for (const Row &device : devices)
        if (toNumber(device.value(1)) > 0)
            return std::nullopt; // in stock: nothing to explain
    if (devices.empty())
        return Refusal{"IMEI " + imei +
                           " is unknown to the shop: no purchase brought it in. It may be"
                           " misread; scan it again.",
                       "Unknown IMEI",
                       MessageIcon::Error,
                       {}};
    // The latest move over all the rows counts: with one row sold at move 40 and another at 75,
    // the sale kept is the one at 75.
    LastMove sale, back;
    for (const Row &device : devices) {
        const QString code = toText(device.value(0));
        const LastMove s = lastMove(db, "Invoice", "InvM", "InvNo", "CName", code);
        if (s.found && (!sale.found || s.when > sale.when))
            sale = s;
        const LastMove b = lastMove(db, "PReturn", "PRetM", "Crd", "SName", code);
        if (b.found && (!back.found || b.when > back.when))
            back = b;
    }
    // A return at move 90 after a sale at 75 answers "Returned"; a return at 60 leaves the answer
    // to the sale.
    if (back.found && (!sale.found || back.when > sale.when))
        return Refusal{QString("This handset was returned to the supplier %1 on purchase return"
                               " %2 of %3. IMEI %4 is not in stock.")
                           .arg(back.party)
                           .arg(back.number)
                           .arg(back.shownDate, imei),
                       "Returned",
                       MessageIcon::Error,
                       {}};
    if (sale.found)
        return Refusal{QString("This handset was sold on invoice %1 of %2 to %3. IMEI %4 is not"
                               " in stock.")
                           .arg(sale.number)
                           .arg(sale.shownDate, sale.party, imei),
                       "Sold",
                       MessageIcon::Error,
                       {}};
    // Reached when device rows exist but none is in stock and neither a sale nor a supplier return
    // is found for them.
    return Refusal{"The handset with IMEI " + imei + " is not in stock.",
                   "Not Present",
                   MessageIcon::Error,
                   {}};
}

} // namespace celvano
