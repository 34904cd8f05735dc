// The master lists without the screen: saving (twice, as typed, over a number another
// computer took), the in-use checks of deleting, the searches, next numbers and look-ups.
#include "common/TestDatabase.h"

#include "foundation/Database.h"
#include "foundation/Ledger.h"
#include "masterdata/MasterData.h"

#include <QtTest>

using namespace celvano;
using namespace celvano::test;

// Lets a MasterList be a column of test data, as addColumn and QFETCH need. The macro has to stand
// outside any namespace, hence the full name.
Q_DECLARE_METATYPE(celvano::MasterList)

namespace {

// The number is left at 0, since save() puts the number it used into the record. The last 0 is the
// balance.
PartyRecord party(const QString &name, const QString &address = "Saddar", int type = RegularParty)
{
    return {0, name, address, "0300-1234567", "35202-1234567-1", type, 0};
}

// The rows of a grid query: each row's number and name.
QStringList gridRows(Database &db, MasterList list, const QString &search = {})
{
    // Runs the SQL and bound values of gridQuery as they are, so the tests see the rows and their
    // order as the query gives them.
    const BoundQuery q = MasterData::gridQuery(list, search);
    QStringList out;
    for (const Row &row : db.rows(q.sql, q.values))
        out << QString("%1:%2").arg(toWhole(row.value(0))).arg(toText(row.value(1)));
    return out;
}

// The table name is joined into the SQL text, so callers pass only fixed names.
int count(Database &db, const QString &table)
{
    return int(toWhole(db.scalar("select count(*) from " + table)));
}

} // namespace

// Qt Test runs each slot once for every row that the slot of the same name ending in _data adds.
// Tests that need a database make their own, which is why they can expect numbering to start at 1.
class tst_masterdata : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void savingTwiceKeepsOneRecord_data();
    void savingTwiceKeepsOneRecord();
    void partyTurnedWalkInOwesNothing_data();
    void partyTurnedWalkInOwesNothing();
    void requiredFields_data();
    void requiredFields();
    void storedAndFoundAsTyped_data();
    void storedAndFoundAsTyped();
    void supplierSearchIgnoresLetterCase();
    void deleteOnlyWhatIsUnused_data();
    void deleteOnlyWhatIsUnused();
    void proposedNumberTakenByAnotherComputer();
    void nextNumbersAndLookups();
    void listTexts_data();
    void listTexts();
};

void tst_masterdata::savingTwiceKeepsOneRecord_data()
{
    QTest::addColumn<MasterList>("list");
    QTest::newRow("customer") << MasterList::Customer;
    QTest::newRow("supplier") << MasterList::Supplier;
}

void tst_masterdata::savingTwiceKeepsOneRecord()
{
    QFETCH(MasterList, list);
    TestDatabase t;
    Database &db = t.db();
    MasterData data(db);
    const QString table = list == MasterList::Customer ? "Customer" : "Supplier";
    const QString id = list == MasterList::Customer ? "CID" : "SID";

    PartyRecord p = party("  Sana Traders ", "Model Town");
    p.number = data.nextNumber(list);
    // save() returns an empty Check when the record was written and a message when it was refused,
    // so the negation reads as "saved".
    QVERIFY(!data.save(list, p, NumberUse::Proposed));
    QCOMPARE(p.number, qint64(1));
    // The second save, without Clear, writes the same record with the new fields.
    p.address = "Hall Road";
    p.type = CounterParty;
    // Held says that number 1 already belongs to this record, so the row is overwritten. As a
    // Proposed number it would count as taken, and a second party would appear under number 2.
    QVERIFY(!data.save(list, p, NumberUse::Held));
    QCOMPARE(p.number, qint64(1));
    QCOMPARE(count(db, table), 1);
    const std::optional<PartyRecord> stored = data.party(list, 1);
    QVERIFY(stored);
    // The name was typed with blanks on both sides and is stored without them.
    QCOMPARE(stored->name, QString("Sana Traders"));
    QCOMPARE(stored->address, QString("Hall Road"));
    QCOMPARE(stored->type, int(CounterParty));
    QCOMPARE(stored->balance, qint64(0));

    // Saving an edited party keeps the balance the ledger wrote.
    db.run("update " + table + " set Balance = 750 where " + id + " = 1");
    // The record p was made with balance 0, while the table now says 750. The save must leave the
    // stored figure alone, or editing an address would wipe out what the party owes.
    QVERIFY(!data.save(list, p, NumberUse::Held));
    QCOMPARE(data.party(list, 1)->balance, qint64(750));
}

