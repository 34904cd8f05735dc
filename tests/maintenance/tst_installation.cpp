// Where the program finds its settings and default database: in its own folder when a
// Celvano.ini sits beside it (the build folder), in the shop's and the user's folders
// when installed; and the installed program's first start.
#include "foundation/Database.h"
#include "maintenance/Installation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace celvano;

namespace {
// Creates an empty file together with its parent folders. A failed QVERIFY here returns from this
// helper alone; the calling test is marked failed but runs on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
} // namespace

class tst_installation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_programDir, m_system, m_userIni, m_userData;

    // Data rows share one temporary folder, so a file left by one row would decide the outcome of
    // the next. Removing a file that is not there just returns false, which is ignored. The
    // program folder itself stays.
    void reset()
    {
        for (const QString &path : {m_programDir + "/Celvano.ini", m_system, m_userIni})
            QFile::remove(path);
        QDir(m_userData).removeRecursively();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_programDir = m_dir.filePath("prefix/bin");
        m_system = m_dir.filePath("etc/celvano/Celvano.ini");
        m_userIni = m_dir.filePath("config/Celvano/Celvano.ini");
        m_userData = m_dir.filePath("data/Celvano");
        // Made once, as reset() takes only the settings file out of it.
        QDir().mkpath(m_programDir);
        // On Unix platforms Qt finds the user's settings and data folders through these two
        // variables. Set before the first lookup, they keep the test out of the real user's
        // folders.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    }

    // QTest calls init() before every data row, not just once for each test function.
    void init() { reset(); }

    void folders_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("system");
        QTest::addColumn<bool>("user");
        QTest::addColumn<QString>("settings"); // beside, system or user
        QTest::newRow("build folder: beside wins over all") << true << true << true << "beside";
        QTest::newRow("installed, shop file first") << false << true << true << "system";
        QTest::newRow("installed, user's file") << false << false << true << "user";
        // With no file anywhere the user's path is still returned, as the place where settings
        // belong, so settingsFile may name a file that does not exist.
        QTest::newRow("installed, no file yet") << false << false << false << "user";
    }

    void folders()
    {
        QFETCH(bool, beside);
        QFETCH(bool, system);
        QFETCH(bool, user);
        QFETCH(QString, settings);
        if (beside)
            touch(m_programDir + "/Celvano.ini");
        if (system)
            touch(m_system);
        if (user)
            touch(m_userIni);
        // The system-wide path is passed in, so this test does not depend on the machine's own
        // settings.
        const ProgramFolders folders = programFolders(m_programDir, m_system);
        const QString expected = settings == "beside"   ? m_programDir + "/Celvano.ini"
                                 : settings == "system" ? m_system
                                                        : m_userIni;
        QCOMPARE(folders.settingsFile, expected);
        QCOMPARE(folders.installed, !beside);
        QCOMPARE(folders.dataFolder, beside ? m_programDir : m_userData);
    }

    // The installed program makes its default database once, with a password to show;
    // the build folder's program never does (the run script makes it there).
    void firstDatabase_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::newRow("installed") << false;
        QTest::newRow("build folder") << true;
    }

    void firstDatabase()
    {
        QFETCH(bool, beside);
        if (beside)
            touch(m_programDir + "/Celvano.ini");
        // loadProgramSettings takes no system path, so a real system-wide file on this machine
        // could change the folders expected below.
        if (QFileInfo::exists(SystemSettingsFile))
            QSKIP("this machine has a system-wide Celvano.ini");
        const AppConfig config = loadProgramSettings(m_programDir);
        const QString expectedDb = (beside ? m_programDir : m_userData) + "/DataBase/CelvanoPro.db";
        QCOMPARE(config.connection.path, expectedDb);
        // The returned password doubles as the sign that a database was made: it is empty when
        // nothing was created.
        const QString password = makeFirstDatabase(m_programDir, config);
        QCOMPARE(password.isEmpty(), beside);
        QCOMPARE(QFileInfo::exists(expectedDb), !beside);
        // A second call must give no password in both rows: the installed program already has its
        // database, and the build folder still gets none.
        QVERIFY(makeFirstDatabase(m_programDir, config).isEmpty());
        if (!beside) {
            const auto db = Database::open(config.connection);
            QCOMPARE(db->scalar("select count(*) from USR where Login = 'admin'").toInt(), 1);
        }
    }
};

// No widgets are used, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(tst_installation)
#include "tst_installation.moc"
