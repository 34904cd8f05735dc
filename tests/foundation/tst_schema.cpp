// The database a new shop starts with: every table, view and settings row.
#include "auth/Users.h"
#include "common/TestDatabase.h"
#include "foundation/Amounts.h"
#include "foundation/Database.h"
#include "foundation/NewDatabase.h"
#include "foundation/Passwords.h"
#include "foundation/Schema.h"

#include <QSqlField>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {
// The condition 1 = 0 returns no rows, but the result still describes its columns, so this works
// on empty tables and on views alike. Names are put in lower case because PostgreSQL folds
// unquoted names that way, and one expected list then serves whichever engine runs.
QStringList fieldNames(Database &db, const QString &relation)
{
    QSqlQuery query = db.exec("select * from " + relation + " where 1 = 0");
    QStringList names;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toLower();
    return names;
}
// Turns a blank-separated list into the same form as fieldNames gives, so the two can be compared
// directly.
QStringList lower(const QString &spaced)
{
    return spaced.toLower().split(' ', Qt::SkipEmptyParts);
}
} // namespace

class tst_schema : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tables_data();
    void tables();
    void views_data();
    void views();
    void settingsRows();
    void viewsComputeStockAndDetails();
    void initRefusesExisting();
    void moneyColumnsHoldTheLargestAmount();
    void sequencesNumberNewRows();
    void firstUserHasEveryRight();
};

// The name of each row is the table's name: tables() reads it back from the data tag, so it must
// match the schema. A column added to or removed from a table has to be changed here too, since
// the whole list is compared.
void tst_schema::tables_data()
{
    QTest::addColumn<QString>("columns");
    QTest::newRow("Company") << "CMP CName";
    QTest::newRow("DevModels") << "MdID MdName Cmp";
    QTest::newRow("Category") << "CTID CatName";
    QTest::newRow("Customer") << "CID CName Address Contact CNIC Balance Typ";
    QTest::newRow("Supplier") << "SID SName Address Contact CNIC Balance Typ";
    QTest::newRow("Devices") << "RNDT PName CMP MDID CTID IME1 IME2 IME3 IME4 Cost Sale ITM Qty";
    QTest::newRow("PurchM") << "CRD Dat STime SID SName Address CNIC Contact USRID";
    QTest::newRow("PRetM") << "Crd Dat STime SID SName Address CNIC Contact USRID";
    QTest::newRow("InvM")
        << "InvNo Dat STime CID CName Address CNIC Contact USRID PrevBal BillTot Rec";
    QTest::newRow("InvR") << "InvNo Dat STime CID CName Address CNIC Contact USRID";
    QTest::newRow("Purchase") << "CRD SNO RNDT Cost Sale Qty Net ITM MoveNo";
    QTest::newRow("PReturn") << "Crd SNO RNDT Cost Sale Qty Net MoveNo";
    QTest::newRow("Invoice") << "InvNo SNO RNDT Cost Sale Qty Net Profit MoveNo";
    QTest::newRow("InvoiceR") << "InvNo SNO RNDT Cost Sale Qty Net Profit MoveNo";
    QTest::newRow("CustAcc")
        << "SNO CID Dat Details BillTot AmtDue AmtRec Balance RefNo Loc USRID EntryID Ver";
    QTest::newRow("SuppAcc")
        << "SNO SID Dat Details BillTot AmtDue AmtPaid Balance RefNo Loc USRID EntryID Ver";
    QTest::newRow("Bank") << "BID Name AccNo AcTitle PhNo";
    QTest::newRow("BStat") << "Nbr BID Dat Detail Deposite Withdrawal Bal Ver";
    QTest::newRow("ExpHead") << "EHead HName";
    QTest::newRow("Expenses") << "SNO Dat EHead HName Details Amount Ver";
    QTest::newRow("USR") << "UsrID Login PW";
    QTest::newRow("UsrRight") << "UsrID Sect Edt Dlt Rpt SV";
    QTest::newRow("Info") << "Nbr Vallu Vallu2 FileLength Picture";
    QTest::newRow("DefaultPrinter") << "SNO PrinterName Def CompN EscPos PaperMM Drawer NetAddress";
    QTest::newRow("DrawerOpenings") << "OpenedAt USRID CompN Reason InvNo";
    // The four scratch tables share these columns, and TempPurch alone has CatName on top. CompN
    // keeps the lines of one counter apart from another's.
    const QString scratch =
        "SNO RNDT PName CMP CName MDID MDName Qty Cost Sale IME1 IME2 IME3 IME4 Net ITM CompN";
    QTest::newRow("TempPurch") << scratch + " CatName";
    QTest::newRow("TempPR") << scratch;
    QTest::newRow("TempInv") << scratch;
    QTest::newRow("TempSR") << scratch;
    QTest::newRow("KKQty") << "RNDT PName NetQty";
}