void tst_masterdata::partyTurnedWalkInOwesNothing_data()
{
    // The same two rows, customer and supplier, drive this test.
    savingTwiceKeepsOneRecord_data();
}

// Switched to walk-in on the master screen, a party's ledger and balance follow at
// once, as the full repair would leave them.
void tst_masterdata::partyTurnedWalkInOwesNothing()
{
    QFETCH(MasterList, list);
    TestDatabase t;
    Database &db = t.db();
    MasterData data(db);
    const bool customer = list == MasterList::Customer;
    // The two ledgers differ in the party column and in the column for money paid; the order of
    // the columns is the same, so the same values fit both.
    const QString ledger = customer ? "CustAcc (SNO, CID, Dat, AmtDue, AmtRec, RefNo, Loc)"
                                    : "SuppAcc (SNO, SID, Dat, AmtDue, AmtPaid, RefNo, Loc)";
    PartyRecord p = party("Sana Traders");
    // In an empty table this party gets number 1, which the ledger rows below refer to.
    QVERIFY(!data.save(list, p, NumberUse::Proposed));
    db.run("insert into " + ledger + " values (1, 1, '2026-01-05', 1000, 0, 0, 0)");
    db.run("insert into " + ledger + " values (2, 1, '2026-01-06', 500, 200, 7, 1)");
    // The ledger rows were put in directly, so the balances have to be worked out first: 1000 - 0
    // + 500 - 200 = 1300.
    recomputeEverything(db);
    QCOMPARE(data.party(list, 1)->balance, qint64(1300));

    p.type = CounterParty;
    // No repair runs between this save and the next checks, so the save itself has to bring the
    // balance from 1300 to 0.
    QVERIFY(!data.save(list, p, NumberUse::Held));
    QCOMPARE(data.party(list, 1)->balance, qint64(0));
    const QString table = customer ? "CustAcc" : "SuppAcc";
    // The running balances in the ledger rows must be cleared too, not just the total kept with
    // the party.
    QCOMPARE(toNumber(db.scalar("select sum(Balance) from " + table)), 0.0);
    // A full repair straight after the save returns an empty list, so the save left it nothing to
    // report.
    QCOMPARE(recomputeEverything(db), QStringList());
}

void tst_masterdata::requiredFields_data()
{
    QTest::addColumn<MasterList>("list");
    // For a party 0 is the name, 1 the address, 2 the contact and 3 the CNIC; for a model 0 is the
    // name and 1 the company. Company and category have only a name to blank and don't read it.
    QTest::addColumn<int>("blankField"); // which field is blanked (see below)
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    QTest::newRow("company name") << MasterList::Company << 0 << "Enter Company Name please."
                                  << "Company"
                                  << "Text2";
    // A model's missing company is company number 0, not an empty text, yet the message is the one
    // for a missing company name.
    QTest::newRow("model company") << MasterList::Model << 1 << "Enter Company Name please."
                                   << "Company"
                                   << "Combo1";
    QTest::newRow("model name") << MasterList::Model << 0 << "Enter Model Name please."
                                << "Model"
                                << "Text4";
    QTest::newRow("category name") << MasterList::Category << 0 << "Enter Category Name please."
                                   << "Category"
                                   << "Text18";
    QTest::newRow("supplier name") << MasterList::Supplier << 0 << "Enter Name please."
                                   << "Name"
                                   << "Text6";
    QTest::newRow("supplier address") << MasterList::Supplier << 1 << "Enter Address please."
                                      << "Address"
                                      << "Text10";
    QTest::newRow("supplier contact") << MasterList::Supplier << 2 << "Enter Contact please."
                                      << "Contact"
                                      << "Text11";
    QTest::newRow("supplier CNIC") << MasterList::Supplier << 3 << "Enter CNIC please."
                                   << "CNIC"
                                   << "Text12";
    QTest::newRow("customer name, blanks only") << MasterList::Customer << 0 << "Enter Name please."
                                                << "Name"
                                                << "Text8";
    QTest::newRow("customer address") << MasterList::Customer << 1 << "Enter Address please."
                                      << "Address"
                                      << "Text13";
    QTest::newRow("customer contact") << MasterList::Customer << 2 << "Enter Contact please."
                                      << "Contact"
                                      << "Text14";
    QTest::newRow("customer CNIC") << MasterList::Customer << 3 << "Enter CNIC please."
                                   << "CNIC"
                                   << "Text15";
}

