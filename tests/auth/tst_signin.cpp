// Sign-in check, user rights, the administrator password and the last-user file.
#include "auth/AdminPassword.h"
#include "auth/LastUser.h"
#include "auth/Rights.h"
#include "auth/SignIn.h"
#include "auth/Users.h"
#include "common/TestDatabase.h"
#include "foundation/Passwords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {

// A user row as an older program or a careless import could leave it.
void insertUser(Database &db, int id, const QString &login, const QString &password)
{
    // Written directly and without addUser, so a test can choose the id and the exact spelling of
    // the login. The password is still hashed, because checkSignIn compares against a hash.
    db.run("insert into USR (UsrID, Login, PW) values (?, ?, ?)",
           {id, login, hashPassword(password)});
}

// The raw text of the row that holds the administrator password, for checking in which form it is
// stored and not merely whether a password is accepted.
QString row9(Database &db)
{
    return toText(db.scalar("select Vallu2 from Info where Nbr = 9"));
}

// A file that cannot be opened gives "<missing>", so it cannot be mistaken for an empty file,
// which gives an empty text.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                          : QStringLiteral("<missing>");
}

} // namespace

class tst_signin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void signIn_data();
    void signIn();
    void signInNeedsExactlyOneMatch();
    void userRights_data();
    void userRights();
    void addRightsKeepsExistingRows();
    void menuRules_data();
    void menuRules();
    void adminPasswordDefault_data();
    void adminPasswordDefault();
    void adminPasswordCheck_data();
    void adminPasswordCheck();
    void lastUserFile();
};

// The name is trimmed and compared without regard to case, while the password has to match
// exactly, blanks included.
void tst_signin::signIn_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("exact") << "anna"
                           << "Abc 12" << true;
    // The tab at the end is there to show that trimming covers more than plain blanks.
    QTest::newRow("name trimmed") << "  anna \t"
                                  << "Abc 12" << true;
    QTest::newRow("name in other case") << "ANNA"
                                        << "Abc 12" << true;
    QTest::newRow("password in other case") << "anna"
                                            << "abc 12" << false;
    QTest::newRow("password with trailing blank") << "anna"
                                                  << "Abc 12 " << false;
    QTest::newRow("password not trimmed") << "anna"
                                          << " Abc 12" << false;
    QTest::newRow("wrong password") << "anna"
                                    << "Abc 13" << false;
    QTest::newRow("empty password") << "anna"
                                    << "" << false;
    QTest::newRow("unknown user") << "bob"
                                  << "Abc 12" << false;
    // The apostrophe has to reach the query as part of the name. This row is accepted as the
    // second user, not as anna.
    QTest::newRow("quote in name is plain text") << "o'neil"
                                                 << "it's" << true;
    // Pasted into a statement, this text would make the condition true for every row, and the
    // password, which is anna's, would then fit one of them. As a plain value it is only an
    // unknown name.
    QTest::newRow("statement text in name") << "x' or '1'='1"
                                            << "Abc 12" << false;
}

void tst_signin::signIn()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    TestDatabase t;
    // Two users are present, so the id check below can tell whether the right one was found.
    const int anna = addUser(t.db(), "anna", "Abc 12");
    const int oneil = addUser(t.db(), "o'neil", "it's");

    const std::optional<SignedInUser> user = checkSignIn(t.db(), login, password);
    QCOMPARE(user.has_value(), accepted);
    if (accepted) {
        // Among the accepted rows only "o'neil" contains an apostrophe, so it is enough to pick
        // the expected user. The statement text has one too but is never accepted.
        QCOMPARE(user->id, login.contains("'") ? oneil : anna);
        QCOMPARE(user->login,
                 login.contains("'") ? QStringLiteral("o'neil") : QStringLiteral("anna"));
        // The returned hash must belong to the user found, so the typed password has to verify
        // against it.
        QVERIFY(verifyPassword(user->passwordHash, password));
    }
}

void tst_signin::signInNeedsExactlyOneMatch()
{
    // Two rows with one login name (in different case) can exist in older data.
    TestDatabase t;
    // All three logins match "sara" when case is ignored, so the passwords have to decide between
    // them.
    insertUser(t.db(), 1, "sara", "same");
    insertUser(t.db(), 2, "Sara", "same");
    insertUser(t.db(), 3, "SARA", "other");
    QVERIFY(!checkSignIn(t.db(), "sara", "same")); // two verify: refused
    // Only the third row verifies with "other". One match is enough even though three rows share
    // the name, and the result carries the spelling of that row.
    const auto third = checkSignIn(t.db(), "sara", "other");
    QVERIFY(third);
    QCOMPARE(third->id, 3);
    QCOMPARE(third->login, QStringLiteral("SARA"));
}

