// Dated copies: one a day, old ones removed, a failed copy keeps the older ones.
#include "common/TestDatabase.h"
#include "maintenance/Backup.h"
#include "maintenance/DataCopies.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {
// Hidden files are listed too, so a working file left behind under a dotted name would make the
// comparisons fail. Sorting by name keeps the result steady.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The company names a copy holds, read back from the copy itself.
QString companiesIn(const QString &copy)
{
    // The copy is restored into an empty database and read there, which proves that it can be
    // restored and not merely that a file exists. `target` is declared before `db`, so the
    // connection closes before the target goes.
    EmptyTarget target;
    restoreDatabase(target.spec(), copy, false);
    auto db = Database::open(target.spec());
    QStringList names;
    for (const Row &row : db->rows("select CName from Company order by CMP"))
        names << row.value(0).toString();
    return names.join(',');
}
} // namespace

// The removal test works on empty files with dated names. The other tests make real copies from a
// TestDatabase and read back what the copy or the setting holds. Each test has its own temporary
// folder, so no copy carries over.
class tst_datacopies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oldCopiesGo_data();
    void oldCopiesGo();
    void secondCopyOfADayReplacesTheFirst();
    void failedCopyKeepsTheOlderOnes();
    void copyFolderSetting();
};

void tst_datacopies::oldCopiesGo_data()
{
    QTest::addColumn<int>("daysBack");
    QTest::addColumn<bool>("removed");
    // Opened on 10 June: 4 to 10 June stay, 3 June back to 11 April go, older stay.
    for (int days : {0, 1, 6})
        QTest::addRow("%d days old stays", days) << days << false;
    // Both ends of the range are tried: 7 days back is 3 June, the newest copy to go, and 60 days
    // back is 11 April, the oldest.
    for (int days : {7, 30, 60})
        QTest::addRow("%d days old goes", days) << days << true;
    // 61 days back is 10 April, one day past the range, so the file stays although it is older
    // than those removed.
    QTest::addRow("61 days old is not looked at") << 61 << false;
}

void tst_datacopies::oldCopiesGo()
{
    QFETCH(int, daysBack);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QDate today(2024, 6, 10);
    const QString name = datedCopyName(today.addDays(-daysBack), Engine::Sqlite);
    // An empty file will do. It is written now, so its file time is recent even in the rows where
    // it must go: the age has to come from the name.
    QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    // A file without a dated name must survive in every row.
    QFile(dir.filePath("notes.txt")).open(QIODevice::WriteOnly);
    removeOldCopies(dir.path(), today, Engine::Sqlite);
    QCOMPARE(QFileInfo::exists(dir.filePath(name)), !removed);
    QVERIFY(QFileInfo::exists(dir.filePath("notes.txt")));
    // Fixes the form of the name: day, short English month, four-digit year. Copies already in a
    // folder are found by this name, so another form would leave them behind.
    QCOMPARE(datedCopyName(QDate(2024, 4, 11), Engine::Sqlite), QString("11-Apr-2024.db"));
}

void tst_datacopies::secondCopyOfADayReplacesTheFirst()
{
    TestDatabase t;
    QTemporaryDir dir;
    // Neither "copies" nor "shop" exists yet, so both levels have to be made.
    const QString folder = dir.filePath("copies/shop"); // made when missing
    const QDate day(2024, 6, 10);
    t.db().run("insert into Company (CMP, CName) values (1, 'Morning')");
    const QString first = makeDatedCopy(t.spec(), folder, day);
    t.db().run("insert into Company (CMP, CName) values (2, 'Evening')");
    const QString second = makeDatedCopy(t.spec(), folder, day);
    // The name depends on the day and the engine alone, so both calls return the same path.
    QCOMPARE(second, first);
    QCOMPARE(filesIn(folder), QStringList{datedCopyName(day, t.spec().engine)});
    // Both companies are in the copy, so the second run replaced the contents and did not just
    // keep the morning's file.
    QCOMPARE(companiesIn(second), QString("Morning,Evening"));
}

void tst_datacopies::failedCopyKeepsTheOlderOnes()
{
    TestDatabase t;
    QTemporaryDir dir;
    const QDate day(2024, 6, 10);
    t.db().run("insert into Company (CMP, CName) values (1, 'Kept')");
    makeDatedCopy(t.spec(), dir.path(), day);
    // The bytes are read inside a lambda so that the file is closed again before the failing copy
    // runs.
    const QByteArray earlier = [&] {
        QFile f(dir.filePath(datedCopyName(day, t.spec().engine)));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    // Both the path and the name are changed, so the database is missing whether the engine finds
    // it by file or by name.
    ConnectionSpec gone = t.spec();
    gone.path = dir.filePath("no-such.db");
    gone.name = "no_such_database";
    try {
        makeDatedCopy(gone, dir.path(), day);
        QFAIL("a copy of a missing database was made");
    } catch (const DbError &e) {
        QVERIFY2(e.text().startsWith("No copy of"), qPrintable(e.text()));
        QVERIFY2(e.text().contains("older copies were kept"), qPrintable(e.text()));
    }
    // No half-made file may be left beside the earlier copy.
    QCOMPARE(filesIn(dir.path()), QStringList{datedCopyName(day, t.spec().engine)});
    QFile f(dir.filePath(datedCopyName(day, t.spec().engine)));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The earlier copy must be the same byte for byte: a failed run may not open it for writing
    // first.
    QCOMPARE(f.readAll(), earlier);

    // A folder that cannot be made says so.
    QFile(dir.filePath("a-file")).open(QIODevice::WriteOnly);
    // "a-file" is a plain file, so no folder can be made below it.
    QVERIFY_THROWS_EXCEPTION(DbError, makeDatedCopy(t.spec(), dir.filePath("a-file/sub"), day));
}

void tst_datacopies::copyFolderSetting()
{
    TestDatabase t;
    // A folder never set reads as an empty string.
    QCOMPARE(copyFolder(t.db()), QString());
    setCopyFolder(t.db(), "/srv/copies");
    // The setting comes back with a closing slash, so a file name can be added directly.
    QCOMPARE(copyFolder(t.db()), QString("/srv/copies/"));
    SectionRightsTable rights{};
    rights[MasterTables].save = true;
    // The save right alone does not allow changing the location; adding edit does.
    QVERIFY(!mayChangeCopyLocation(rights));
    rights[MasterTables].edit = true;
    QVERIFY(mayChangeCopyLocation(rights));
    // The same rights that allow a copy on the next line are refused here, because no folder is
    // set.
    QVERIFY(!mayCopyDatabase(rights, ""));
    QVERIFY(mayCopyDatabase(rights, "/srv/copies/"));
}

QTEST_GUILESS_MAIN(tst_datacopies)
#include "tst_datacopies.moc"