void tst_masterdata::requiredFields()
{
    QFETCH(MasterList, list);
    QFETCH(int, blankField);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    TestDatabase t;
    Database &db = t.db();
    // The model without a name needs an existing company, so that the name is the only thing wrong
    // with it.
    db.run("insert into Company (CMP, CName) values (1, 'Nokia')");
    MasterData data(db);
    // Indexed by the value of the enum, so the order must stay that of MasterList: company, model,
    // supplier, customer, category.
    const QString table[] = {"Company", "DevModels", "Supplier", "Customer", "Category"};
    // Counted rather than taken as 0, because Company already holds one row.
    const int before = count(db, table[int(list)]);

    Check refusal;
    switch (list) {
    case MasterList::Company: {
        // Blanks alone count as no name.
        CompanyRecord c{0, "   "};
        refusal = data.save(c, NumberUse::Proposed);
        break;
    }
    case MasterList::Model: {
        // Only one field is wrong at a time: blankField 0 gives an empty name with company 1, and
        // blankField 1 gives the name 3310 with company 0.
        ModelRecord m{0, blankField == 0 ? "" : "3310", blankField == 1 ? 0 : 1, {}};
        refusal = data.save(m, NumberUse::Proposed);
        break;
    }
    case MasterList::Category: {
        CategoryRecord c{0, ""};
        refusal = data.save(c, NumberUse::Proposed);
        break;
    }
    // Suppliers and customers share PartyRecord, so one branch serves both.
    default: {
        PartyRecord p = party("Sana");
        // The order of these pointers gives blankField its meaning for parties; changing it would
        // blank another field than the test row names.
        QString *fields[] = {&p.name, &p.address, &p.contact, &p.cnic};
        *fields[blankField] = "  ";
        refusal = data.save(list, p, NumberUse::Proposed);
        break;
    }
    }
    // This has to come first: the lines below look inside the refusal, which is there only if
    // save() refused.
    QVERIFY(refusal);
    QCOMPARE(refusal->text, text);
    QCOMPARE(refusal->title, title);
    QCOMPARE(refusal->icon, MessageIcon::Warning);
    QCOMPARE(refusal->focus, focus);
    // A refused save must not leave a row behind.
    QCOMPARE(count(db, table[int(list)]), before);
}

void tst_masterdata::storedAndFoundAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("search");
    QTest::newRow("apostrophe") << "O'Neil Phones"
                                << "o'neil";
    // As a wildcard, "50%" would also find the decoy "500 Mobiles".
    QTest::newRow("percent") << "50% Off Mobiles"
                             << "50%";
    // As a wildcard, "d_m" would also match the "dXM" in the decoy "ZedXMobiles".
    QTest::newRow("underscore") << "Zed_Mobiles"
                                << "d_m";
    // If the exclamation mark were swallowed as an escape, the search would be for "wow" and would
    // find the decoy "Wow Mobiles" too.
    QTest::newRow("escape character") << "Wow! Mobiles"
                                      << "wow!";
    QTest::newRow("Urdu") << QString::fromUtf8("موبائل زون لاہور") << QString::fromUtf8("زون");
    // The name is 3003 characters long and the search text is its very end, so a name cut short in
    // storage would not be found.
    QTest::newRow("very long") << QString(3000, QChar('x')) + "END"
                               << "xEND";
}

