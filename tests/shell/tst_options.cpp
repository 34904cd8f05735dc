// The printing options and the business details: written at once, copied to memory,
// kept across a new sign-in; the logo chosen and brought back on another counter.
#include "common/AdminRunner.h"
#include "common/TestDatabase.h"
#include "foundation/AppState.h"
#include "foundation/Logo.h"
#include "sales/InvoicePrint.h"
#include "shell/Options.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

class tst_options : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void changesWrittenAtOnce_data();
    void changesWrittenAtOnce();
    void endNote();
    void businessDetails_data();
    void businessDetails();
    void chosenLogoIsTheOnlyFileWritten();
    void logoPrintedOnASecondCounter();

private:
    QTemporaryDir m_data; // this user's data folder, the logo's home
};

namespace {

// The order is also an index: shown() and held() list their values in it, so a new option goes
// into the same place in all three.
enum class Option { Thermal, Heading3, EndNote, PreviousBalance, MaxImei, AskCheckDigit };

// The on/off options take any value but 0 as on; MaxImei passes the number through.
void change(OptionsStore &options, Option option, int value)
{
    switch (option) {
    case Option::Thermal:
        return options.setThermal(value != 0);
    case Option::Heading3:
        // The sale heading is the one shown() reads from headings[2] and the one stored in row 3
        // of Info.
        return options.setHeading(Heading::Sale, value != 0);
    case Option::EndNote:
        return options.setEndNote(value != 0);
    case Option::PreviousBalance:
        return options.setPreviousBalance(value != 0);
    case Option::MaxImei:
        return options.setMaxImei(value);
    case Option::AskCheckDigit:
        return options.setAskImeiCheckDigit(value != 0);
    }
}

// The option as the screen shows it after loading, and as this counter holds it in memory.
int shown(const PrintOptions &o, Option option)
{
    // Flags become 0 or 1 here, so one int comparison serves both them and the IMEI count.
    const int values[] = {o.thermal,         o.headings[2], o.endNote,
                          o.previousBalance, o.maxImei,     o.askImeiCheckDigit};
    return values[int(option)];
}
int held(const AppState &s, Option option)
{
    // The sale heading has no value to compare here; its -1 tells the test to skip the check in
    // memory.
    const int values[] = {s.ThermalPrinter,   -1,        s.PrintEndNote,
                          s.PrintPrevBalance, s.MaxImei, s.AskImeiCheckDigit};
    return values[int(option)];
}

// A missing file and an empty one both give empty bytes, so callers compare with contents known
// not to be empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held, and succeeds only if all the bytes were accepted.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

void tst_options::initTestCase()
{
    QVERIFY(m_data.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path())); // celvano-admin's too
}

void tst_options::changesWrittenAtOnce_data()
{
    // Each row gives the option, the value set, the Info row it must land in and the text expected
    // there: three IMEI boxes put "3" in row 10.
    QTest::addColumn<Option>("option");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("stored");
    QTest::newRow("thermal printer") << Option::Thermal << 1 << 8 << "1";
    QTest::newRow("full page again") << Option::Thermal << 0 << 8 << "0";
    QTest::newRow("no heading on sale documents") << Option::Heading3 << 0 << 3 << "0";
    QTest::newRow("end note printed") << Option::EndNote << 1 << 11 << "1";
    QTest::newRow("previous balance printed") << Option::PreviousBalance << 1 << 12 << "1";
    QTest::newRow("three IMEI boxes") << Option::MaxImei << 3 << 10 << "3";
    QTest::newRow("check digit not asked") << Option::AskCheckDigit << 0 << 20 << "0";
}

void tst_options::changesWrittenAtOnce()
{
    QFETCH(Option, option);
    QFETCH(int, value);
    QFETCH(int, row);
    QFETCH(QString, stored);
    TestDatabase t;
    Database &db = t.db();
    // For value 1 the size starts as "0", for value 0 as "1". Without this, "full page again"
    // could pass although nothing had been written.
    SettingsStore(db).setVallu2(InvoiceSizeRow, value ? "0" : "1"); // the other way round first
    AppState state;
    OptionsStore options(db, state);
    options.load();
    change(options, option, value);
    // Read directly after the change, with no save step between.
    QCOMPARE(toText(db.scalar("select Vallu2 from Info where Nbr = ?", {row})), stored);
    if (held(state, option) >= 0)
        QCOMPARE(held(state, option), value);

    // A new sign-in, on this counter or another, reads it back.
    AppState next;
    SettingsStore(db).loadPrintOptions(next);
    OptionsStore again(db, next);
    QCOMPARE(shown(again.load(), option), value);
    // Follows the choice through to the invoice itself: 1 gives the layout rptInvThermal1, 0 gives
    // rptInvoice.
    if (option == Option::Thermal)
        QCOMPARE(invoiceReport(db, InvoicePrintOptions::of(next), 1, {}, true).layout,
                 value ? "rptInvThermal1" : "rptInvoice");
}