void tst_schema::tables()
{
    QFETCH(QString, columns);
    TestDatabase t;
    const QString table = QString::fromLatin1(QTest::currentDataTag());
    // Checked first so that a missing table fails with its name and not with an error from the
    // query below.
    QVERIFY2(t.db().tableExists(table), qPrintable(table));
    QStringList actual = fieldNames(t.db(), table);
    QStringList expected = lower(columns);
    // Both lists are sorted: for tables the set of columns matters and their order does not.
    actual.sort();
    expected.sort();
    QCOMPARE(actual, expected);
}

void tst_schema::views_data()
{
    // Views are read by position where the order is stated, so order counts here.
    QTest::addColumn<QString>("columns");
    QTest::newRow("QtyNet") << "RNDT NetQty";
    QTest::newRow("QDevDetail")
        << "RNDT PName CMP CName MDID MdName IME1 IME2 IME3 IME4 Qty Cost Sale ITM CTID";
    QTest::newRow("QStockIn")
        << "CRD SNO Dat STime SID SName Address CNIC Contact RNDT Qty Cost Sale Net ITM "
           "PName CMP MDID IME1 IME2 IME3 IME4 CmpName MdName";
    QTest::newRow("QStockCard") << "Crd SNO PName CmpName MdName IME1 IME2 Qty Cost Net";
    QTest::newRow("QStockRet")
        << "Crd SNO Dat STime SID SName Address CNIC Contact RNDT Qty Cost Sale Net ITM "
           "PName CMP MDID IME1 IME2 IME3 IME4 CmpName MdName";
    // The sale and return views must have the same columns in the same order.
    const QString invoice =
        "InvNo SNO Dat STime CID CName Address CNIC Contact RNDT Qty Cost Sale Net Profit "
        "PName CMP MDID IME1 IME2 IME3 IME4 ITM CmpName MdName";
    QTest::newRow("QInvoice") << invoice;
    QTest::newRow("QInvoiceR") << invoice;
    QTest::newRow("QStockTotal")
        << "CName MdName PName Qty Cost Sale CostTotal SaleTotal IME1 IME2";
    QTest::newRow("QCustAccBal") << "CID Bal";
    QTest::newRow("QSuppAccBal") << "SID Bal";
    QTest::newRow("QCatComp") << "CTID CMP CName";
}

void tst_schema::views()
{
    QFETCH(QString, columns);
    TestDatabase t;
    // Compared without sorting, unlike the tables. Moving a column in a view fails here even when
    // none is added or lost.
    QCOMPARE(fieldNames(t.db(), QString::fromLatin1(QTest::currentDataTag())), lower(columns));
}

void tst_schema::settingsRows()
{
    TestDatabase t;
    const Rows rows = t.db().rows("select Nbr, Vallu, Vallu2 from Info order by Nbr");
    QStringList numbers;
    for (const Row &row : rows)
        numbers << row.value(0).toString();
    // The numbers have gaps: 7 and 13 to 17 have no row. These are thirteen rows, the count that
    // initRefusesExisting expects as well.
    QCOMPARE(numbers.join(','), QString("1,2,3,4,5,6,8,9,10,11,12,18,19"));
    auto vallu2 = [&](int nbr) {
        return t.db().scalar("select Vallu2 from Info where Nbr = ?", {nbr});
    };
    // The heading flags in rows 1 to 6 start switched on, while the print options in rows 11 and
    // 12 start switched off. They are stored as text, hence the comparison with strings.
    for (int flag = 1; flag <= 6; ++flag)
        QCOMPARE(vallu2(flag).toString(), QString("1"));
    QCOMPARE(vallu2(11).toString(), QString("0"));
    QCOMPARE(vallu2(12).toString(), QString("0"));
    QCOMPARE(t.db().scalar("select Vallu from Info where Nbr = 19").toString(),
             QString("Invoice End Note"));
}