void tst_masterdata::storedAndFoundAsTyped()
{
    QFETCH(QString, name);
    QFETCH(QString, search);
    TestDatabase t;
    Database &db = t.db();
    MasterData data(db);
    // Decoys that a wildcard reading of % or _ would find.
    for (const QString &other : {"500 Mobiles", "ZedXMobiles", "Wow Mobiles"}) {
        PartyRecord p = party(other);
        QVERIFY(!data.save(MasterList::Supplier, p, NumberUse::Proposed));
    }
    // The name doubles as the address, so both columns are checked for keeping the text unchanged.
    PartyRecord p = party(name, name);
    QVERIFY(!data.save(MasterList::Supplier, p, NumberUse::Proposed));
    QCOMPARE(data.party(MasterList::Supplier, p.number)->name, name);
    QCOMPARE(data.party(MasterList::Supplier, p.number)->address, name);
    // Exactly one row may come back. Its number is taken from p, where save() wrote it after the
    // three decoys had used up the first ones.
    QCOMPARE(gridRows(db, MasterList::Supplier, search),
             QStringList{QString("%1:%2").arg(p.number).arg(name)});

    CompanyRecord c{0, name};
    QVERIFY(!data.save(c, NumberUse::Proposed));
    QCOMPARE(data.companyName(c.number), name);
    // This is the only company stored, so the check shows that the search text finds it; the
    // decoys are suppliers only.
    QCOMPARE(int(data.companies(search).size()), 1);
    CategoryRecord cat{0, name};
    QVERIFY(!data.save(cat, NumberUse::Proposed));
    QCOMPARE(data.categoryName(cat.number), name);
}

void tst_masterdata::supplierSearchIgnoresLetterCase()
{
    TestDatabase t;
    Database &db = t.db();
    MasterData data(db);
    // Saved in this order, the suppliers get numbers 1 to 5, which the expected rows below refer
    // to.
    for (const QString &name :
         {"Samsung Centre", "Hassam Traders", "Nokia House", "ASAM Mobiles", "Sadiq"}) {
        PartyRecord p = party(name);
        QVERIFY(!data.save(MasterList::Supplier, p, NumberUse::Proposed));
    }
    // Only names holding sam, in any letter case, ordered by name.
    QCOMPARE(gridRows(db, MasterList::Supplier, "sam"),
             (QStringList{"4:ASAM Mobiles", "2:Hassam Traders", "1:Samsung Centre"}));
    // Blanks around the search text and its letter case make no difference.
    QCOMPARE(gridRows(db, MasterList::Supplier, "  SAM "),
             gridRows(db, MasterList::Supplier, "sam"));
    // An empty search text lists every supplier.
    QCOMPARE(gridRows(db, MasterList::Supplier).size(), 5);
    // No customer was saved, so supplier names must not show up in the customer grid.
    QVERIFY(gridRows(db, MasterList::Customer, "sam").isEmpty());
}

void tst_masterdata::deleteOnlyWhatIsUnused_data()
{
    QTest::addColumn<MasterList>("list");
    QTest::addColumn<QString>("reference"); // a row that refers to record 1; empty: none
    // Whether the list has a message for a refused deletion. It depends on the list and not on the
    // record, so it is true for the unused category as well.
    QTest::addColumn<bool>("message");
    QTest::newRow("company, unused") << MasterList::Company << "" << false;
    QTest::newRow("company with a model")
        << MasterList::Company << "insert into DevModels (MdID, MdName, Cmp) values (1, 'A5', 1)"
        << false;
    QTest::newRow("company with a device")
        << MasterList::Company << "insert into Devices (RNDT, CMP) values ('X1', 1)" << false;
    QTest::newRow("model with a device")
        << MasterList::Model << "insert into Devices (RNDT, MDID) values ('X1', 1)" << false;
    QTest::newRow("model, unused") << MasterList::Model << "" << false;
    // Each kind of reference to a supplier is tried alone, since any one of them must be enough to
    // block the deletion. The customer rows do the same.
    QTest::newRow("supplier with a purchase")
        << MasterList::Supplier << "insert into PurchM (CRD, SID) values (1, 1)" << false;
    QTest::newRow("supplier with a return")
        << MasterList::Supplier << "insert into PRetM (Crd, SID) values (1, 1)" << false;
    QTest::newRow("supplier with a ledger row")
        << MasterList::Supplier << "insert into SuppAcc (SNO, SID) values (1, 1)" << false;
    QTest::newRow("customer with an invoice")
        << MasterList::Customer << "insert into InvM (InvNo, CID) values (1, 1)" << false;
    QTest::newRow("customer with a return")
        << MasterList::Customer << "insert into InvR (InvNo, CID) values (1, 1)" << false;
    QTest::newRow("customer with a ledger row")
        << MasterList::Customer << "insert into CustAcc (SNO, CID) values (1, 1)" << false;
    QTest::newRow("customer, unused") << MasterList::Customer << "" << false;
    QTest::newRow("category with a device")
        << MasterList::Category << "insert into Devices (RNDT, CTID) values ('X1', 1)" << true;
    QTest::newRow("category, unused") << MasterList::Category << "" << true;
}

