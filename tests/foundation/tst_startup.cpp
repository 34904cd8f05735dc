// Opening the shared database at start-up, the computer key and the version label.
#include "common/AdminRunner.h"
#include "common/TestDatabase.h"
#include "foundation/Config.h"
#include "foundation/NewDatabase.h"
#include "foundation/SystemInfo.h"
#include "maintenance/Startup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {
// An unopenable path gives an empty array, while even a zero-byte file gives a 32-byte digest.
// This lets refusesBadDatabase compare a missing file with itself: empty before and empty after,
// and a file created in between would break the equality.
QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}
// Replaces the whole content, since WriteOnly truncates. QVERIFY leaves by a bare return, so the
// helper has to be void. The QFile is closed when the helper ends, so the bytes are written out
// before the caller opens the path.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
} // namespace

// Qt Test runs each slot once for every row that the slot of the same name with _data adds. The
// slots share no members. Those that touch files make their own temporary folder, so a row cannot
// see what another one left behind.
class tst_startup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refusesBadDatabase_data();
    void refusesBadDatabase();
    void opensDefaultDatabaseUnderProgramFolder();
    void computerKey_data();
    void computerKey();
    void versionLabel_data();
    void versionLabel();
    void configFile_data();
    void configFile();
    void misspelledSettings_data();
    void misspelledSettings();
    void counterName_data();
    void counterName();
};

// The first column picks how refusesBadDatabase prepares the file, the second is a piece of text
// the refusal must contain. A new kind needs a row here and a branch there.
void tst_startup::refusesBadDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause");
    // This kind matches no branch in the test, so no file is made.
    QTest::newRow("missing") << "missing"
                             << "does not exist";
    QTest::newRow("folder") << "folder"
                            << "is a folder";
    QTest::newRow("corrupt") << "corrupt"
                             << "cannot be opened";
    QTest::newRow("empty sqlite") << "empty"
                                  << "holds none of its tables";
    QTest::newRow("tables missing") << "partial"
                                    << "lacks the tables";
    QTest::newRow("read-only") << "readonly"
                               << "is read-only";
    QTest::newRow("pages overwritten") << "damaged"
                                       << "is damaged";
}