void tst_options::endNote()
{
    TestDatabase t;
    Database &db = t.db();
    // With no note stored, loading supplies the default text. The row is found holding that text
    // below, after the refused save.
    db.run("update Info set Vallu = null where Nbr = 19");
    AppState state;
    OptionsStore options(db, state);
    QCOMPARE(options.load().note, "Invoice End Note");

    // A Check holds a value when the input is refused and is empty when it was accepted. Spaces
    // and line breaks alone are refused.
    const Check refusal = options.saveNote(" \n  ");
    QVERIFY(refusal);
    QCOMPARE(refusal->text, "Enter some text to save as Note");
    QCOMPARE(refusal->title, "Note");
    QCOMPARE(refusal->icon, MessageIcon::Warning);
    QCOMPARE(toText(db.scalar("select Vallu from Info where Nbr = 19")), "Invoice End Note");

    const QString urdu = QString::fromUtf8("مال واپس نہیں ہوگا");
    // Blanks and line breaks at both ends are cut off before storing, while the spaces between the
    // words stay and the Urdu letters come back unchanged.
    QVERIFY(!options.saveNote("  " + urdu + "\n"));
    QCOMPARE(toText(db.scalar("select Vallu from Info where Nbr = 19")), urdu);
}

void tst_options::businessDetails_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("refusal"); // text|title|box; empty: saved
    // The first row has blanks around two values, and each of the others leaves one value blank,
    // so each refusal can be traced to a single box.
    QTest::newRow("saved trimmed") << QStringList{" Zamzam Mobile ", "Saddar Road", " 0300 "} << "";
    QTest::newRow("no name") << QStringList{"  ", "Saddar Road", "0300"}
                             << "Enter Business name.|Business Name|Text1";
    QTest::newRow("no address") << QStringList{"Zamzam Mobile", "", "0300"}
                                << "Enter Business Address|Business Address|Text2";
    QTest::newRow("no contact numbers") << QStringList{"Zamzam Mobile", "Saddar Road", " "}
                                        << "Enter Contact Number|Contact Number|Text3";
}

void tst_options::businessDetails()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, refusal);
    TestDatabase t;
    Database &db = t.db();
    // A known old name makes an unwanted write visible in the refused rows, and the two nulls show
    // that a missing detail reads as "...".
    db.run("update Info set Vallu = 'Old Name' where Nbr = 1");
    db.run("update Info set Vallu = null where Nbr in (2, 3)");
    const BusinessDetails before = readBusinessDetails(db);
    QCOMPARE(QStringList({before.name, before.address, before.phone}),
             QStringList({"Old Name", "...", "..."}));

    AppState state;
    const Check check = saveBusinessDetails(db, state, {typed[0], typed[1], typed[2]});
    const BusinessDetails after = readBusinessDetails(db);
    if (!refusal.isEmpty()) {
        QVERIFY(check);
        // Text, title and the box to return to are joined to match the data row, as in "Enter
        // Business Address|Business Address|Text2".
        QCOMPARE(QStringList({check->text, check->title, check->focus}).join('|'), refusal);
        QCOMPARE(check->icon, MessageIcon::Error);
        QCOMPARE(after.name, "Old Name"); // nothing written
        // The copy in memory stays untouched as well.
        QCOMPARE(state.BusinessName, QString());
        return;
    }
    QVERIFY(!check);
    // The database and the memory must both hold the trimmed values: " 0300 " becomes "0300".
    QCOMPARE(QStringList({after.name, after.address, after.phone}),
             QStringList({"Zamzam Mobile", "Saddar Road", "0300"}));
    QCOMPARE(QStringList({state.BusinessName, state.BusinessAddress, state.BusinessPhone}),
             QStringList({"Zamzam Mobile", "Saddar Road", "0300"}));
}

