// The shared look-ups, number routines and the lenient reading of typed numbers.
#include "common/TestDatabase.h"
#include "foundation/Routines.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

class tst_routines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nextNumbers();
    void lookUps();
    void boundValuesMatchAsTyped_data();
    void boundValuesMatchAsTyped();
    void readRow();
    void sums();
    void newItemCode();
    void digitsOnly_data();
    void digitsOnly();
    void readNumber_data();
    void readNumber();
    void renameFiles();
};

void tst_routines::nextNumbers()
{
    TestDatabase t;
    Database &db = t.db();
    // An empty table starts at 1.
    QCOMPARE(NextNo(db, "Company", "CMP"), 1);
    // The numbers go in out of order on purpose. The answer must be the highest plus one, 41 + 1 =
    // 42, not the last inserted plus one (13) or the row count plus one (5).
    for (int id : {7, 41, 3, 12})
        db.run("insert into Company (CMP, CName) values (?, 'x')", {id});
    QCOMPARE(NextNo(db, "Company", "CMP"), 42);
    db.run("insert into CustAcc (SNO, CID, Dat, AmtDue, AmtRec) values (4, 1, '2026-01-01', 0, 0)");
    db.run("insert into CustAcc (SNO, CID, Dat, AmtDue, AmtRec) values (9, 2, '2026-01-01', 0, 0)");
    // The filter applies before the highest is taken: customer 1 has 4, so 5 comes next although
    // customer 2 already has a 9. Customer 3 has no rows and starts at 1.
    QCOMPARE(NextNoWhere(db, "CustAcc", "SNO", "CID = ?", {1}), 5);
    QCOMPARE(NextNoWhere(db, "CustAcc", "SNO", "CID = ?", {3}), 1);
    // Of 7, 41, 3 and 12, three are above 5.
    QCOMPARE(CountWhere(db, "Company", "CMP > ?", {5}), 3);
}

void tst_routines::lookUps()
{
    TestDatabase t;
    Database &db = t.db();
    // A null address in a row that exists, to be told apart from a row that does not exist.
    db.run("insert into Customer (CID, CName, Address) values (1, 'Ali', null)");
    db.run("insert into Customer (CID, CName, Address) values (2, 'Bilal', 'Lahore')");

    // No matching row gives a whole number 0, not a null. A caller that reads the result as text
    // therefore gets "0", while a null field in a found row stays null.
    const QVariant none = GetValue(db, "Customer", "CName", "CID = ?", {99});
    QCOMPARE(none.typeId(), QMetaType::Int);
    QCOMPARE(none.toInt(), 0);
    QVERIFY(GetValue(db, "Customer", "Address", "CID = ?", {1}).isNull());
    QCOMPARE(GetValue(db, "Customer", "CName", "CID = ?", {2}).toString(), QString("Bilal"));
    // A statement that cannot run gives an empty value instead of failing.
    const QVariant broken = GetValue(db, "NoSuchTable", "x", "1 = 1");
    QCOMPARE(broken.toString(), QString());
    QVERIFY(!broken.isNull() || broken.toString().isEmpty());
    // The filter comes before the column to sort by. Both customers pass CID > 0 and the one with
    // the highest CID, Bilal, is returned; with nothing found the result is 0, as for GetValue.
    QCOMPARE(GetLastValue(db, "Customer", "CName", "CID > ?", "CID", {0}).toString(),
             QString("Bilal"));
    QCOMPARE(GetLastValue(db, "Customer", "CName", "CID > ?", "CID", {5}).toInt(), 0);
    // Unlike GetValue, a count that cannot run throws, so a failure is not mistaken for "no rows".
    QVERIFY_THROWS_EXCEPTION(DbError, CountWhere(db, "NoSuchTable", "1 = 1"));
}

// Names with characters that mean something in SQL or in a like pattern, plus a script other than
// Latin and a very long value.
void tst_routines::boundValuesMatchAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("apostrophe") << "D'Souza Mobiles";
    QTest::newRow("percent") << "100% Original";
    QTest::newRow("urdu") << QString::fromUtf8("علی موبائل");
    QTest::newRow("injection") << "x' or '1'='1";
    QTest::newRow("long") << QString(600, QChar('M'));
}

// The plain supplier is there to be wrongly matched. If the name were pasted into the statement,
// the "injection" row would make the condition true for both suppliers and the count would be 2.
// In the like search the apostrophe row looks for "%'SOU%", cut from its second to fifth letters;
// in the percent row the sign inside "00% " acts as a wildcard and still matches.
void tst_routines::boundValuesMatchAsTyped()
{
    QFETCH(QString, name);
    TestDatabase t;
    Database &db = t.db();
    db.run("insert into Supplier (SID, SName) values (1, 'Plain Traders')");
    db.run("insert into Supplier (SID, SName) values (2, ?)", {name});
    QCOMPARE(CountWhere(db, "Supplier", "SName = ?", {name}), 1);
    QCOMPARE(GetValue(db, "Supplier", "SID", "SName = ?", {name}).toInt(), 2);
    QCOMPARE(GetValue(db, "Supplier", "SName", "SID = ?", {2}).toString(), name);
    // A like search finds the name by a part of it, whatever its letters' case.
    QCOMPARE(CountWhere(db, "Supplier", Dialect::likeNoCase("SName"),
                        {"%" + name.mid(1, 4).toUpper() + "%"}),
             1);
}