void tst_schema::viewsComputeStockAndDetails()
{
    TestDatabase t;
    Database &db = t.db();
    db.run("insert into Company (CMP, CName) values (3, 'Nokia')");
    db.run("insert into DevModels (MdID, MdName, Cmp) values (7, '3310', 3)");
    db.run("insert into Devices (RNDT, PName, CMP, MDID, CTID, IME1, Cost, Sale, ITM, Qty) "
           "values ('A1', 'Mobile Device', 3, 7, 1, '356938035643809', 100, 120, 0, 1)");
    // The device row says 10 and is not updated by the movements below. A net quantity of 6 can
    // therefore come only from the movement tables.
    db.run("insert into Devices (RNDT, PName, CMP, MDID, CTID, Cost, Sale, ITM, Qty) "
           "values ('B2', 'Charger', 3, 7, 2, 5, 8, 1, 10)");
    db.run("insert into Purchase (CRD, SNO, RNDT, Cost, Sale, Qty, Net, ITM) values (1, 1, 'A1', "
           "100, 120, 1, 100, 0)");
    db.run("insert into Purchase (CRD, SNO, RNDT, Cost, Sale, Qty, Net, ITM) values (1, 2, 'B2', "
           "5, 8, 10, 50, 1)");
    // Three sold, which lowers the stock; the InvoiceR row that follows brings one back, and the
    // PReturn row sends two back to the supplier.
    db.run("insert into Invoice (InvNo, SNO, RNDT, Cost, Sale, Qty, Net, Profit) values (1, 1, "
           "'B2', 5, 8, 3, 24, 9)");
    db.run("insert into InvoiceR (InvNo, SNO, RNDT, Cost, Sale, Qty, Net, Profit) values (1, 1, "
           "'B2', 5, 8, 1, 8, 3)");
    db.run("insert into PReturn (Crd, SNO, RNDT, Cost, Sale, Qty, Net) values (1, 1, 'B2', 8, 5, "
           "2, 10)");

    // Bought once and not moved since: 1.
    QCOMPARE(toNumber(db.scalar("select NetQty from QtyNet where RNDT = 'A1'")), 1.0);
    QCOMPARE(toNumber(db.scalar("select NetQty from QtyNet where RNDT = 'B2'")),
             6.0); // 10 - 2 - 3 + 1

    // Reads the view by position, using the order stated in views_data: column 3 is CName, 5 is
    // MdName and 10 is Qty. The names come from the Company and DevModels rows, so this also shows
    // that the view joins them to the device.
    const Rows detail = db.rows("select * from QDevDetail where IME1 = ?", {"356938035643809"});
    QCOMPARE(int(detail.size()), 1);
    QCOMPARE(detail[0].value(3).toString(), QString("Nokia"));
    QCOMPARE(detail[0].value(5).toString(), QString("3310"));
    QCOMPARE(toNumber(detail[0].value(10)), 1.0); // the eleventh column: quantity in hand
}

// Every amount, balance and quantity column keeps the largest amount the books take to
// the unit (a single-precision column would round it), on both engines.
void tst_schema::moneyColumnsHoldTheLargestAmount()
{
    TestDatabase t;
    Database &db = t.db();
    // Taken as a whole number so that "to the unit" can be tested: a double holds whole numbers of
    // this kind exactly up to 2^53.
    const qint64 largest = qint64(MaxAmount);
    int checked = 0;
    // Goes through the schema's own table list, so a new table or amount column is tested without
    // a change here.
    for (const TableDef &table : schemaTables()) {
        QStringList keys;
        QVariantList keyValues;
        // Gathers the number and code columns, which get a value so that the row can be inserted;
        // the rest are left to their defaults. The value 7 does not repeat a key in Info, whose
        // starting rows skip that number.
        for (const ColumnDef &column : table.columns) {
            if (column.type != ColType::Whole && column.type != ColType::Small &&
                column.type != ColType::Code)
                continue;
            keys << column.name;
            keyValues << (column.type == ColType::Code ? QVariant("K1") : QVariant(7));
        }
        // Builds one question mark for each gathered column, so two columns give "values (?, ?)".
        // The names come from the schema and the values are bound.
        db.run(QString("insert into %1 (%2) values (%3)")
                   .arg(table.name, keys.join(", "), QStringList(keys.size(), "?").join(", ")),
               keyValues);
        for (const ColumnDef &column : table.columns) {
            if (column.type != ColType::Amount && column.type != ColType::Number)
                continue;
            // Testing the neighbour matters: a column that rounds may return the largest amount
            // correctly by luck but turn largest - 1 into something else. The negative value
            // covers balances on the other side.
            for (const qint64 value : {largest, -largest, largest - 1}) {
                // Has no where clause, so every row gets the value, including rows a new database
                // already had. It then does not matter which row the select below reads.
                db.run(QString("update %1 set %2 = ?").arg(table.name, column.name), {value});
                const QVariant back =
                    db.scalar(QString("select %2 from %1").arg(table.name, column.name));
                // Compares with == on purpose. QCOMPARE treats doubles as equal when they differ
                // very slightly, which could hide a small rounding.
                QVERIFY2(toNumber(back) == double(value),
                         qPrintable(QString("%1.%2 read %3 for %4")
                                        .arg(table.name, column.name)
                                        .arg(toNumber(back), 0, 'f', 2)
                                        .arg(value)));
            }
            ++checked;
        }
    }
    // Guards the loops: if the column types were renamed or the filters stopped matching, hardly
    // any column would be tested and the test would still pass without this floor.
    QVERIFY(checked >= 40);
    // Asks the PostgreSQL catalogue directly for single-precision columns, limited to the current
    // schema so that tables elsewhere do not count. This also covers a column whose type the loops
    // above pass over.
    if (TestDatabase::onPostgres())
        QCOMPARE(db.scalar("select count(*) from information_schema.columns where table_schema ="
                           " current_schema() and data_type = 'real'")
                     .toInt(),
                 0);
}

