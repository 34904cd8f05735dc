/*
 * Describes the whole database as data and builds it from that description. The tables, sequences,
 * views, indexes and first settings are static lists, each made on its first use and then shared
 * by reference; the functions after them turn the lists into SQL for either PostgreSQL or SQLite.
 * createSchema runs the steps in order inside one transaction: tables first, then the indexes,
 * views and sequences that name them, then the settings and the schema version. A name changed in
 * one list must be changed in the others too, and in the SQL text of other files that use it.
 */
#include "foundation/Schema.h"

#include "foundation/Database.h"

namespace celvano {

namespace {
using C = ColType;

// Customer and Supplier share this shape and differ only in the names of their first two columns.
// Balance is the party's current balance, which the views QCustAccBal and QSuppAccBal read in
// place of the ledger.
std::vector<ColumnDef> partyColumns(const char *id, const char *name)
{
    return {{id, C::Whole},    {name, C::Text},        {"Address", C::Text}, {"Contact", C::Text},
            {"CNIC", C::Text}, {"Balance", C::Amount}, {"Typ", C::Small}};
}

// The heads of purchases, sales and both kinds of return start from these nine columns. Name,
// address, CNIC and contact are stored with the document itself, so that a later change to the
// party's record leaves old documents as they were.
std::vector<ColumnDef> documentMasterColumns(const char *number, const char *party,
                                             const char *name)
{
    return {{number, C::Whole}, {"Dat", C::Date},     {"STime", C::Time},
            {party, C::Whole},  {name, C::Text},      {"Address", C::Text},
            {"CNIC", C::Text},  {"Contact", C::Text}, {"USRID", C::Small}};
}

// Both ledgers have the same columns but for the party's number and the paid amount (AmtRec or
// AmtPaid). RefNo and Loc together lead from a document to its row: a return looks up its own with
// Loc 2.
std::vector<ColumnDef> ledgerColumns(const char *party, const char *paid)
{
    return {{"SNO", C::Whole},    {party, C::Whole},      {"Dat", C::Date},
            {"Details", C::Text}, {"BillTot", C::Number}, {"AmtDue", C::Number},
            {paid, C::Number},    {"Balance", C::Amount}, {"RefNo", C::Whole},
            {"Loc", C::Small},    {"USRID", C::Small},    {"EntryID", C::Key},
            {"Ver", C::Version}};
}

// A scratch row carries the item's names and IMEIs along with its amounts, so a list under entry
// can be shown without a join. CompN keeps the lines of different computers apart in the same
// table, and these tables have no key, so the code that stores a line must look for an existing
// one itself.
std::vector<ColumnDef> scratchColumns(bool withCategory)
{
    std::vector<ColumnDef> columns{{"SNO", C::Whole},   {"RNDT", C::Code},  {"PName", C::Text},
                                   {"CMP", C::Whole},   {"CName", C::Text}, {"MDID", C::Whole},
                                   {"MDName", C::Text}, {"Qty", C::Number}, {"Cost", C::Number},
                                   {"Sale", C::Number}, {"IME1", C::Text},  {"IME2", C::Text},
                                   {"IME3", C::Text},   {"IME4", C::Text},  {"Net", C::Number},
                                   {"ITM", C::Small},   {"CompN", C::Text}};
    // Only TempPurch asks for the category name.
    if (withCategory)
        columns.push_back({"CatName", C::Text});
    return columns;
}

// Joins that give a line table's item its device, company and model.
#define DEVICE_JOINS(lines)                                                                        \
    " inner join Devices d on d.RNDT = " lines ".RNDT"                                             \
    " left join Company c on c.CMP = d.CMP"                                                        \
    " left join DevModels dm on dm.MdID = d.MDID"
} // namespace

// The third member of an entry is the primary key, where empty braces mean none. Documents are
// keyed by their number, document lines by number and SNO together, so the same SNO may recur in
// different documents but not twice in one.
const std::vector<TableDef> &schemaTables()
{
    static const std::vector<TableDef> tables{
        {"Company", {{"CMP", C::Whole}, {"CName", C::Text}}, {"CMP"}},
        {"DevModels", {{"MdID", C::Whole}, {"MdName", C::Text}, {"Cmp", C::Whole}}, {"MdID"}},
        {"Category", {{"CTID", C::Whole}, {"CatName", C::Text}}, {"CTID"}},
        {"Customer", partyColumns("CID", "CName"), {"CID"}},
        {"Supplier", partyColumns("SID", "SName"), {"SID"}},
        {"Devices",
         {{"RNDT", C::Code},
          {"PName", C::Text},
          {"CMP", C::Whole},
          {"MDID", C::Whole},
          {"CTID", C::Whole},
          {"IME1", C::Text},
          {"IME2", C::Text},
          {"IME3", C::Text},
          {"IME4", C::Text},
          {"Cost", C::Amount},
          {"Sale", C::Amount},
          {"ITM", C::Small},
          {"Qty", C::Number}},
         {"RNDT"}},
        {"PurchM", documentMasterColumns("CRD", "SID", "SName"), {"CRD"}},
        {"PRetM", documentMasterColumns("Crd", "SID", "SName"), {"Crd"}},
        {"InvM",
         [] {
             // The sale's head has the shared columns plus three amounts at its end; the head of a
             // sale return, InvR, goes without them. The lambda is called on the spot, while the
             // list is being built.
             auto columns = documentMasterColumns("InvNo", "CID", "CName");
             columns.insert(columns.end(),
                            {{"PrevBal", C::Number}, {"BillTot", C::Number}, {"Rec", C::Number}});
             return columns;
         }(),
         {"InvNo"}},
        {"InvR", documentMasterColumns("InvNo", "CID", "CName"), {"InvNo"}},
        {"Purchase",
         {{"CRD", C::Whole},
          {"SNO", C::Whole},
          {"RNDT", C::Code},
          {"Cost", C::Number},
          {"Sale", C::Number},
          {"Qty", C::Number},
          {"Net", C::Number},
          {"ITM", C::Small},
          {"MoveNo", C::Key}},
         {"CRD", "SNO"}},
        {"PReturn",
         {{"Crd", C::Whole},
          {"SNO", C::Whole},
          {"RNDT", C::Code},
          {"Cost", C::Number},
          {"Sale", C::Number},
          {"Qty", C::Number},
          {"Net", C::Number},
          {"MoveNo", C::Key}},
         {"Crd", "SNO"}},
        {"Invoice",
         {{"InvNo", C::Whole},
          {"SNO", C::Whole},
          {"RNDT", C::Code},
          {"Cost", C::Number},
          {"Sale", C::Number},
          {"Qty", C::Number},
          {"Net", C::Number},
          {"Profit", C::Number},
          {"MoveNo", C::Key}},
         {"InvNo", "SNO"}},
        {"InvoiceR",
         {{"InvNo", C::Whole},
          {"SNO", C::Whole},
          {"RNDT", C::Code},
          {"Cost", C::Number},
          {"Sale", C::Number},
          {"Qty", C::Number},
          {"Net", C::Number},
          {"Profit", C::Number},
          {"MoveNo", C::Key}},
         {"InvNo", "SNO"}},
        // Ledger rows are renumbered within their party by the recomputation, so
        // their number is no key of the table; EntryID is (given by a sequence).
        {"CustAcc", ledgerColumns("CID", "AmtRec"), {}},
        {"SuppAcc", ledgerColumns("SID", "AmtPaid"), {}},
        {"Bank",
         {{"BID", C::Whole},
          {"Name", C::Text},
          {"AccNo", C::Text},
          {"AcTitle", C::Text},
          {"PhNo", C::Text}},
         {"BID"}},
        {"BStat",
         {{"Nbr", C::Whole},
          {"BID", C::Whole},
          {"Dat", C::Date},
          {"Detail", C::Text},
          {"Deposite", C::Number},
          {"Withdrawal", C::Number},
          {"Bal", C::Number},
          {"Ver", C::Version}},
         {"Nbr"}},
        {"ExpHead", {{"EHead", C::Whole}, {"HName", C::Text}}, {"EHead"}},
        {"Expenses",
         {{"SNO", C::Whole},
          {"Dat", C::Date},
          {"EHead", C::Whole},
          {"HName", C::Text},
          {"Details", C::Text},
          {"Amount", C::Number},
          {"Ver", C::Version}},
         {"SNO"}},
        {"USR", {{"UsrID", C::Whole}, {"Login", C::Text}, {"PW", C::Text}}, {"UsrID"}},
        {"UsrRight",
         {{"UsrID", C::Whole},
          {"Sect", C::Small},
          {"Edt", C::Small},
          {"Dlt", C::Small},
          {"Rpt", C::Small},
          {"SV", C::Small}},
         {"UsrID", "Sect"}},
        {"Info",
         {{"Nbr", C::Small},
          {"Vallu", C::Text},
          {"Vallu2", C::Text},
          {"FileLength", C::Text},
          {"Picture", C::Binary}},
         {"Nbr"}},
        // Printer rows are renumbered within each computer, so no key either.
        // A receipt printer (ESC/POS) is marked with its paper width in millimetres (58 or
        // 80), whether a cash drawer hangs on it, and the host:port it is reached at
        // straight over the network (empty: through the print service's queue).
        {"DefaultPrinter",
         {{"SNO", C::Small},
          {"PrinterName", C::Text},
          {"Def", C::YesNo},
          {"CompN", C::Text},
          {"EscPos", C::YesNo},
          {"PaperMM", C::Small},
          {"Drawer", C::YesNo},
          {"NetAddress", C::Text}},
         {}},
        // Every opening of a counter's cash drawer: the database's own clock, the user, the
        // counter key, why, and the invoice it was for (0 for none).
        {"DrawerOpenings",
         {{"OpenedAt", C::Text},
          {"USRID", C::Small},
          {"CompN", C::Text},
          {"Reason", C::Text},
          {"InvNo", C::Whole}},
         {},
         6},
        {"TempPurch", scratchColumns(true), {}},
        {"TempPR", scratchColumns(false), {}},
        {"TempInv", scratchColumns(false), {}},
        {"TempSR", scratchColumns(false), {}},
        {"KKQty", {{"RNDT", C::Code}, {"PName", C::Text}, {"NetQty", C::Number}}, {}},
    };
    return tables;
}

// Which columns the database numbers by itself. Tables listed under one sequence draw from the
// same count, so a number given to a purchase line is not given again to an invoice line, and the
// numbers of the four movement tables can be compared with one another.
const std::vector<SequenceDef> &schemaSequences()
{
    static const std::vector<SequenceDef> sequences{
        {MoveSequence,
         {{"Purchase", "MoveNo"},
          {"PReturn", "MoveNo"},
          {"Invoice", "MoveNo"},
          {"InvoiceR", "MoveNo"}}},
        {EntrySequence, {{"CustAcc", "EntryID"}, {"SuppAcc", "EntryID"}}},
    };
    return sequences;
}

// Makes inserts that leave out a sequence column receive the next number. PostgreSQL does it with
// a real sequence and a column default; SQLite gets a counter row in the table Sequences and a
// trigger for each column. The tables must exist already. It may be run again: what exists is
// kept, along with the count reached.
void createSequences(Database &db)
{
    const bool pg = db.dialect().isPostgres();
    if (!pg) {
        db.run("create table if not exists Sequences (Name text primary key, Value integer not "
               "null)");
    }
    // The counter is made before the columns that draw from it, since the default and the trigger
    // both refer to it by name.
    for (const SequenceDef &sequence : schemaSequences()) {
        const QString name = QString::fromLatin1(sequence.name);
        if (pg)
            db.run("create sequence if not exists " + name);
        else
            db.run("insert into Sequences (Name, Value) values (?, 0) on conflict (Name) do "
                   "nothing",
                   {name});
        // On SQLite the counter starts at 0 and the trigger raises it before reading it, so the
        // first row gets 1. A row inserted with a number of its own keeps it and leaves the
        // counter alone. The trigger finds the new row by rowid, so these tables must stay
        // ordinary rowid tables.
        for (const auto &[tableName, columnName] : sequence.columns) {
            const QString table = QString::fromLatin1(tableName),
                          column = QString::fromLatin1(columnName);
            // The default applies when an insert leaves the column out; a null given outright
            // stays null. Numbers drawn by a transaction that rolls back are lost, so gaps may
            // occur.
            if (pg) {
                // PostgreSQL folds the unquoted name of the create statement to lower case, and
                // the text given to nextval is written the same way.
                db.run("alter table " + table + " alter column " + column +
                       " set default nextval('" + name.toLower() + "')");
                continue;
            }
            // The names are the program's own, never outside text.
            db.run(QStringLiteral("create trigger if not exists trg_%1_%2 after insert on %1 "
                                  "for each row when new.%2 is null begin "
                                  "update Sequences set Value = Value + 1 where Name = '%3'; "
                                  "update %1 set %2 = (select Value from Sequences where Name "
                                  "= '%3') where rowid = new.rowid; end")
                       .arg(table, column, name));
        }
    }
}

// Brings the counters past the numbers already in the tables. This is needed after rows were
// inserted with their numbers given, because such rows do not move the counters and the next
// number drawn could repeat one of theirs.
void advanceSequences(Database &db)
{
    for (const SequenceDef &sequence : schemaSequences()) {
        // One select per column, joined by union all, finds the highest number over all tables of
        // the sequence: with 40 in Purchase, 57 in Invoice and none in the two return tables, it
        // is 57 and the next line gets 58.
        QStringList parts;
        for (const auto &[table, column] : sequence.columns)
            parts << QStringLiteral("select max(%1) as m from %2").arg(column, table);
        const qint64 highest =
            toWhole(db.scalar("select max(m) from (" + parts.join(" union all ") + ") found"));
        const QString name = QString::fromLatin1(sequence.name);
        // The last argument of setval tells whether the value counts as used: 57 with true gives
        // 58 next, 1 with false gives 1 next. The qMax is there because such a sequence does not
        // accept 0. On SQLite the condition on Value lets the counter go up but not down.
        if (db.dialect().isPostgres())
            // A sequence never used yet gives `highest + 1` first either way.
            db.scalar("select setval('" + name.toLower() + "', ?, ?)",
                      {qMax<qint64>(highest, 1), highest > 0});
        else
            db.run("update Sequences set Value = ? where Name = ? and Value < ?",
                   {highest, name, highest});
    }
}

// The column names beside each select repeat its result columns in the same order. createViews
// does not use them, so a change to a select must be carried over to them by hand.
const std::vector<ViewDef> &schemaViews()
{
    // QtyNet gives the quantity in hand from the movements: purchases and sale returns add,
    // purchase returns and sales subtract. With 10 bought, 1 sent back, 4 sold and 1 returned it
    // gives 6; an item that never moved has no row. The document views join the device with an
    // inner join, so a line whose item has no device row drops out, while a missing company or
    // model only leaves its name null. QStockRet takes ITM from the device, as PReturn has no such
    // column.
    static const std::vector<ViewDef> views{
        {"QtyNet",
         {"RNDT", "NetQty"},
         "select RNDT, sum(Qty) as NetQty from ("
         " select RNDT, Qty from Purchase"
         " union all select RNDT, -Qty from PReturn"
         " union all select RNDT, -Qty from Invoice"
         " union all select RNDT, Qty from InvoiceR) moves group by RNDT"},
        {"QDevDetail",
         {"RNDT", "PName", "CMP", "CName", "MDID", "MdName", "IME1", "IME2", "IME3", "IME4", "Qty",
          "Cost", "Sale", "ITM", "CTID"},
         "select d.RNDT, d.PName, d.CMP, c.CName, d.MDID, dm.MdName, d.IME1, d.IME2, d.IME3,"
         " d.IME4, d.Qty, d.Cost, d.Sale, d.ITM, d.CTID from Devices d"
         " left join Company c on c.CMP = d.CMP left join DevModels dm on dm.MdID = d.MDID"},
        {"QStockIn",
         {"CRD",     "SNO",  "Dat",  "STime", "SID",  "SName", "Address", "CNIC",
          "Contact", "RNDT", "Qty",  "Cost",  "Sale", "Net",   "ITM",     "PName",
          "CMP",     "MDID", "IME1", "IME2",  "IME3", "IME4",  "CmpName", "MdName"},
         "select p.CRD, p.SNO, m.Dat, m.STime, m.SID, m.SName, m.Address, m.CNIC, m.Contact,"
         " p.RNDT, p.Qty, p.Cost, p.Sale, p.Net, p.ITM, d.PName, d.CMP, d.MDID, d.IME1, d.IME2,"
         " d.IME3, d.IME4, c.CName as CmpName, dm.MdName"
         " from Purchase p inner join PurchM m on m.CRD = p.CRD" DEVICE_JOINS("p")},
        {"QStockCard",
         {"Crd", "SNO", "PName", "CmpName", "MdName", "IME1", "IME2", "Qty", "Cost", "Net"},
         "select p.CRD as Crd, p.SNO, d.PName, c.CName as CmpName, dm.MdName, d.IME1, d.IME2,"
         " p.Qty, p.Cost, p.Net from Purchase p" DEVICE_JOINS("p")},
        {"QStockRet",
         {"Crd",     "SNO",  "Dat",  "STime", "SID",  "SName", "Address", "CNIC",
          "Contact", "RNDT", "Qty",  "Cost",  "Sale", "Net",   "ITM",     "PName",
          "CMP",     "MDID", "IME1", "IME2",  "IME3", "IME4",  "CmpName", "MdName"},
         "select r.Crd, r.SNO, m.Dat, m.STime, m.SID, m.SName, m.Address, m.CNIC, m.Contact,"
         " r.RNDT, r.Qty, r.Cost, r.Sale, r.Net, d.ITM, d.PName, d.CMP, d.MDID, d.IME1, d.IME2,"
         " d.IME3, d.IME4, c.CName as CmpName, dm.MdName"
         " from PReturn r inner join PRetM m on m.Crd = r.Crd" DEVICE_JOINS("r")},
        {"QInvoice",
         {"InvNo", "SNO",  "Dat",  "STime", "CID", "CName",   "Address", "CNIC", "Contact",
          "RNDT",  "Qty",  "Cost", "Sale",  "Net", "Profit",  "PName",   "CMP",  "MDID",
          "IME1",  "IME2", "IME3", "IME4",  "ITM", "CmpName", "MdName"},
         "select i.InvNo, i.SNO, m.Dat, m.STime, m.CID, m.CName, m.Address, m.CNIC, m.Contact,"
         " i.RNDT, i.Qty, i.Cost, i.Sale, i.Net, i.Profit, d.PName, d.CMP, d.MDID, d.IME1,"
         " d.IME2, d.IME3, d.IME4, d.ITM, c.CName as CmpName, dm.MdName"
         " from Invoice i inner join InvM m on m.InvNo = i.InvNo" DEVICE_JOINS("i")},
        {"QInvoiceR",
         {"InvNo", "SNO",  "Dat",  "STime", "CID", "CName",   "Address", "CNIC", "Contact",
          "RNDT",  "Qty",  "Cost", "Sale",  "Net", "Profit",  "PName",   "CMP",  "MDID",
          "IME1",  "IME2", "IME3", "IME4",  "ITM", "CmpName", "MdName"},
         "select i.InvNo, i.SNO, m.Dat, m.STime, m.CID, m.CName, m.Address, m.CNIC, m.Contact,"
         " i.RNDT, i.Qty, i.Cost, i.Sale, i.Net, i.Profit, d.PName, d.CMP, d.MDID, d.IME1,"
         " d.IME2, d.IME3, d.IME4, d.ITM, c.CName as CmpName, dm.MdName"
         " from InvoiceR i inner join InvR m on m.InvNo = i.InvNo" DEVICE_JOINS("i")},
        {"QStockTotal",
         {"CName", "MdName", "PName", "Qty", "Cost", "Sale", "CostTotal", "SaleTotal", "IME1",
          "IME2"},
         "select c.CName, dm.MdName, d.PName, d.Qty, d.Cost, d.Sale, d.Qty * d.Cost as CostTotal,"
         " d.Qty * d.Sale as SaleTotal, d.IME1, d.IME2 from Devices d"
         " left join Company c on c.CMP = d.CMP left join DevModels dm on dm.MdID = d.MDID"},
        // The recomputation keeps the party's balance equal to its ledger's last balance.
        {"QCustAccBal", {"CID", "Bal"}, "select CID, coalesce(Balance, 0) as Bal from Customer"},
        {"QSuppAccBal", {"SID", "Bal"}, "select SID, coalesce(Balance, 0) as Bal from Supplier"},
        {"QCatComp",
         {"CTID", "CMP", "CName"},
         "select distinct d.CTID, d.CMP, c.CName from Devices d"
         " inner join Company c on c.CMP = d.CMP where d.Qty > 0"},
    };
    return views;
}

// A second member with several columns makes one index over them in that order, which serves
// searches on its leading columns. The order is therefore part of the meaning: "CID, SNO" finds a
// customer's rows already sorted by number, which "SNO, CID" would not.
const std::vector<IndexDef> &schemaIndexes()
{
    // The text of each entry also becomes the index's name, so the same table and columns must not
    // be listed twice. The pair RefNo, Loc is what posting a return searches by when it looks for
    // its ledger row.
    static const std::vector<IndexDef> indexes{
        {"Devices", "IME1"},
        {"Devices", "IME2"},
        {"Devices", "IME3"},
        {"Devices", "IME4"},
        {"Devices", "CMP"},
        {"Devices", "CTID"},
        // What is in hand, and its value at cost, read from the index alone.
        {"Devices", "Qty, ITM, Cost"},
        // A sold line's handset, company and model without reading the device row.
        {"Devices", "RNDT, ITM, CMP, MDID"},
        // The stock card's order: company by name, then its items by name.
        {"Devices", "CMP, PName, RNDT"},
        {"Company", "CName, CMP"},
        {"DevModels", "Cmp"},
        {"Purchase", "RNDT"},
        {"PReturn", "RNDT"},
        {"Invoice", "RNDT"},
        {"InvoiceR", "RNDT"},
        {"PurchM", "SID"},
        {"PurchM", "Dat"},
        {"PRetM", "SID"},
        // The day-end figures of a past day read the documents dated after it.
        {"PRetM", "Dat"},
        {"InvM", "CID"},
        {"InvM", "Dat"},
        {"InvR", "CID"},
        {"InvR", "Dat"},
        {"CustAcc", "CID, SNO"},
        {"CustAcc", "CID, Dat, SNO"},
        {"CustAcc", "RefNo, Loc"},
        {"SuppAcc", "SID, SNO"},
        {"SuppAcc", "SID, Dat, SNO"},
        {"SuppAcc", "RefNo, Loc"},
        {"CustAcc", "EntryID"},
        {"SuppAcc", "EntryID"},
        // The day's cash: the ledger rows of one day.
        {"CustAcc", "Dat"},
        {"SuppAcc", "Dat"},
        {"BStat", "BID"},
        {"Expenses", "Dat"},
        {"Customer", "Typ"},
        {"Supplier", "Typ"},
        {"TempPurch", "CompN"},
        {"TempPR", "CompN"},
        {"TempInv", "CompN"},
        {"TempSR", "CompN"},
        {"TempPurch", "IME1"},
        {"TempInv", "RNDT"},
        {"DefaultPrinter", "CompN"},
        {"DrawerOpenings", "InvNo"},
    };
    return indexes;
}

// The settings a new database starts with, as number, Vallu and Vallu2. A nullptr is stored as
// null and not as an empty text. Nbr is the key of Info, so a number may appear here once only.
const std::vector<SettingRow> &defaultSettings()
{
    static const std::vector<SettingRow> rows{
        {1, nullptr, "1"},
        {2, nullptr, "1"},
        {3, nullptr, "1"},
        {4, nullptr, "1"},
        {5, nullptr, "1"},
        {6, nullptr, "1"},
        {8, nullptr, "0"},
        {9, nullptr, nullptr},
        {10, nullptr, "1"},
        {11, nullptr, "0"},
        {12, nullptr, "0"},
        {18, nullptr, nullptr},
        {19, "Invoice End Note", nullptr},
    };
    return rows;
}

// Names the tables of the schema that the database does not have, in the order of schemaTables; an
// empty list means that all are there. It looks at the names alone, not at the columns.
QStringList missingTables(Database &db)
{
    QStringList missing;
    for (const TableDef &table : schemaTables())
        if (!db.tableExists(QString::fromLatin1(table.name)))
            missing << QString::fromLatin1(table.name);
    return missing;
}

// Builds an empty database from the lists above. It is not meant for bringing an existing one up
// to date: the tables, indexes and views are created without "if not exists", so anything already
// there stops it.
void createSchema(Database &db)
{
    // Either of the two tables is enough to refuse, and the check comes before the transaction
    // opens, so nothing has been touched by then.
    if (db.tableExists("Info") || db.tableExists("Devices"))
        throw DbError(
            QStringLiteral("The database already holds Celvano tables; it was left as it is."));

    // Both engines can undo table creation, so a step that fails before the commit leaves no
    // half-built schema behind.
    Transaction tx(db);
    const Dialect &dialect = db.dialect();
    for (const TableDef &table : schemaTables()) {
        QStringList parts;
        // The dialect gives the SQL type for each ColType, which lets one list of columns serve
        // both engines.
        for (const ColumnDef &column : table.columns)
            parts << QString::fromLatin1(column.name) + " " + dialect.columnType(column.type);
        // The key is written as a clause of its own after the columns, since it may span several:
        // Purchase ends with "primary key (CRD, SNO)". A table without a key gets no clause at
        // all, as empty brackets would be a syntax error.
        if (!table.key.empty()) {
            QStringList key;
            for (const char *column : table.key)
                key << QString::fromLatin1(column);
            parts << "primary key (" + key.join(", ") + ")";
        }
        db.run("create table " + QString::fromLatin1(table.name) + " (" + parts.join(", ") + ")");
    }
    // The tables are all in place by now. Indexes, views and sequences do not depend on one
    // another, but each of them names tables or their columns.
    createIndexes(db, false);
    createViews(db, false);
    createSequences(db);
    // The columns FileLength and Picture are not named, so they start out null. The nulls for the
    // other two carry the text type, so that the driver knows what kind of value it binds.
    for (const SettingRow &row : defaultSettings()) {
        db.run("insert into Info (Nbr, Vallu, Vallu2) values (?, ?, ?)",
               {row.nbr,
                row.vallu ? QVariant(QString::fromUtf8(row.vallu))
                          : QVariant(QMetaType(QMetaType::QString)),
                row.vallu2 ? QVariant(QString::fromUtf8(row.vallu2))
                           : QVariant(QMetaType(QMetaType::QString))});
    }
    // The version goes in with the same transaction, so a finished schema and its version number
    // appear together.
    writeSchemaVersion(db, CurrentSchemaVersion);
    tx.commit();
}

// Builds the name from table and columns, so it stays the same from run to run and "if not exists"
// can recognise an index made earlier.
QString indexName(const IndexDef &index)
{
    QString name = QString::fromLatin1("ix_%1_%2").arg(index.table, index.columns);
    // Blanks are removed first, then commas turned into underscores: Devices with "Qty, ITM, Cost"
    // becomes ix_Devices_Qty_ITM_Cost.
    return name.remove(' ').replace(',', '_');
}

// No view here reads from another, so each can be dropped and made again in turn without regard to
// the order of the list.
void createViews(Database &db, bool replace)
{
    for (const ViewDef &view : schemaViews()) {
        const QString name = QString::fromLatin1(view.name);
        // Without replace, a view that already exists makes the create statement fail; with it, a
        // view that is not there yet is no error either.
        if (replace)
            db.run("drop view if exists " + name);
        db.run("create view " + name + " as " + QString::fromLatin1(view.select));
    }
}

// With ifMissing an index is skipped when its name exists already, whatever its columns are;
// without it, an existing name is an error.
void createIndexes(Database &db, bool ifMissing)
{
    for (const IndexDef &index : schemaIndexes())
        db.run(QString::fromLatin1("create index %1%2 on %3 (%4)")
                   .arg(ifMissing ? "if not exists " : "", indexName(index), index.table,
                        index.columns));
}

// A database without the table SchemaVersion counts as version 1, so the absence of the table is a
// valid answer and not a failure.
int storedSchemaVersion(Database &db)
{
    if (!db.tableExists("SchemaVersion"))
        return 1;
    return int(toWhole(db.scalar("select max(Version) from SchemaVersion")));
}

// Creates the table when needed, so it also serves a database that counted as version 1 until now.
// It opens no transaction itself; the caller must hold one if the delete and the insert are to
// take effect together, as createSchema does.
void writeSchemaVersion(Database &db, int version)
{
    if (!db.tableExists("SchemaVersion"))
        db.run("create table SchemaVersion (Version integer not null)");
    // The old row goes first, so the table holds a single version and storedSchemaVersion, which
    // takes the highest, returns the one written last even if it is lower.
    db.run("delete from SchemaVersion");
    db.run("insert into SchemaVersion (Version) values (?)", {version});
}

} // namespace celvano