void tst_masterdata::deleteOnlyWhatIsUnused()
{
    QFETCH(MasterList, list);
    QFETCH(QString, reference);
    QFETCH(bool, message);
    TestDatabase t;
    Database &db = t.db();
    // Every list but the models gets a record number 1, the one to be deleted. Company 2 is there
    // to own the model.
    for (const char *sql :
         {"insert into Company (CMP, CName) values (1, 'Samsung')",
          "insert into Company (CMP, CName) values (2, 'Nokia')",
          "insert into Category (CTID, CatName) values (1, 'Smart')",
          "insert into Supplier (SID, SName, Balance, Typ) values (1, 'Ali', 0, 0)",
          "insert into Customer (CID, CName, Balance, Typ) values (1, 'Sana', 0, 0)"})
        db.run(sql);
    // Added only when a model is to be deleted, because the "company with a model" row inserts its
    // own model 1. It belongs to company 2, so company 1 stays free of references.
    if (list == MasterList::Model)
        db.run("insert into DevModels (MdID, MdName, Cmp) values (1, 'A5', 2)");
    if (!reference.isEmpty())
        db.run(reference);
    // Both arrays are indexed by the value of MasterList and must follow its order, or the check
    // would count rows in the wrong table.
    const QString table[] = {"Company", "DevModels", "Supplier", "Customer", "Category"};
    const QString key[] = {"CMP", "MdID", "SID", "CID", "CTID"};
    const QString kept =
        "select count(*) from " + table[int(list)] + " where " + key[int(list)] + " = 1";

    MasterData data(db);
    const bool used = !reference.isEmpty();
    QCOMPARE(data.inUse(list, 1), used);
    // remove() makes the in-use check itself and returns true only if it deleted the record, so it
    // must give the opposite answer to inUse().
    QCOMPARE(data.remove(list, 1), !used);
    QCOMPARE(toWhole(db.scalar(kept)), qint64(used ? 1 : 0));
    // Only a category in use says why; the other lists refuse without a word.
    const Check said = MasterData::inUseMessage(list);
    QCOMPARE(bool(said), message);
    if (said) {
        QCOMPARE(said->text, QString("The selected category is in use. Can't delete."));
        QCOMPARE(said->title, QString("Delete"));
        QCOMPARE(said->icon, MessageIcon::Error);
    }
}

void tst_masterdata::proposedNumberTakenByAnotherComputer()
{
    TestDatabase t;
    Database &db = t.db();
    // A second connection to the same database plays the other computer.
    const std::unique_ptr<Database> other = t.openAnother();
    MasterData here(db), there(*other);

    // Both computers clear the customer tab and are offered number 1.
    PartyRecord mine = party("Sana");
    PartyRecord theirs = party("Bilal");
    mine.number = here.nextNumber(MasterList::Customer);
    theirs.number = there.nextNumber(MasterList::Customer);
    // Asking for the next number doesn't reserve it, so both sides are offered the same one.
    QCOMPARE(theirs.number, mine.number);
    QVERIFY(!there.save(MasterList::Customer, theirs, NumberUse::Proposed));
    // The order matters: number 1 has been taken by the save just before, so this one has to move
    // on to 2 and report that through mine.number.
    QVERIFY(!here.save(MasterList::Customer, mine, NumberUse::Proposed));
    // The second new customer takes the next number instead of overwriting the first.
    QCOMPARE(theirs.number, qint64(1));
    QCOMPARE(mine.number, qint64(2));
    QCOMPARE(here.party(MasterList::Customer, 1)->name, QString("Bilal"));
    QCOMPARE(here.party(MasterList::Customer, 2)->name, QString("Sana"));

    // A held number is the record's own: a record deleted meanwhile is written again.
    QVERIFY(there.remove(MasterList::Customer, 2));
    mine.contact = "0321-7654321";
    // With Held, the missing row is put back under number 2 instead of being given a new number or
    // dropped without notice.
    QVERIFY(!here.save(MasterList::Customer, mine, NumberUse::Held));
    QCOMPARE(mine.number, qint64(2));
    QCOMPARE(here.party(MasterList::Customer, 2)->contact, QString("0321-7654321"));
    QCOMPARE(count(db, "Customer"), 2);
}