// Prepares one kind of bad file at the default path, notes its digest and the folder's listing,
// then demands that opening fails with the right cause and leaves both as they were.
void tst_startup::refusesBadDatabase()
{
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    // The folder is still empty, so there is no Celvano.ini and the built-in default path applies.
    // The comparison below pins that default.
    AppConfig config = loadProgramConfig(dir.path());
    const QString path = config.connection.path;
    QCOMPARE(path, dir.filePath("DataBase/CelvanoPro.db"));
    // The folder is made for every kind, so "missing" is about the file alone and the listing
    // taken later has a folder to read.
    QDir().mkpath(dir.filePath("DataBase"));

    if (kind == "folder") {
        QDir().mkpath(path);
    } else if (kind == "corrupt") {
        // The file has a plausible size but lacks the header that SQLite expects at the start, so
        // it is no database at all.
        writeFile(path, QByteArray(4096, 'x'));
    } else if (kind == "empty") {
        // SQLite takes a zero-byte file as a valid database without tables. It opens without
        // complaint, so the refusal has to come from looking for the tables.
        writeFile(path, {});
    } else if (kind == "partial" || kind == "readonly" || kind == "damaged") {
        ConnectionSpec spec = config.connection;
        createDatabase(spec);
        if (kind == "partial") {
            auto db = Database::open(spec);
            // A single absent table must be enough for a refusal, with the others still in place.
            db->run("drop table TempSR");
            // Leaving WAL mode moves what is in the -wal file into the main file and removes the
            // side files. Otherwise the digest could miss the dropped table, and the listing could
            // change for reasons unrelated to the refusal.
            db->run("pragma journal_mode=delete");
        } else if (kind == "damaged") {
            // The pages of two tables are overwritten; the list of tables stays readable,
            // so the file opens as it did before and fails only when those are read.
            Rows pages;
            {
                // The inner block closes this connection before the file is overwritten byte by
                // byte, so SQLite cannot write its own pages over the damage.
                auto db = Database::open(spec);
                db->run("pragma journal_mode=delete");
                // Each row pairs the number of a table's root page with the page size of the file.
                // The names are those of the two tables to be damaged.
                pages = db->rows("select rootpage, (select page_size from pragma_page_size) "
                                 "from sqlite_master where name in ('Company', 'Customer')");
            }
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            for (const Row &page : pages) {
                const int size = page.value(1).toInt();
                // SQLite numbers its pages from 1, so page 3 of 4096 bytes starts at 2 * 4096 =
                // 8192. The cast comes before the multiplication, which keeps the offset in 64
                // bits.
                file.seek(qint64(page.value(0).toInt() - 1) * size);
                file.write(QByteArray(size, '\x5a'));
            }
            // Both tables must have been found. With an empty result the loop would overwrite
            // nothing and the file would still be whole.
            QCOMPARE(pages.size(), size_t(2));
        } else {
            // The content stays a complete database, so the lost write permission is the one thing
            // left to refuse.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        }
    }
    // Taken after the preparation and before the attempt. The digest covers the content of the
    // database file, while the listing catches side files such as a journal that the digest cannot
    // see.
    const QByteArray before = digestOf(path);
    const QStringList filesBefore =
        QDir(dir.filePath("DataBase")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    try {
        openSharedDatabase(config);
        // Reached when the open succeeds, which is wrong for every row. An exception of a type
        // other than DbError is not caught here either.
        QFAIL("the database was opened");
    } catch (const DbError &e) {
        // The message must give both the cause and the file, so that whoever reads it knows what
        // is wrong and where.
        QVERIFY2(e.text().contains(cause), qPrintable(e.text()));
        QVERIFY2(e.text().contains("CelvanoPro.db"), qPrintable(e.text()));
        // Reads as an implication: the advice to restore a backup is demanded for the damaged
        // file, and other kinds pass whatever they say.
        QVERIFY(kind != "damaged" || e.text().contains("Restore the latest backup"));
    }
    if (kind == "damaged") {
        // The command-line tool meets the same damage by its own way in and must report it in the
        // same words. It runs before the digest is taken again, so the comparison below covers the
        // tool's run as well.
        const AdminRun admin = runAdmin({"recompute", "--database", path});
        QVERIFY(admin.exitCode != 0);
        QVERIFY2(admin.err.contains("is damaged") &&
                     admin.err.contains("Restore the latest backup"),
                 qPrintable(admin.said()));
    }
    // Nothing was created or written.
    QCOMPARE(digestOf(path), before);
    QCOMPARE(QDir(dir.filePath("DataBase")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             filesBefore);
}

void tst_startup::opensDefaultDatabaseUnderProgramFolder()
{
    QTemporaryDir dir;
    const AppConfig config = loadProgramConfig(dir.path());
    createDatabase(config.connection);
    auto db = openSharedDatabase(config);
    QCOMPARE(db->scalar("pragma journal_mode").toString(), QString("wal"));
}

void tst_startup::computerKey_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("key");
    QTest::newRow("POS1") << "POS1"
                          << "[ POS1 ]";
    QTest::newRow("SHOP-PC") << "SHOP-PC"
                             << "[ SHOP-PC ]";
}

void tst_startup::computerKey()
{
    QFETCH(QString, host);
    QFETCH(QString, key);
    // The namespace is spelled out because the test slot has the same name and would hide the
    // function inside the class.
    QCOMPARE(celvano::computerKey(host), key);
    // Four letters plus an opening and a closing bracket, each with its blank: 4 + 2 + 2 = 8.
    QCOMPARE(celvano::computerKey("POS1").size(), 8);
}

// Minor and revision are joined without a separator: 2, 8, 1 gives 2.81, and 2, 10, 3 gives 2.103.
// The second row shows that a two-digit minor number is kept whole.
void tst_startup::versionLabel_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("label");
    QTest::newRow("2.8 r1") << 2 << 8 << 1 << "Version : 2.81";
    QTest::newRow("2.10 r3") << 2 << 10 << 3 << "Version : 2.103";
}

void tst_startup::versionLabel()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, label);
    QCOMPARE(celvano::versionLabel(major, minor, revision), label);
}

