#pragma once

#include "foundation/Database.h"
#include "foundation/DocumentPosting.h"
#include "foundation/Refusal.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>

// The ground of the document-entry screens (purchase, invoice, and a return either
// way). A document is described once by its DocumentKind; what the screens do with
// it is written here once: the item a scan picks, carried as one value to the line
// and the save; this computer's scratch lines of the kind; the checks of an entry row
// and of the header before the save question; the amount settled after the save; and
// a saved document brought back for correction.
namespace celvano {

// Item types as stored in ITM.
enum ItemType { MobileDevice = 0, Accessory = 1 };

// An item found in the stock: read once when it is scanned or picked, then carried to
// the entry row, the stored line and the save (which checks it again inside its
// transaction).
struct PickedItem
{
    QString code, name, companyName, modelName;
    qint64 companyCode = 0, modelCode = 0;
    double qty = 0, cost = 0, sale = 0; // qty: the stock in hand when it was read
    int itemType = MobileDevice;
    std::array<QString, 4> imei;
    bool handset() const { return itemType == MobileDevice; }
};
// The columns a picked item is read from (of QDevDetail), in PickedItem's order.
QString pickedItemColumns();
PickedItem pickedItem(const Row &row);
// The item of a code as the stock holds it, in stock or not; nothing for an unknown code.
std::optional<PickedItem> itemOfCode(Database &db, const QString &code);

// What to do with a picked item: take it, refuse it, or ask first.
struct PickCheck
{
    enum Outcome { Take, Refuse, Ask } outcome = Take;
    Refusal message; // the refusal, or the question (title and text)
};
// An item already on lines of the kind under entry: a handset is refused, a counted
// item asks first. `compN` empty: every computer's lines count (one handset cannot be
// on two documents under entry); otherwise this computer's only.
PickCheck checkAlreadyEntered(Database &db, const DocumentKind &kind, const PickedItem &item,
                              const QString &compN = {});

// A line as a screen stores it: the item (names, company, model, IMEIs, type) and
// what was typed, read already.
struct ScratchLine
{
    int sno = 1;
    PickedItem item;
    QString category; // "CTID     CatName", where the document creates its items
    double qty = 0, cost = 0, sale = 0;
};
// Stores the line as this computer's scratch line of the kind and returns the S.No.
// the next line gets. The line of the same item and S.No. is updated (on a document
// that creates its items, the line of the same item whatever its S.No.). Its amount
// is the quantity at the price the document counts: the cost on a purchase, the sale
// price (a return's price) otherwise.
int storeScratchLine(Database &db, const DocumentKind &kind, const QString &compN,
                     const ScratchLine &line);

// A return's line: its item picked from the stored devices, the quantity and the price
// per unit as typed.
struct DeviceLine
{
    int sno = 1;
    QString code;
    QString quantity;
    QString price;
};
// Stores the line with the picked item's names, company, model and IMEIs. The price is
// the line's Sale; Cost keeps aside the item's sale price where the document leaves
// the item's prices alone (a purchase return), its cost otherwise. Returns the S.No.
// the next line gets; a quantity or price that is not an amount is refused
// (RefusedError).
int storePickedLine(Database &db, const DocumentKind &kind, const QString &compN,
                    const PickedItem &item, const DeviceLine &line);
// The same with the item read by its code (nothing was picked: a command, a test).
int storeDeviceLine(Database &db, const DocumentKind &kind, const QString &compN,
                    const DeviceLine &line);

struct ScratchTotals
{
    int lines = 0;
    double cost = 0, sale = 0, net = 0;
};
ScratchTotals scratchTotals(Database &db, const DocumentKind &kind, const QString &compN);
// Deletes line `sno` and closes the gap it leaves in the numbers after it.
void deleteScratchLine(Database &db, const DocumentKind &kind, const QString &compN, int sno);
// One more than the largest S.No. of this computer's lines.
int nextScratchSNo(Database &db, const DocumentKind &kind, const QString &compN);
// This computer's lines as the grid shows them, newest first (CompN bound): SNO, RNDT,
// name, [category,] company code and name, model code and name, Qty, Cost, Sale, IME1
// to IME4, Net, ITM. The category only where the document creates its items.
QString scratchGridQuery(const DocumentKind &kind);

// The boxes of an entry row as typed, checked before a line is stored.
struct EntryText
{
    QString code, name, companyCode, companyName, modelCode, modelName, quantity, price;
};
// The entry row of a picked item (nothing picked: every box empty).
EntryText entryText(const PickedItem &item, const QString &quantity, const QString &price);
// Completeness, the name and code, a quantity above 0 and a price that reads: the
// checks every entry row makes, in their order, with the box to mend. The quantity and
// price read are returned through `qty` and `price`.
Check checkEntry(const EntryText &entry, double &qty, double &price);
// A price of 0 is refused (after the stock check, as the counter has always asked).
Check checkPriceGiven(double price);
// More going out than the stock in hand (less the line's old quantity while a saved
// document is corrected).
Check checkInHand(double inHand, double wanted, double oldQty = 0);

// The header as typed, checked before the question "Do you want to save ...?".
struct HeaderText
{
    QString code, name, address, cnic, contact;
};
// Lines to save, not saved already, a numeric party code and its details. `party`
// names the party in the messages ("Supplier"). With `walkInDefaults` a party that is
// not a regular account (type other than 0) needs only a name: its empty address,
// CNIC and contact take "Local", "000" and "000" in `header`.
Check checkHeaderBeforeSave(int lines, int saveState, const QString &party, HeaderText &header,
                            bool walkInDefaults = false, int partyType = 0);

// The amount paid or received on a saved document, typed in `box` after its save: its
// ledger row (and master row, where the kind keeps it there), then the party's ledger
// from that row on. A text that is not an amount is refused (RefusedError).
void postSettlement(Database &db, const DocumentKind &kind, int number, int party,
                    const QString &typed, const QString &box);

// A saved document brought back as this computer's scratch lines for correction.
struct LoadedDocument
{
    bool found = false;
    DocumentHeader header;  // editingSaved set
    QString time;           // STime as stored
    QVariant storedBalance; // the party's stored balance
    int partyType = -99;
    double settled = 0; // paid or received on it
    double opening = 0; // the balance before it, where the master keeps it
    int nextSNo = 1;
};
// The details a document's own header shares with the posting's header, copied over.
template <class Header> void copyHeader(const DocumentHeader &from, Header &to)
{
    to.name = from.name;
    to.address = from.address;
    to.cnic = from.cnic;
    to.contact = from.contact;
    to.number = from.number;
    to.date = from.date;
    to.editingSaved = from.editingSaved;
    to.compN = from.compN;
}
// `view` is the kind's saved lines with their master and party (QStockIn).
LoadedDocument loadDocumentForEdit(Database &db, const DocumentKind &kind, const QString &view,
                                   int number, const QString &compN);

} // namespace celvano