void tst_signin::userRights_data()
{
    // Rows as (section, save, edit, delete, reports); the expected flags per section
    // 1..7 as "SEDR" letters, "-" for a right not held.
    QTest::addColumn<QList<QList<int>>>("rows");
    QTest::addColumn<QStringList>("expected");
    const QStringList none(7, "----");
    // userRights() switches every right on beforehand, so "SEDR" everywhere means that the table
    // was not touched.
    QTest::newRow("no rows leaves the rights as they were")
        << QList<QList<int>>{} << QStringList(7, "SEDR");
    // The row {6, 1, 0, 0, 1} reads as section 6 with save and reports, which gives "S--R" in the
    // sixth place.
    QTest::newRow("bank save and reports")
        << QList<QList<int>>{{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {4, 0, 0, 0, 0},
                             {5, 0, 0, 0, 0}, {6, 1, 0, 0, 1}, {7, 0, 0, 0, 0}}
        << QStringList{"----", "----", "----", "----", "----", "S--R", "----"};
    // In {1, 1, -1, 2, 0} the values -1 and 2 count as granted just like 1, so section 1 becomes
    // "SED-".
    QTest::newRow("any value other than 0 grants")
        << QList<QList<int>>{{1, 1, -1, 2, 0}, {2, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {4, 0, 0, 0, 1},
                             {5, 0, 1, 0, 0},  {6, 0, 0, 0, 0}, {7, 0, 0, 1, 0}}
        << QStringList{"SED-", "----", "----", "---R", "-E--", "----", "--D-"};
    // A missing row must not shift the other sections' rights onto it.
    QTest::newRow("rows missing are taken by section")
        << QList<QList<int>>{{2, 1, 0, 0, 0}, {6, 1, 1, 1, 1}}
        << QStringList{"----", "S---", "----", "----", "----", "SEDR", "----"};
}

void tst_signin::userRights()
{
    QFETCH(QList<QList<int>>, rows);
    QFETCH(QStringList, expected);
    TestDatabase t;
    const int user = addUser(t.db(), "anna", "pw");
    // Removes whatever rows addUser created, so that the user has exactly the rows of the test
    // data.
    t.db().run("delete from UsrRight where UsrID = ?", {user});
    for (const QList<int> &r : rows)
        t.db().run(
            "insert into UsrRight (UsrID, Sect, SV, Edt, Dlt, Rpt) values (?, ?, ?, ?, ?, ?)",
            {user, r[0], r[1], r[2], r[3], r[4]});

    // Every right starts as true. A right that should be taken away but is left alone then shows
    // up as a letter where "-" is expected.
    SectionRightsTable rights{};
    for (Rights &r : rights)
        r = {true, true, true, true};
    UserRights(t.db(), user, rights);
    // The table is indexed by section number from 1, the list of expected texts from 0, hence
    // section - 1 below.
    for (int section = 1; section <= 7; ++section) {
        const Rights &r = rights[section];
        const QString flags = QString(r.save ? "S" : "-") + (r.edit ? "E" : "-") +
                              (r.remove ? "D" : "-") + (r.reports ? "R" : "-");
        QCOMPARE(flags, expected[section - 1]);
    }
}

void tst_signin::addRightsKeepsExistingRows()
{
    TestDatabase t;
    const int user = addUser(t.db(), "anna", "pw");
    // Makes sure that sections 2 and 5 have no row, so there are gaps to fill.
    t.db().run("delete from UsrRight where UsrID = ? and Sect in (2, 5)", {user});
    // Marks the row of section 6 with a value that a newly added row would not have. If the row
    // were replaced, the mark would be lost.
    t.db().run("update UsrRight set SV = 1 where UsrID = ? and Sect = 6", {user});
    // Called twice on purpose: the first call fills the gaps, the second must find nothing to add,
    // or the count would go beyond seven.
    ADDRights(t.db(), user);
    ADDRights(t.db(), user);
    QCOMPARE(toWhole(t.db().scalar("select count(*) from UsrRight where UsrID = ?", {user})), 7);
    QCOMPARE(toWhole(t.db().scalar("select SV from UsrRight where UsrID = ? and Sect = 6", {user})),
             1);
    // The sum is 0 when none of the four rights is granted, so a row that was filled in gives the
    // user nothing new.
    QCOMPARE(toWhole(t.db().scalar(
                 "select SV + Edt + Dlt + Rpt from UsrRight where UsrID = ? and Sect = 5", {user})),
             0);
}

// The cash book needs the reports right of sections 4, 5 and 7 together; the bank entry needs the
// save right of section 6. The rows take away one of the three sections at a time.
void tst_signin::menuRules_data()
{
    QTest::addColumn<QList<int>>("reportSections"); // sections granted Reports
    QTest::addColumn<QList<int>>("saveSections");   // sections granted Save
    QTest::addColumn<bool>("cashBook");
    QTest::addColumn<bool>("bank");
    QTest::newRow("nothing") << QList<int>{} << QList<int>{} << false << false;
    QTest::newRow("reports 4 5 7") << QList<int>{4, 5, 7} << QList<int>{} << true << false;
    QTest::newRow("reports 4 5") << QList<int>{4, 5} << QList<int>{6} << false << true;
    // Every section except 4 has reports, and that one gap is enough to refuse the cash book.
    QTest::newRow("reports 5 7") << QList<int>{5, 7, 1, 2, 3, 6} << QList<int>{} << false << false;
    // Section 5 lacks reports, and every section except 6 has save, so save rights elsewhere do
    // not open the bank entry.
    QTest::newRow("reports 4 7") << QList<int>{4, 7} << QList<int>{1, 2, 3, 4, 5, 7} << false
                                 << false;
}

void tst_signin::menuRules()
{
    QFETCH(QList<int>, reportSections);
    QFETCH(QList<int>, saveSections);
    QFETCH(bool, cashBook);
    QFETCH(bool, bank);
    // The empty braces switch every right off, so only the sections listed in the row are granted
    // something.
    SectionRightsTable rights{};
    for (int s : reportSections)
        rights[s].reports = true;
    for (int s : saveSections)
        rights[s].save = true;
    QCOMPARE(cashBookAllowed(rights), cashBook);
    // saveRightOf() returns a rule for one section, which is then applied to the table.
    QCOMPARE(saveRightOf(BankSection)(rights), bank);
}

void tst_signin::adminPasswordDefault_data()
{
    QTest::addColumn<QVariant>("stored"); // row 9 before
    QTest::addColumn<QString>("defaultPassword");
    QTest::addColumn<QString>("accepts"); // "" when nothing may be accepted
    // A QVariant that has the string type but no value is stored as NULL, which must be treated
    // like an empty text.
    QTest::newRow("empty row gets the default")
        << QVariant(QMetaType(QMetaType::QString)) << "Pemta"
        << "Pemta";
    QTest::newRow("blank row gets the default") << QVariant("  ") << "Pemta"
                                                << "Pemta";
    // Without a default the row stays empty, and an empty row accepts no password, not even an
    // empty one.
    QTest::newRow("no default stores nothing") << QVariant(QMetaType(QMetaType::QString)) << ""
                                               << "";
    // The stored password wins: a default is only for a row that has none.
    QTest::newRow("a stored hash stays") << QVariant(hashPassword("Mine")) << "Pemta"
                                         << "Mine";
    QTest::newRow("an old form stays") << QVariant(legacyAdminEncoding("Old1")) << "Pemta"
                                       << "Old1";
}

void tst_signin::adminPasswordDefault()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, defaultPassword);
    QFETCH(QString, accepts);
    TestDatabase t;
    // This is an update, so it relies on the new database already having row 9.
    t.db().run("update Info set Vallu2 = ? where Nbr = 9", {stored});
    ensureAdminPassword(t.db(), defaultPassword);
    if (accepts.isEmpty()) {
        QVERIFY(row9(t.db()).trimmed().isEmpty());
        QVERIFY(!verifyAdminPassword(t.db(), ""));
        QVERIFY(!verifyAdminPassword(t.db(), "Pemta"));
    } else {
        QVERIFY(!row9(t.db()).contains(accepts)); // never in clear
        QVERIFY(verifyAdminPassword(t.db(), accepts));
        // Picks a password that must fail. Where the default itself is stored, that is "pemta",
        // the same word in another case; otherwise it is the default, which must not have replaced
        // the stored password.
        QVERIFY(
            !verifyAdminPassword(t.db(), defaultPassword == accepts ? "pemta" : defaultPassword));
    }
}