void tst_startup::configFile_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("outcome"); // "sqlite:<path end>", "postgres", or "error:<text>"
    // A settings file that says nothing about the database leaves the default path in force.
    QTest::newRow("no database section") << "[Security]\nDefaultAdminPassword=Pemta\n"
                                         << "sqlite:DataBase/CelvanoPro.db";
    QTest::newRow("other sqlite file") << "[Database]\nEngine=sqlite\nFile=shop/other.db\n"
                                       << "sqlite:shop/other.db";
    // The port differs from PostgreSQL's usual 5432, so the row fails if the setting is ignored
    // and a default is used.
    QTest::newRow("postgres")
        << "[Database]\nEngine=postgresql\nHost=db1\nPort=5433\nName=shop\nUser=counter\n"
           "PasswordFile=pw\n"
        << "postgres";
    QTest::newRow("unknown engine") << "[Database]\nEngine=oracle\n"
                                    << "error:unknown database engine";
    // A password written in the settings file itself stops the load; the postgres row above names
    // a separate file for it.
    QTest::newRow("password in file")
        << "[Database]\nEngine=postgresql\nName=a\nUser=b\nPassword=x\n"
        << "error:holds a password";
    QTest::newRow("server without name") << "[Database]\nEngine=postgresql\nHost=db1\n"
                                         << "error:Name=";
}

// The prefix of the outcome selects the checks: a refusal with a given text, the fields of a
// server connection, or the path of an SQLite file.
void tst_startup::configFile()
{
    QFETCH(QString, ini);
    QFETCH(QString, outcome);
    QTemporaryDir dir;
    writeFile(dir.filePath("Celvano.ini"), ini.toUtf8());
    if (outcome.startsWith("error:")) {
        try {
            loadProgramConfig(dir.path());
            QFAIL("the file was accepted");
        } catch (const DbError &e) {
            // The text after "error:" starts at index 6.
            QVERIFY2(e.text().contains(outcome.mid(6)), qPrintable(e.text()));
        }
        return;
    }
    const AppConfig config = loadProgramConfig(dir.path());
    if (outcome == "postgres") {
        QCOMPARE(config.connection.engine, Engine::Postgres);
        QCOMPARE(config.connection.host, QString("db1"));
        QCOMPARE(config.connection.port, 5433);
        // A relative PasswordFile is taken from the folder of the settings file. No file pw is
        // made here, so loading has to work out the path without reading it.
        QCOMPARE(config.connection.passwordFile, dir.filePath("pw"));
        // The description of a connection must not give away where the password is kept.
        QVERIFY(!config.connection.describe().contains("pw"));
    } else {
        QCOMPARE(config.connection.engine, Engine::Sqlite);
        // Seven characters make up "sqlite:". The rest is relative to the program folder, so
        // File=shop/other.db is expected at shop/other.db below the temporary folder.
        QCOMPARE(config.connection.path, dir.filePath(outcome.mid(7)));
    }
}

void tst_startup::misspelledSettings_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QStringList>("named"); // in the warnings, or in the refusal
    QTest::addColumn<QString>("outcome");   // "sqlite:<path end>" or "refused"
    // A full set of server settings without a section header, so each row can put it under a
    // different wrong one, or under none.
    const QString server = "Engine=postgresql\nHost=db1\nName=shop\nUser=counter\n";
    // The empty list means that no warning at all may be given.
    QTest::newRow("all known") << "[Security]\nDefaultAdminPassword=Pemta\n[Computer]\n"
                                  "Counter=POS2\n[Programs]\nCalculator=gnome-calculator\n"
                               << QStringList() << "sqlite:DataBase/CelvanoPro.db";
    QTest::newRow("misspelled database section")
        << "[Databse]\n" + server << QStringList{"[Databse]", "[Database] meant?"} << "refused";
    // Section names are matched by case, so even the right word in small letters is refused.
    QTest::newRow("database section in other case")
        << "[database]\n" + server << QStringList{"[database]"} << "refused";
    QTest::newRow("server under another name")
        << "[Server]\n" + server << QStringList{"Engine=", "[Server]"} << "refused";
    // The section is right and one key is wrong. Without Engine= the remaining server settings
    // would have no effect, so this is a refusal and not a warning.
    QTest::newRow("misspelled engine key")
        << "[Database]\nEngin=postgresql\nHost=db1\nName=shop\nUser=counter\n"
        << QStringList{"Engin= in [Database]", "Engine= meant?"} << "refused";
    QTest::newRow("engine outside any section")
        << server << QStringList{"Engine= outside any section"} << "refused";
    // A database file named under a section of another name, or under none, would leave
    // the program on its own database.
    QTest::newRow("file under [DB]")
        << "[DB]\nFile=shop/other.db\n"
        << QStringList{"the section [DB] with File= (database settings belong under [Database])"}
        << "refused";
    QTest::newRow("file under [Sqlite]")
        << "[Sqlite]\nFile=shop/other.db\n"
        << QStringList{"the section [Sqlite] with File= (database settings belong under "
                       "[Database])"}
        << "refused";
    QTest::newRow("file before any section")
        << "File=shop/other.db\n[Security]\nDefaultAdminPassword=Pemta\n"
        << QStringList{"the key File= outside any section (it belongs under [Database])"}
        << "refused";
    // Here [Database] names its own file, so the stray one can do no harm: it is reported and the
    // path from [Database] is used.
    QTest::newRow("file in [Database] and a stray one")
        << "[Database]\nFile=shop/other.db\n"
           "[DB]\nFile=shop/third.db\n"
        << QStringList{"[DB] with File="} << "sqlite:shop/other.db";
    // With Engine and File both understood, the unknown key is worth a warning but does not stop
    // the start.
    QTest::newRow("misspelled key beside a file")
        << "[Database]\nEngine=sqlite\nFile=shop/other.db\nFiel=x\n"
        << QStringList{"Fiel= in [Database]"} << "sqlite:shop/other.db";
    // Mistakes outside the database settings give warnings, and the default database is still
    // used.
    QTest::newRow("misspelled key and section elsewhere")
        << "[Security]\nDefaultAdminPasword=x\n[Printing]\nName=A4\n"
        << QStringList{"DefaultAdminPasword= in [Security]", "DefaultAdminPassword= meant?",
                       "section [Printing] with Name="}
        << "sqlite:DataBase/CelvanoPro.db";
}