void tst_options::chosenLogoIsTheOnlyFileWritten()
{
    TestDatabase t;
    Database &db = t.db();
    QTemporaryDir dir;
    const QString mono = dir.filePath("Mono");
    const QString logo = mono + "/CelvanoMono.jpg";
    QVERIFY(QDir().mkpath(mono));
    // The names resemble the chosen photo.jpg, so a clean-up by pattern or a copy under the wrong
    // name would show.
    const QMap<QString, QByteArray> others{
        {"photo-old.jpg", "old photo"}, {"myphoto.txt", "notes"}, {"photo.jpg.bak", "backup"}};
    for (auto it = others.begin(); it != others.end(); ++it)
        QVERIFY(writeFile(mono + '/' + it.key(), it.value()));
    QVERIFY(writeFile(logo, "previous logo"));
    const QString chosen = dir.filePath("photo.jpg");
    // These bytes are no real picture: choosing copies them without decoding, and the length is
    // easy to recognise as 15000 in FileLength.
    const QByteArray picture(15000, 'p');
    QVERIFY(writeFile(chosen, picture));

    QVERIFY(!chooseLogo(db, chosen, logo));
    QVERIFY(fileBytes(logo) == picture);
    QVERIFY(storedLogo(db) == picture);
    QCOMPARE(toText(db.scalar("select FileLength from Info where Nbr = 1")), "15000");
    QVERIFY(!QFile::exists(mono + "/photo.jpg"));
    // Three other files and the logo make four; the chosen file's own name must not appear among
    // them.
    QCOMPARE(QDir(mono).entryList(QDir::Files).size(), others.size() + 1);
    for (auto it = others.begin(); it != others.end(); ++it)
        QCOMPARE(fileBytes(mono + '/' + it.key()), it.value());
    QVERIFY(fileBytes(chosen) == picture); // the chosen file stays where it was

    // An empty file changes nothing; one that cannot be read is refused, the logo staying.
    const QString empty = dir.filePath("empty.jpg");
    QVERIFY(writeFile(empty, {}));
    // No refusal comes back for the empty file, yet the logo and the stored copy must still be the
    // earlier picture, as checked at the end.
    QVERIFY(!chooseLogo(db, empty, logo));
    const Check unreadable = chooseLogo(db, dir.filePath("gone.jpg"), logo);
    QVERIFY(unreadable);
    QVERIFY(unreadable->text.contains("gone.jpg"));
    QVERIFY(fileBytes(logo) == picture);
    QVERIFY(storedLogo(db) == picture);
}

void tst_options::logoPrintedOnASecondCounter()
{
    if (TestDatabase::onPostgres())
        QSKIP("celvano-admin is run on the SQLite file here; the storage itself is tested on both");
    TestDatabase t;
    Database &db = t.db();
    QImage red(240, 160, QImage::Format_RGB32);
    red.fill(Qt::red);
    QTemporaryDir dir;
    const QString chosen = dir.filePath("logo.jpg");
    QVERIFY(red.save(chosen, "JPEG"));
    // Written out in full because celvano-admin works out its own path from the data folder set in
    // initTestCase, and both must agree.
    const QString logo = m_data.filePath("Celvano/Celvano/Mono/CelvanoMono.jpg");
    QVERIFY(!chooseLogo(db, chosen, logo)); // chosen on the first counter
    QVERIFY(QFile::remove(logo));           // this counter has no file

    const QString png = dir.filePath("company.png");
    // A separate process, so the picture can reach it only through the database file named here.
    const AdminRun run =
        runAdmin({"print", "rptCompany", "--database", t.spec().path, "--png", png});
    QVERIFY2(run.exitCode == 0, qPrintable(run.said()));
    QVERIFY2(QFile::exists(logo), qPrintable(logo));
    // The file is restored byte for byte, not encoded again.
    QCOMPARE(fileBytes(logo), fileBytes(chosen));
    // The heading's picture is red on the page.
    const QImage page(png);
    QVERIFY(!page.isNull());
    int redPixels = 0;
    // Only the top quarter of the page is searched, where the heading stands; red further down
    // would not count.
    for (int y = 0; y < page.height() / 4; ++y)
        for (int x = 0; x < page.width(); ++x) {
            // JPEG and scaling shift the colours a little, so near red is accepted. Each match
            // adds 1.
            const QColor c = page.pixelColor(x, y);
            redPixels += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    // The picture has 240 x 160 = 38400 pixels, so 500 leaves ample room for it to be printed
    // smaller, while a few stray pixels are not enough.
    QVERIFY2(redPixels > 500, qPrintable(QString::number(redPixels)));
}

QTEST_GUILESS_MAIN(tst_options)
#include "tst_options.moc"
