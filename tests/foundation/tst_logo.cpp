// The business logo: kept with the database in blocks, and written back as the file
// the reports print when a counter lacks it.
#include "common/TestDatabase.h"
#include "foundation/Logo.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

class tst_logo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void storedInBlocks_data();
    void storedInBlocks();
    void fileWrittenFromDatabaseCopy_data();
    void fileWrittenFromDatabaseCopy();
};

namespace {

// Bytes of every value, NULs included, as a picture has them.
QByteArray somePicture(int size, quint32 seed = 7)
{
    // The bytes can start uninitialized because the loop sets each one.
    QByteArray bytes(size, Qt::Uninitialized);
    // The same size and seed give the same bytes, so a test can build the expected picture again
    // instead of passing it along.
    QRandomGenerator random(seed);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// A file that can't be opened reads as empty, which matches the data rows where an empty value
// stands for no file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The block counts follow from blocks of 10000 bytes, rounded up: 20001 bytes make two full blocks
// and one of a single byte.
void tst_logo::storedInBlocks_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("rowMissing");
    QTest::addColumn<int>("blocks");
    QTest::newRow("15000 bytes: 10000 and 5000") << 15000 << false << 2;
    QTest::newRow("one block exactly") << 10000 << false << 1;
    QTest::newRow("three blocks, the last of one byte") << 20001 << false << 3;
    QTest::newRow("row 1 missing is added") << 15000 << true << 2;
}

void tst_logo::storedInBlocks()
{
    QFETCH(int, size);
    QFETCH(bool, rowMissing);
    QFETCH(int, blocks);
    TestDatabase t;
    Database &db = t.db();
    if (rowMissing)
        db.run("delete from Info where Nbr = 1");
    // Three blocks are stored first, so a shorter picture has to clear or cut off the old ones;
    // any left over would come back at the end of the new logo.
    storeLogo(db, somePicture(3 * LogoBlockSize, 1)); // a bigger logo chosen before
    const QByteArray picture = somePicture(size);
    QCOMPARE(storeLogo(db, picture), blocks);
    QCOMPARE(toText(db.scalar("select FileLength from Info where Nbr = 1")), QString::number(size));
    const QByteArray stored = storedLogo(db);
    QCOMPARE(stored.size(), size);
    QVERIFY(stored == picture);
    QCOMPARE(db.scalar("select count(*) from Info where Nbr = 1").toInt(), 1);

    // An empty picture stores nothing.
    QCOMPARE(storeLogo(db, {}), 0);
    // Storing an empty picture must leave the earlier logo in place, not erase it.
    QVERIFY(storedLogo(db) == picture);
}

void tst_logo::fileWrittenFromDatabaseCopy_data()
{
    QTest::addColumn<QByteArray>("fileBefore"); // empty: no file
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QByteArray>("fileAfter"); // empty: no file
    const QByteArray logo = somePicture(12345);
    const QByteArray old = somePicture(999, 3);
    QTest::newRow("second counter without the file") << QByteArray() << true << logo;
    QTest::newRow("another counter chose a new logo") << old << true << logo;
    QTest::newRow("file as stored stays") << logo << true << logo;
    QTest::newRow("nothing stored, no file") << QByteArray() << false << QByteArray();
    QTest::newRow("nothing stored, a file of its own stays") << old << false << old;
}

void tst_logo::fileWrittenFromDatabaseCopy()
{
    QFETCH(QByteArray, fileBefore);
    QFETCH(bool, stored);
    QFETCH(QByteArray, fileAfter);
    TestDatabase t;
    // The default seed makes these the same bytes as the logo in the data rows.
    if (stored)
        storeLogo(t.db(), somePicture(12345));
    QTemporaryDir dir;
    // The Mono folder doesn't exist in the new directory, so whichever call writes the file first
    // has to create it.
    const QString file = dir.filePath("Mono/CelvanoMono.jpg");
    if (!fileBefore.isEmpty())
        QVERIFY(writeLogoFile(file, fileBefore));
    // The result tells whether a logo file is there afterwards, not whether one was written: it is
    // true for a file that already matched and for one kept with nothing stored.
    QCOMPARE(restoreLogoFile(t.db(), file), !fileAfter.isEmpty());
    QCOMPARE(QFile::exists(file), !fileAfter.isEmpty());
    QVERIFY(fileBytes(file) == fileAfter);
}

QTEST_GUILESS_MAIN(tst_logo)
#include "tst_logo.moc"
