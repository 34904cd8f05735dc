#pragma once

#include "foundation/Database.h"
#include "foundation/Parties.h"
#include "foundation/Refusal.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <array>

namespace celvano {

struct DocumentKind;

// Every document with lines (a purchase, an invoice, a return either way) is saved by
// the same steps in one transaction: its lines read from this computer's scratch
// table, its number taken again, the lines checked, the party row, the master row,
// the lines and the devices, the recount of the items it touched, its ledger row and
// the party's ledger recomputed from that row on. A document kind describes what
// differs between them; the steps are written once, here.

// Which way a document moves the stock of its items.
enum class StockDirection { In, Out };

// Which parties a document writes back from its header.
enum class PartyWrite {
    Always,
    KnownOnly, // not the casual party 0
    CasualOnly // only party 0: a known party's details are not the document's to change
};

// What a document writes to the device rows of its items (names and IMEIs always).
enum class DeviceWrite {
    Names,               // the item's stored prices stay
    NamesAndPrices,      // the line's cost and sale become the item's
    NamesAndPricesOrAdd, // ... and an item without a device row gets one
    Create               // ... with the line's item type and category
};

// A column a document's line carries besides SNO, number, RNDT, Cost, Sale, Qty, Net.
enum class LineExtra { None, ItemType, Profit };

// What the devices table holds for an item the lines name: read once by the save, in
// one statement for all its lines, and checked from there.
struct StoredItem
{
    bool handset = false;
    double qty = 0;
    std::array<QString, 4> imei;
};
using StoredItems = QHash<QString, StoredItem>;

// Refuses (RefusedError) a line that the document may not post; `items` are the
// stored items the lines name, `number` is the document's, `editingSaved` whether it
// is a saved one being corrected.
using LineCheck = void (*)(Database &db, const DocumentKind &kind, const Rows &lines,
                           const StoredItems &items, int number, bool editingSaved);

struct DocumentKind
{
    QString scratch; // this computer's lines under entry (TempPurch)
    QString master;  // the master table (PurchM)
    QString number;  // its number column, also the lines' (CRD)
    QString lines;   // the line table (Purchase)
    LineExtra lineExtra = LineExtra::None;
    DeviceWrite devices = DeviceWrite::Names;
    StockDirection stock = StockDirection::In;
    PartySide side = PartySide::Supplier; // whose ledger the document goes to
    PartyWrite partyWrite = PartyWrite::Always;
    int loc = 1;     // the ledger row's Loc: 1 a purchase or sale, 2 a return
    QString details; // the ledger row's Details, followed by the number
    // A return settles its whole total at once (paid/received = total, nothing due);
    // other documents owe their total and settle what the header says.
    bool settlesInFull = false;
    // A corrected invoice's ledger row goes to the end of the party's ledger.
    bool ledgerRowMovesOnEdit = false;
    // Master columns for the total, the amount settled and the party's balance
    // before the document (the last at the first save only); empty: none.
    QString masterTotal, masterSettled, masterOpening;
    // Checks the lines before anything is written; none: checkHandsetStock.
    LineCheck checkLines = nullptr;
};

// The document's header as saved.
struct DocumentHeader
{
    QString partyCode; // the code box as typed
    QString name, address, cnic, contact;
    int number = 0; // taken again at the save of a new document
    QDate date;     // the ledger row's date (today when invalid)
    bool editingSaved = false;
    int userId = 0;
    QString compN;
};

// The amounts a header carries besides its lines.
struct DocumentMoney
{
    double settled = 0; // paid to the supplier / received from the customer
    double opening = 0; // the party's balance before the document
};

struct DocumentSaved
{
    int number = 0;
    int party = 0;
    double total = 0;
};

// Posts this computer's scratch lines as one document of the kind, all in one
// transaction. Throws RefusedError for a refusal (nothing is written), among them a
// handset line whose IMEIs are not its device's in a document that does not create
// devices, a line's amount below 0, a handset line of a quantity other than 1, a
// return's line of quantity or price 0, more of an item going out than the stock
// holds, a date outside the books' dates, a party code that is not a number and a
// return to a party that does not exist; and DbError for a failing statement.
DocumentSaved postDocument(Database &db, const DocumentKind &kind, const DocumentHeader &header,
                           const QDateTime &now, const DocumentMoney &money = {});

// The handset check by the kind's direction: a handset goes out only from stock and
// comes in only once it has left, unless it is on this document already.
void checkHandsetStock(Database &db, const DocumentKind &kind, const Rows &lines,
                       const StoredItems &items, int number, bool editingSaved);

// Clears this computer's scratch lines of the kind.
void clearDocumentLines(Database &db, const DocumentKind &kind, const QString &compN);

// Puts a saved document's lines back as this computer's scratch lines in `scratch` (one of
// the scratch tables, never outside text), for editing. Each row holds SNO, RNDT, PName,
// CMP, CmpName, MDID, MdName, Qty, Cost, Sale, IME1..IME4, Net and ITM by name.
void loadDocumentLines(Database &db, const QString &scratch, const Rows &lines,
                       const QString &compN);

} // namespace celvano