void tst_signin::adminPasswordCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("exact") << "Sh0p 9" << true;
    QTest::newRow("other case") << "sh0p 9" << false;
    QTest::newRow("trailing blank") << "Sh0p 9 " << false;
    QTest::newRow("empty") << "" << false;
}

void tst_signin::adminPasswordCheck()
{
    // The same answers from the old Base64 form, which is replaced by a hash only
    // when the right password is typed.
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    TestDatabase t;
    const QString old = legacyAdminEncoding("Sh0p 9");
    // "S" and "h" become the bytes 53 00 68 00, and the first three of them encode to "UwBo". Six
    // characters make 12 bytes and so 16 Base64 characters without padding.
    QCOMPARE(old, QStringLiteral("UwBoADAAcAAgADkA")); // UTF-16LE bytes, Base64
    t.db().run("update Info set Vallu2 = ? where Nbr = 9", {old});

    QCOMPARE(verifyAdminPassword(t.db(), typed), accepted);
    // The check itself changes the row: after the right password it holds a hash, after a wrong
    // one it does not.
    QCOMPARE(isPasswordHash(row9(t.db())), accepted);
    // A refused password must leave the old text exactly as it was, or the administrator could no
    // longer get in.
    if (!accepted)
        QCOMPARE(row9(t.db()), old);
    // After the upgrade (or without it) the answers stay the same.
    QCOMPARE(verifyAdminPassword(t.db(), typed), accepted);
    // In the rows with a wrong password the row is converted only here, so the checks below see a
    // hash in every case.
    QVERIFY(verifyAdminPassword(t.db(), "Sh0p 9"));
    QVERIFY(isPasswordHash(row9(t.db())));
    QVERIFY(!verifyAdminPassword(t.db(), "sh0p 9"));

    // Setting a new password replaces the old one; the two are not accepted side by side.
    setAdminPassword(t.db(), "next");
    QVERIFY(verifyAdminPassword(t.db(), "next"));
    QVERIFY(!verifyAdminPassword(t.db(), "Sh0p 9"));
}