void tst_routines::readRow()
{
    TestDatabase t;
    Database &db = t.db();
    // The table is empty, yet the result can be indexed and reads as empty text, so callers need
    // no check for a missing row.
    RowValues values = ReadRow(db, "select CID, CName from Customer", 2);
    QCOMPARE(values[0].toString(), QString());
    db.run("insert into Customer (CID, CName, Contact) values (4, 'Sana', '0300')");
    // Selects three columns but asks for two, so Contact is left out even though it holds '0300'.
    values = ReadRow(db, "select CID, CName, Contact from Customer where CID = ?", 2, {4});
    QCOMPARE(values[0].toInt(), 4);
    QCOMPARE(values[1].toString(), QString("Sana"));
    QCOMPARE(values[2].toString(), QString()); // beyond the count
}

// Both routines add up the first column of whatever query they are given: one returns text with
// two decimals, the other a float. No rows sum to zero, and a null amount adds nothing: 10 + null
// + 2.5 = 12.50.
void tst_routines::sums()
{
    TestDatabase t;
    Database &db = t.db();
    const QString query = "select Amount from Expenses order by SNO";
    QCOMPARE(SumColumnText(db, query), QString("0.00"));
    QCOMPARE(SumColumn(db, query), 0.0f);
    db.run("insert into Expenses (SNO, Amount) values (1, 10)");
    QCOMPARE(SumColumnText(db, query), QString("10.00"));
    db.run("insert into Expenses (SNO, Amount) values (2, null)");
    db.run("insert into Expenses (SNO, Amount) values (3, 2.5)");
    QCOMPARE(SumColumnText(db, query), QString("12.50"));
    QCOMPARE(SumColumn(db, query), 12.5f);
}

void tst_routines::newItemCode()
{
    TestDatabase t;
    Database &db = t.db();
    // One capital letter, then nineteen capitals or digits, twenty characters in all. A code that
    // began with a digit would fail.
    const QRegularExpression shape("^[A-Z][A-Z0-9]{19}$");
    // Codes are drawn, so a single good one says little; fifty make a wrong first character or
    // length likely to show.
    for (int i = 0; i < 50; ++i)
        QVERIFY(shape.match(NewItemCode(db, 20, "Devices")).hasMatch());
    // With every one-letter code but Q taken (some in the second table), Q is the
    // only code left to draw.
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (c == 'Q')
            continue;
        // A to L go into Devices, and M to Z without Q into TempPurch. A check that looked in just
        // one of the two tables would still find about half the letters free.
        const QString table = c < 'M' ? "Devices" : "TempPurch";
        db.run("insert into " + table + " (RNDT) values (?)", {QString(QChar(c))});
    }
    // A draw that ignored the taken codes would hit Q about once in 26 tries, so five in a row
    // leave little room for luck.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(NewItemCode(db, 1, "Devices", "TempPurch"), QString("Q"));
}

// The result is the key itself when it may pass and 0 when it is to be dropped. Backspace (8) and
// Enter (13) pass along with the digits 48 to 57, so a number can be corrected and confirmed;
// point and minus are dropped, which keeps such a box to whole, unsigned numbers.
void tst_routines::digitsOnly_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("digit 0") << 48 << 48;
    QTest::newRow("digit 9") << 57 << 57;
    QTest::newRow("backspace") << 8 << 8;
    QTest::newRow("enter") << 13 << 13;
    QTest::newRow("point") << int('.') << 0;
    QTest::newRow("minus") << int('-') << 0;
    QTest::newRow("letter") << int('a') << 0;
    QTest::newRow("blank") << 32 << 0;
}

void tst_routines::digitsOnly()
{
    QFETCH(int, key);
    QFETCH(int, result);
    QCOMPARE(DigitsOnly(key), result);
}

// Blanks are skipped wherever they stand, so " 1 20 " reads as 120. Reading ends at the first
// character that cannot continue the number, and what came before it counts: "12.5.3" gives 12.5.
// With nothing read yet the result is 0, which is why "-5" gives 0 and not 5 or -5.
void tst_routines::readNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::newRow("plain") << "120" << 120.0;
    QTest::newRow("blanks skipped") << " 1 20 " << 120.0;
    QTest::newRow("decimal") << "12.5" << 12.5;
    QTest::newRow("second point ends") << "12.5.3" << 12.5;
    QTest::newRow("trailing text") << "45kg" << 45.0;
    QTest::newRow("letters first") << "abc12" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("minus") << "-5" << 0.0;
}

void tst_routines::readNumber()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    // The namespace is needed: inside the class the plain name finds the test method, which takes
    // no arguments and hides the routine.
    QCOMPARE(celvano::readNumber(text), number);
}

void tst_routines::renameFiles()
{
    QTemporaryDir dir;
    for (const char *name : {"CelvanoMono.jpg", "LogoTemp.jpg", "keep.txt"}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each file holds its own old name, so its content later tells which file ended up under
        // which name.
        file.write(name);
    }
    // LogoTemp.jpg becomes CelvanoMono.jpg, a name already in use. The renamed file must replace
    // the old one, and keep.txt, which lacks the search text, stays as it is.
    RenameFiles(dir.path(), "LogoTemp", "CelvanoMono");
    QDir folder(dir.path());
    QCOMPARE(folder.entryList(QDir::Files, QDir::Name),
             QStringList({"CelvanoMono.jpg", "keep.txt"}));
    QFile renamed(dir.filePath("CelvanoMono.jpg"));
    QVERIFY(renamed.open(QIODevice::ReadOnly));
    // The content proves that the old CelvanoMono.jpg was replaced and that the rename did not
    // simply drop LogoTemp.jpg.
    QCOMPARE(renamed.readAll(), QByteArray("LogoTemp.jpg"));
    RenameFiles(dir.filePath("missing-folder"), "a", "b"); // skipped without harm
}

QTEST_GUILESS_MAIN(tst_routines)
#include "tst_routines.moc"