void tst_masterdata::nextNumbersAndLookups()
{
    TestDatabase t;
    Database &db = t.db();
    MasterData data(db);
    // In an empty table the first number is 1.
    for (MasterList list : {MasterList::Company, MasterList::Model, MasterList::Supplier,
                            MasterList::Customer, MasterList::Category})
        QCOMPARE(data.nextNumber(list), qint64(1));
    db.run("insert into Company (CMP, CName) values (41, 'vivo'), (7, 'Apple'), (10000, 'Zong')");
    db.run("insert into DevModels (MdID, MdName, Cmp) values (3, 'Y20', 41), (9, 'iPhone 12', 7), "
           "(4, 'v23', 41)");
    db.run("insert into Category (CTID, CatName) values (5, 'smart'), (2, 'Feature')");
    // The next number is the highest one plus 1, whatever the order of the rows or the gaps
    // between them: 10000 gives 10001 for companies, and 9 gives 10 for models.
    QCOMPARE(data.nextNumber(MasterList::Company), qint64(10001));
    QCOMPARE(data.nextNumber(MasterList::Model), qint64(10));

    // A model saved with a company numbered above 9999 keeps that company.
    ModelRecord m{0, "Z1", 10000, {}};
    QVERIFY(!data.save(m, NumberUse::Proposed));
    QCOMPARE(m.number, qint64(10));
    QCOMPARE(toWhole(db.scalar("select Cmp from DevModels where MdID = 10")), qint64(10000));

    QCOMPARE(data.companyName(41), QString("vivo"));
    // An unknown number gives an empty name rather than an error.
    QCOMPARE(data.companyName(99), QString());
    QCOMPARE(data.modelName(9), QString("iPhone 12"));
    QCOMPARE(data.categoryName(2), QString("Feature"));
    QStringList names;
    for (const CompanyRecord &c : data.companies())
        names << c.name;
    // Sorted by name regardless of letter case. By character code, "Zong" would come before
    // "vivo".
    QCOMPARE(names, (QStringList{"Apple", "vivo", "Zong"}));
    // Only the two models of company 41 come back, again sorted without regard to case, so v23 is
    // before Y20. Each also carries the name of its company.
    const std::vector<ModelRecord> models = data.models(41);
    QCOMPARE(int(models.size()), 2);
    QCOMPARE(models[0].name, QString("v23"));
    QCOMPARE(models[1].name, QString("Y20"));
    QCOMPARE(models[1].companyName, QString("vivo"));
    QCOMPARE(data.categories().front().name, QString("Feature"));
    // The grids follow the same order by name; by number, model 3 would come first.
    QCOMPARE(gridRows(db, MasterList::Model),
             (QStringList{"9:iPhone 12", "4:v23", "3:Y20", "10:Z1"}));
    QCOMPARE(gridRows(db, MasterList::Company), (QStringList{"7:Apple", "41:vivo", "10000:Zong"}));
}

void tst_masterdata::listTexts_data()
{
    QTest::addColumn<QString>("text");
    // Both functions read every text, so a company line needs an expected type as well: "12
    // Samsung" gives company 12 and CounterParty.
    QTest::addColumn<qint64>("company");
    QTest::addColumn<int>("type");
    QTest::newRow("two-digit company") << "12     Samsung" << qint64(12) << int(CounterParty);
    QTest::newRow("five-digit company") << "10000     Zong" << qint64(10000) << int(CounterParty);
    QTest::newRow("regular") << "0        Regular" << qint64(0) << int(RegularParty);
    QTest::newRow("counter") << "1        Counter" << qint64(1) << int(CounterParty);
    // With nothing chosen, the results are company 0 and a regular party.
    QTest::newRow("empty") << "" << qint64(0) << int(RegularParty);
}

void tst_masterdata::listTexts()
{
    QFETCH(QString, text);
    QFETCH(qint64, company);
    QFETCH(int, type);
    QCOMPARE(companyNumberOf(text), company);
    QCOMPARE(partyTypeOf(text), type);
    // Each item starts with the number of its type, which is how partyTypeOf can turn the chosen
    // line back into 0 or 1.
    QCOMPARE(partyTypeItems(), (QStringList{"0        Regular", "1        Counter"}));
}

// These tests open no window, so the main function made here starts only a core application and
// needs no display.
QTEST_GUILESS_MAIN(tst_masterdata)
#include "tst_masterdata.moc"