void tst_signin::lastUserFile()
{
    QTemporaryDir dir;
    LastUserFile store(dir.path());
    // The path is built from the folder alone and is known before the file exists.
    QCOMPARE(store.path(), dir.filePath("JQX/UserN.sys"));

    // First start: the folder and the file are made, holding "Pemta".
    QCOMPARE(store.read(), QStringLiteral("Pemta"));
    // The file ends its line with a line feed, which read() leaves out of the name.
    QCOMPARE(readFile(store.path()), QStringLiteral("Pemta\n"));

    QVERIFY(store.write("anna"));
    // A second store on the same folder has to find the name, so it must really be in the file and
    // not just in memory.
    QCOMPARE(LastUserFile(dir.path()).read(), QStringLiteral("anna"));
    QCOMPARE(readFile(store.path()), QStringLiteral("anna\n"));

    // An empty file gives an empty name; only the first line counts.
    QFile file(store.path());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Closed before the store reads, so the file is seen in its final state.
    file.close();
    // "Pemta" is offered when the file is absent; an empty file counts as an empty name. A null
    // and an empty QString compare as equal.
    QCOMPARE(store.read(), QString());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is opened without the Text flag, so the bytes are written as given. The carriage
    // return must not end up in the name, nor must the second line.
    file.write("zara\r\nsecond\n");
    file.close();
    QCOMPARE(store.read(), QStringLiteral("zara"));

    // A folder that cannot be written: the name is still offered, nothing breaks.
    QVERIFY(QFile(dir.filePath("blocked"))
                .open(QIODevice::WriteOnly)); // a file where a folder should be
    // The base path is an ordinary file, so the subfolder for the name cannot be created under it.
    LastUserFile blocked(dir.filePath("blocked"));
    QCOMPARE(blocked.read(), QStringLiteral("Pemta"));
    // The failure is reported only through the return value.
    QVERIFY(!blocked.write("anna"));
}

// No widgets are used in these tests, so they run on a QCoreApplication and need no display.
QTEST_GUILESS_MAIN(tst_signin)
#include "tst_signin.moc"