// A row inserted without its sequence number takes the next; one given a number keeps it.
void tst_schema::sequencesNumberNewRows()
{
    TestDatabase t;
    Database &db = t.db();
    // These three rows take MoveNo 1, 2 and 3.
    for (int n = 1; n <= 3; ++n)
        db.run("insert into Invoice (InvNo, SNO, RNDT, Qty) values (?, 1, 'A', 1)", {n});
    db.run("insert into Purchase (CRD, SNO, RNDT, Qty) values (1, 1, 'A', 1)");
    // Supplies its own number, far ahead of the sequence. The insert after it still gets 5, so a
    // given number does not move the sequence forward by itself.
    db.run("insert into PReturn (Crd, SNO, RNDT, Qty, MoveNo) values (1, 1, 'A', 1, 100)");
    db.run("insert into InvoiceR (InvNo, SNO, RNDT, Qty) values (1, 1, 'A', 1)");
    QCOMPARE(toWhole(db.scalar("select MoveNo from Invoice where InvNo = 1")), 1);
    QCOMPARE(toWhole(db.scalar("select MoveNo from Invoice where InvNo = 3")), 3);
    // Purchase carries on from the three invoices, which shows that the movement tables draw from
    // one shared sequence: a MoveNo orders movements across all of them.
    QCOMPARE(toWhole(db.scalar("select MoveNo from Purchase")), 4);
    QCOMPARE(toWhole(db.scalar("select MoveNo from PReturn")), 100);
    QCOMPARE(toWhole(db.scalar("select MoveNo from InvoiceR")), 5);
    // Moves the sequence past the highest number in use, here 100, so the next insert gets 101.
    // Without this step the sequence would go on from 6 and in time reach numbers already given by
    // hand.
    advanceSequences(db);
    db.run("insert into Invoice (InvNo, SNO, RNDT, Qty) values (9, 1, 'A', 1)");
    QCOMPARE(toWhole(db.scalar("select MoveNo from Invoice where InvNo = 9")), 101);

    db.run("insert into CustAcc (SNO, CID) values (1, 1)");
    db.run("insert into SuppAcc (SNO, SID) values (1, 1)");
    QCOMPARE(toWhole(db.scalar("select EntryID from CustAcc")), 1);
    // The two account tables share a second sequence, separate from MoveNo: CustAcc took 1, so
    // SuppAcc gets 2.
    QCOMPARE(toWhole(db.scalar("select EntryID from SuppAcc")), 2);
    // The version of a new entry starts at 0 without being named in the insert.
    QCOMPARE(toWhole(db.scalar("select Ver from SuppAcc")), 0);
}

void tst_schema::initRefusesExisting()
{
    TempPath path;
    ConnectionSpec spec;
    spec.path = path.path();
    createDatabase(spec);
    QFile file(spec.path);
    // Measured before the refused call, so that a refusal which had already written to the file
    // would show.
    const qint64 sizeBefore = file.size();
    QVERIFY_THROWS_EXCEPTION(DbError, createDatabase(spec));
    QCOMPARE(file.size(), sizeBefore);
    // and the database is still sound
    auto db = Database::open(spec);
    // Thirteen settings rows, as in a new database: the refused call neither emptied the table nor
    // filled it twice.
    QCOMPARE(db->scalar("select count(*) from Info").toInt(), 13);
}

// Creates the database together with its first user, then checks what was stored and not just that
// a sign-in would work.
void tst_schema::firstUserHasEveryRight()
{
    TempPath path;
    ConnectionSpec spec;
    spec.path = path.path();
    auto db = createDatabaseWithOwner(spec, "owner", "s3cret pass");
    const Rows users = db->rows("select UsrID, Login, PW from USR");
    QCOMPARE(int(users.size()), 1);
    QCOMPARE(users[0].value(1).toString(), QString("owner"));
    const QString stored = users[0].value(2).toString();
    // The password must not be readable in the USR table. What is stored can be checked against a
    // typed password, and letter case counts in that check.
    QVERIFY(!stored.contains("s3cret"));
    QVERIFY(verifyPassword(stored, "s3cret pass"));
    QVERIFY(!verifyPassword(stored, "S3CRET PASS"));
    // A row counts only when all four rights are set, so a single missing right in any of the
    // seven sections brings the count below 7.
    QCOMPARE(db->scalar("select count(*) from UsrRight where UsrID = ? and SV = 1 and Edt = 1 and "
                        "Dlt = 1 and Rpt = 1",
                        {users[0].value(0)})
                 .toInt(),
             7);
}

QTEST_GUILESS_MAIN(tst_schema)
#include "tst_schema.moc"