// Sections and keys that are not read are named; one meant for the database stops the
// start rather than leave a counter quietly on its own database.
void tst_startup::misspelledSettings()
{
    QFETCH(QString, ini);
    QFETCH(QStringList, named);
    QFETCH(QString, outcome);
    QTemporaryDir dir;
    writeFile(dir.filePath("Celvano.ini"), ini.toUtf8());
    QString said;
    try {
        const AppConfig config = loadProgramConfig(dir.path());
        // Cuts the temporary folder and the slash after it, so /tmp/a/shop/other.db becomes
        // shop/other.db. A row marked "refused" that loads anyway fails here, because the outcome
        // differs.
        QCOMPARE(outcome, QString("sqlite:") + config.connection.path.mid(dir.path().size() + 1));
        // Warnings must be present exactly when the row names something, so a needless warning
        // fails as well as a missing one.
        QCOMPARE(config.warnings.isEmpty(), named.isEmpty());
        said = config.warnings.join('\n');
    } catch (const DbError &e) {
        // The mirror of the comparison above: a row that should load but is refused fails here.
        QCOMPARE(outcome, QString("refused"));
        said = e.text();
        QVERIFY2(said.contains("does not start on its own database"), qPrintable(said));
    }
    // By now the text holds either the joined warnings or the refusal, so one loop serves both
    // outcomes.
    for (const QString &name : named)
        QVERIFY2(said.contains(name), qPrintable(said));
}

void tst_startup::counterName_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("key"); // or "error:<text>"
    // The null string stands for "write no file", unlike an empty one. The expected key is asked
    // from the machine, since the fallback depends on where the test runs.
    QTest::newRow("no settings file") << QString() << celvano::thisComputerKey();
    QTest::newRow("no counter name") << "[Computer]\n" << celvano::thisComputerKey();
    QTest::newRow("empty counter name") << "[Computer]\nCounter=\n" << celvano::thisComputerKey();
    // Blanks around the name are dropped, while those inside it are kept, as the next row shows.
    QTest::newRow("counter name") << "[Computer]\nCounter= POS2 \n"
                                  << "[ POS2 ]";
    QTest::newRow("name with blanks") << "[Computer]\nCounter=Back Office\n"
                                      << "[ Back Office ]";
    // The key adds the brackets itself, so a name that already has them is refused.
    QTest::newRow("brackets") << "[Computer]\nCounter=[ POS2 ]\n"
                              << "error:leave out the brackets";
}

void tst_startup::counterName()
{
    QFETCH(QString, ini);
    QFETCH(QString, key);
    QTemporaryDir dir;
    // isNull tells the null string from an empty one, which would still produce a file.
    if (!ini.isNull())
        writeFile(dir.filePath("Celvano.ini"), ini.toUtf8());
    try {
        const AppConfig config = loadProgramConfig(dir.path());
        QCOMPARE(counterKey(config), key);
    } catch (const DbError &e) {
        // An exception is right only for a row with the "error:" prefix. The other way round, such
        // a row that loads fails at the comparison above, because no key starts like that.
        QVERIFY2(key.startsWith("error:") && e.text().contains(key.mid(6)), qPrintable(e.text()));
    }
}

// Supplies a main with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(tst_startup)
#include "tst_startup.moc"
