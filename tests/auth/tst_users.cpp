// Users and rights as the administrator manages them, the administrator password
// change and a user's own password change.
#include "auth/AdminPassword.h"
#include "auth/Rights.h"
#include "auth/SignIn.h"
#include "auth/Users.h"
#include "common/TestDatabase.h"
#include "foundation/Passwords.h"

#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {

// Runs a query that yields one number. `values` fill its question marks in order.
qint64 count(Database &db, const QString &sql, const QVariantList &values = {})
{
    return toWhole(db.scalar(sql, values));
}

// A user's rights rows as "sect:SEDR" words ("-" for a right not held), in section order.
QStringList rightsRows(Database &db, int user)
{
    // The seven words a user should have come back as one list, so a test comparing it whole also
    // notices a missing or surplus row.
    QStringList rows;
    // The column order matters: SV, Edt, Dlt and Rpt are matched to the letters S, E, D and R by
    // position alone. The sort by Sect lets callers find section s at index s - 1.
    for (const Row &r :
         db.rows("select Sect, SV, Edt, Dlt, Rpt from UsrRight where UsrID = ? order by Sect",
                 {user})) {
        QString word = QString::number(toWhole(r.value(0))) + ':';
        const char letters[] = "SEDR";
        // Column 0 is the section, so letter i belongs to column i + 1. A row of 6, 1, 0, 0, 1
        // becomes "6:S--R".
        for (int i = 0; i < 4; ++i)
            word += toWhole(r.value(i + 1)) ? QChar(letters[i]) : QChar('-');
        rows << word;
    }
    return rows;
}

// What rightsRows gives for a user who has all seven section rows with nothing switched on. Having
// no rows at all is a different result: an empty list.
QStringList noRights()
{
    QStringList rows;
    for (int s = 1; s <= 7; ++s)
        rows << QString::number(s) + ":----";
    return rows;
}

// Reads the column exactly as stored, so a test can tell an untouched password from one that was
// written again.
QString storedPassword(Database &db, int user)
{
    return toText(db.scalar("select PW from USR where UsrID = ?", {user}));
}

} // namespace

// Each test slot builds its own TestDatabase, so nothing carries over from one test, or one data
// row, to the next. A slot with a `_data` partner runs once per row. Two slots, saveUser and
// changeAdminPassword, bear the name of the function they test; inside the class that name means
// the slot, hence the `celvano::` in front of the calls.
class tst_users : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void saveUser_data();
    void saveUser();
    void newUserTakesTheNextFreeNumber();
    void deleteUserTakesItsRights();
    void saveRights_data();
    void saveRights();
    void changeOwnPassword_data();
    void changeOwnPassword();
    void changeOwnPasswordTwiceAndMeanwhile();
    void adminGate_data();
    void adminGate();
    void changeAdminPassword_data();
    void changeAdminPassword();
    void ownerAloneReplacesTheDefault_data();
    void ownerAloneReplacesTheDefault();
};

void tst_users::saveUser_data()
{
    // User 1 "anna" with password "Old 1" exists. `id` is the user being edited
    // (0 a new one, 5 one deleted elsewhere meanwhile).
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    // Empty means the save must be accepted.
    QTest::addColumn<QString>("refusal");
    // The number expected in the entry afterwards: a new user gets 2, because anna holds 1.
    QTest::addColumn<int>("savedAs");
    QTest::addColumn<QString>("storedLogin");
    QTest::addColumn<QString>("signsInWith");
    QTest::newRow("new user") << 0 << "bilal"
                              << "Pw 2"
                              << "" << 2 << "bilal"
                              << "Pw 2";
    QTest::newRow("new user, name trimmed") << 0 << "  bilal "
                                            << "Pw 2"
                                            << "" << 2 << "bilal"
                                            << "Pw 2";
    QTest::newRow("new user, quote kept as text") << 0 << "o'neil"
                                                  << "it's"
                                                  << "" << 2 << "o'neil"
                                                  << "it's";
    // For a new user an empty password is a real one, hashed and good for signing in. Only when
    // editing does an empty box mean "keep the old one".
    QTest::newRow("new user, empty password") << 0 << "bilal"
                                              << ""
                                              << "" << 2 << "bilal"
                                              << "";
    // On the refused rows the three last columns are not read, because saveUser returns before it
    // reaches them.
    QTest::newRow("empty name refused") << 0 << ""
                                        << "Pw 2"
                                        << "Enter User Name Please" << 0 << ""
                                        << "";
    // Uses id 1 so that a refused edit can be seen to leave anna's name and password as they were.
    QTest::newRow("blank name refused") << 1 << "   "
                                        << "Pw 2"
                                        << "Enter User Name Please" << 1 << "anna"
                                        << "Old 1";
    QTest::newRow("edit, empty box keeps password") << 1 << "Anna K"
                                                    << ""
                                                    << "" << 1 << "Anna K"
                                                    << "Old 1";
    QTest::newRow("edit, new password") << 1 << "anna"
                                        << "New 3"
                                        << "" << 1 << "anna"
                                        << "New 3";
    // The edit is not refused: the user comes back under the number being edited, 5, and not under
    // the next free number 2.
    QTest::newRow("edit of a user deleted meanwhile") << 5 << "zara"
                                                      << "Z 5"
                                                      << "" << 5 << "zara"
                                                      << "Z 5";
}

void tst_users::saveUser()
{
    QFETCH(int, id);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, refusal);
    QFETCH(int, savedAs);
    QFETCH(QString, storedLogin);
    QFETCH(QString, signsInWith);
    TestDatabase t;
    Database &db = t.db();
    // The data rows count on anna being user 1, so this is checked before anything else.
    QCOMPARE(addUser(db, "anna", "Old 1"), 1);
    // One right is switched on so that an edit which reset the rights would show up below as
    // "2:----".
    db.run("update UsrRight set SV = 1 where UsrID = 1 and Sect = 2");

    UserEntry entry{id, login, password};
    // A Check holds a message when the action was refused and is empty when it went through, so
    // `refused` reads as a condition and its fields may be used only when it is set.
    const Check refused = celvano::saveUser(db, entry);
    QCOMPARE(refused ? refused->text : QString(), refusal);
    if (refused) {
        QCOMPARE(refused->title, QStringLiteral("Name"));
        QCOMPARE(refused->focus, QStringLiteral("Text3"));
        // A refusal must write nothing: there is still one user, and she signs in as before.
        QCOMPARE(count(db, "select count(*) from USR"), 1);
        QVERIFY(checkSignIn(db, "anna", "Old 1"));
        return;
    }
    // saveUser takes the entry by reference and leaves the user's number in it, which is how a new
    // entry goes from 0 to 2.
    QCOMPARE(entry.id, savedAs);
    QCOMPARE(toText(db.scalar("select Login from USR where UsrID = ?", {savedAs})), storedLogin);
    const QString stored = storedPassword(db, savedAs);
    QVERIFY(isPasswordHash(stored));
    // Every string contains the empty string, so the search for the plain password is skipped when
    // there is none to look for.
    QVERIFY(signsInWith.isEmpty() || !stored.contains(signsInWith));
    // Signs in with the stored name, not the typed one: for the row with blanks that is "bilal",
    // not "  bilal ".
    const auto user = checkSignIn(db, storedLogin, signsInWith);
    QVERIFY(user);
    QCOMPARE(user->id, savedAs);
    // Number 1 is the edit of anna. The other accepted rows, saved as 2 or 5, add a user beside
    // her.
    if (savedAs == 1) {
        // Editing leaves the rights alone.
        QCOMPARE(rightsRows(db, 1).at(1), QStringLiteral("2:S---"));
        // A newly typed password must end the old one. With the box left empty "Old 1" stays
        // valid, so that row skips the check.
        QVERIFY(password.isEmpty() || !checkSignIn(db, storedLogin, "Old 1"));
    } else {
        // A user added by a save gets a full set of seven rows with nothing granted. This covers
        // number 5 as well, which was entered as an edit.
        QCOMPARE(rightsRows(db, savedAs), noRights());
        QCOMPARE(count(db, "select count(*) from USR"), 2);
    }
}

// The number is settled when the save runs, against what the database holds at that moment, and
// not when the screen opened.
void tst_users::newUserTakesTheNextFreeNumber()
{
    TestDatabase t;
    Database &db = t.db();
    addUser(db, "anna", "a");
    // Number 2 was proposed on this screen; meanwhile another computer took it.
    auto other = t.openAnother();
    addUser(*other, "omar", "o", true);
    // Rights rows left behind under number 3 by older data.
    db.run("insert into UsrRight (UsrID, Sect, Edt, Dlt, Rpt, SV) values (3, 6, 1, 1, 1, 1)");

    UserEntry entry{0, "bilal", "b"};
    QVERIFY(!celvano::saveUser(db, entry));
    // 1 is anna and 2 is omar by now, so the new user must become 3. Taking 2 would have
    // overwritten omar.
    QCOMPARE(entry.id, 3);
    // The leftover row had section 6 fully on. If it survived, bilal would start with rights
    // nobody gave him.
    QCOMPARE(rightsRows(db, 3), noRights());
    QVERIFY(checkSignIn(db, "omar", "o"));
    QCOMPARE(rightsRows(db, 2).at(5), QStringLiteral("6:SEDR"));

    // Saving again edits the same user instead of adding another.
    entry.login = "bilal r";
    // An empty password on an entry that has a number keeps the stored one, so "b" must still work
    // under the new name.
    entry.password.clear();
    QVERIFY(!celvano::saveUser(db, entry));
    QCOMPARE(entry.id, 3);
    // anna, omar and bilal. A fourth row would mean the second save had added a user, which is
    // what would happen if the entry still held 0.
    QCOMPARE(count(db, "select count(*) from USR"), 3);
    QVERIFY(checkSignIn(db, "bilal r", "b"));
}

void tst_users::deleteUserTakesItsRights()
{
    TestDatabase t;
    Database &db = t.db();
    addUser(db, "anna", "a", true);
    const int bilal = addUser(db, "bilal", "b", true);
    celvano::deleteUser(db, bilal);
    QCOMPARE(count(db, "select count(*) from USR where UsrID = ?", {bilal}), 0);
    QCOMPARE(count(db, "select count(*) from UsrRight where UsrID = ?", {bilal}), 0);
    // anna was made with all rights, so her seven rows show that the delete was limited to one
    // user.
    QCOMPARE(count(db, "select count(*) from UsrRight where UsrID = 1"), 7);
    QVERIFY(!checkSignIn(db, "bilal", "b"));
    // A user saved next under the freed number starts without rights.
    UserEntry entry{0, "chand", "c"};
    QVERIFY(!celvano::saveUser(db, entry));
    // Number 2 is given out again, so rights left over from bilal would pass to chand if neither
    // the delete nor the save cleared them.
    QCOMPARE(entry.id, bilal);
    QCOMPARE(rightsRows(db, bilal), noRights());
}

void tst_users::saveRights_data()
{
    // Granted rights as "sect:SEDR" words; the rows before are all on, or missing.
    QTest::addColumn<QStringList>("granted");
    QTest::addColumn<bool>("rowsMissingBefore");
    QTest::addColumn<QStringList>("expected");
    QStringList bank = noRights();
    // The list starts at section 1, so index 5 is section 6.
    bank[5] = "6:S--R";
    QTest::newRow("bank save and reports") << QStringList{"6:S--R"} << false << bank;
    QTest::newRow("nothing granted") << QStringList{} << false << noRights();
    QStringList mixed = noRights();
    mixed[0] = "1:SEDR";
    mixed[6] = "7:-ED-";
    // Section 4 is one of the rows removed beforehand and is granted nothing here, yet it is
    // expected as "4:----": saving creates the missing rows and not just those with a right in
    // them.
    QTest::newRow("rows missing before") << QStringList{"1:SEDR", "7:-ED-"} << true << mixed;
}

void tst_users::saveRights()
{
    QFETCH(QStringList, granted);
    QFETCH(bool, rowsMissingBefore);
    QFETCH(QStringList, expected);
    TestDatabase t;
    Database &db = t.db();
    // Both users start with every right on. That way a right left out of `granted` has to be
    // switched off by the save, and a save that reached the other user would be noticed.
    const int user = addUser(db, "anna", "a", true);
    const int other = addUser(db, "bilal", "b", true);
    if (rowsMissingBefore)
        db.run("delete from UsrRight where UsrID = ? and Sect in (1, 4, 7)", {user});

    // Indexed by section number, 1 to 7; index 0 is not used. It starts with nothing granted, so
    // sections without a word in `granted` are saved as off.
    SectionRightsTable rights{};
    for (const QString &word : granted) {
        Rights &r = rights[size_t(word.left(1).toInt())];
        // The section digit is at 0, the colon at 1 and the letters at 2 to 5. "7:-ED-" thus turns
        // on edit and remove in section 7. A single digit is enough because there are only seven
        // sections.
        r = Rights{word[2] == 'S', word[3] == 'E', word[4] == 'D', word[5] == 'R'};
    }
    QVERIFY(!saveUserRights(db, user, rights));
    QCOMPARE(rightsRows(db, user), expected);
    QCOMPARE(count(db,
                   "select count(*) from UsrRight where UsrID = ? and SV = 1 and Edt = 1 and Dlt = "
                   "1 and Rpt = 1",
                   {other}),
             7);
    // What the rights tab shows again and what the next sign-in loads.
    SectionRightsTable loaded{};
    UserRights(db, user, loaded);
    for (int s = 1; s <= 7; ++s) {
        QCOMPARE(loaded[size_t(s)].save, rights[size_t(s)].save);
        QCOMPARE(loaded[size_t(s)].reports, rights[size_t(s)].reports);
        QCOMPARE(loaded[size_t(s)].edit, rights[size_t(s)].edit);
        QCOMPARE(loaded[size_t(s)].remove, rights[size_t(s)].remove);
    }

    // A user who is gone (or none chosen) is refused and nothing is written.
    celvano::deleteUser(db, other);
    // `other` is a number that was in use until a moment ago, 0 one that never was. Both must be
    // refused without leaving rights rows that a later user with that number could pick up.
    for (int missing : {other, 0}) {
        const Check refused = saveUserRights(db, missing, rights);
        QVERIFY(refused);
        QCOMPARE(refused->title, QStringLiteral("Save"));
        QCOMPARE(count(db, "select count(*) from UsrRight where UsrID = ?", {missing}), 0);
    }
}

void tst_users::changeOwnPassword_data()
{
    // The user's password is "Abc 1".
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    QTest::addColumn<QString>("focus");
    const QString wrong = QStringLiteral("Previous Password is incorrect. Try again, please");
    const QString differ = QStringLiteral("New password does not match in two boxes");
    QTest::newRow("accepted") << "Abc 1"
                              << "Xyz 2"
                              << "Xyz 2"
                              << ""
                              << "";
    QTest::newRow("quote in new password") << "Abc 1"
                                           << "it's"
                                           << "it's"
                                           << ""
                                           << "";
    // Unlike the administrator's edit, where an empty box keeps the password, two empty boxes here
    // do set an empty password.
    QTest::newRow("empty new password") << "Abc 1"
                                        << ""
                                        << ""
                                        << ""
                                        << "";
    // Upper and lower case count in the previous password.
    QTest::newRow("previous in other case") << "abc 1"
                                            << "Xyz 2"
                                            << "Xyz 2" << wrong << "Text3";
    // Nothing is trimmed before the comparison, so one blank too many is a wrong password.
    QTest::newRow("previous with trailing blank") << "Abc 1 "
                                                  << "Xyz 2"
                                                  << "Xyz 2" << wrong << "Text3";
    // Both faults at once: the previous password is looked at first, so its message and its box
    // win over the mismatch.
    QTest::newRow("previous wrong before a mismatch") << "nope"
                                                      << "Xyz 2"
                                                      << "xyz 2" << wrong << "Text3";
    // The two boxes must agree letter for letter; "Xyz 2" and "xyz 2" do not. The focus goes to
    // Text2 here, and to Text3 when the previous password was wrong.
    QTest::newRow("confirmation differs") << "Abc 1"
                                          << "Xyz 2"
                                          << "xyz 2" << differ << "Text2";
    QTest::newRow("confirmation has a blank more") << "Abc 1"
                                                   << "Xyz 2"
                                                   << "Xyz 2 " << differ << "Text2";
}

void tst_users::changeOwnPassword()
{
    QFETCH(QString, previous);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(QString, refusal);
    QFETCH(QString, focus);
    TestDatabase t;
    Database &db = t.db();
    const int user = addUser(db, "anna", "Abc 1");
    // Another user with the same password is never touched.
    const int other = addUser(db, "bilal", "Abc 1");
    // Kept so that a refusal can be shown to leave the column unchanged to the last character,
    // which a successful sign-in alone would not prove.
    const QString before = storedPassword(db, user);

    QString hash;
    // The last argument receives the newly stored hash. It is filled only when the change is
    // accepted and can be left out, as the next test does.
    const Check refused = changeUserPassword(db, user, previous, newPassword, confirmation, &hash);
    QCOMPARE(refused ? refused->text : QString(), refusal);
    QVERIFY(checkSignIn(db, "bilal", "Abc 1"));
    if (refused) {
        QCOMPARE(refused->title, QStringLiteral("Password"));
        QCOMPARE(refused->focus, focus);
        QCOMPARE(storedPassword(db, user), before);
        QVERIFY(hash.isEmpty());
        return;
    }
    QCOMPARE(storedPassword(db, user), hash);
    QVERIFY(checkSignIn(db, "anna", newPassword));
    QVERIFY(!checkSignIn(db, "anna", "Abc 1"));
    QVERIFY(newPassword.isEmpty() || !hash.contains(newPassword));
    // Two users may share a password: the name decides who signs in, so bilal still comes back as
    // himself.
    QCOMPARE(checkSignIn(db, "bilal", "Abc 1")->id, other);
}

void tst_users::changeOwnPasswordTwiceAndMeanwhile()
{
    TestDatabase t;
    Database &db = t.db();
    const int user = addUser(db, "anna", "one");
    QVERIFY(!changeUserPassword(db, user, "one", "two", "two"));
    // The second change needs the password set by the first.
    QVERIFY(changeUserPassword(db, user, "one", "three", "three"));
    QVERIFY(!changeUserPassword(db, user, "two", "three", "three"));
    QVERIFY(checkSignIn(db, "anna", "three"));
    // The administrator set another password meanwhile: the old one no longer counts.
    UserEntry entry{user, "anna", "admin set"};
    QVERIFY(!celvano::saveUser(db, entry));
    QVERIFY(changeUserPassword(db, user, "three", "four", "four"));
    QVERIFY(checkSignIn(db, "anna", "admin set"));
    // A user who is gone cannot change anything.
    celvano::deleteUser(db, user);
    // "admin set" was right until the delete, so the refusal comes from the missing user and not
    // from a mistyped password.
    QVERIFY(changeUserPassword(db, user, "admin set", "x", "x"));
}

void tst_users::adminGate_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::newRow("exact") << "Pemta"
                           << "Pemta" << true;
    // Blanks and tabs around the typed password are forgiven at the gate, while upper and lower
    // case are not.
    QTest::newRow("blanks around") << "Pemta"
                                   << "  Pemta\t" << true;
    QTest::newRow("other case") << "Pemta"
                                << "pemta" << false;
    QTest::newRow("other case with blanks") << "Pemta"
                                            << " PEMTA " << false;
    QTest::newRow("empty") << "Pemta"
                           << "" << false;
    // The stored password ends in a blank itself. Comparing only the trimmed text, "Pem ta", would
    // lock out its owner, so what was typed must also count exactly as it stands.
    QTest::newRow("stored with a blank of its own") << "Pem ta "
                                                    << "Pem ta " << true;
}

void tst_users::adminGate()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    TestDatabase t;
    setAdminPassword(t.db(), stored);
    QCOMPARE(checkAdminGate(t.db(), typed), opens);
    // An older Base64 row 9 answers the same.
    t.db().run("update Info set Vallu2 = ? where Nbr = 9", {legacyAdminEncoding(stored)});
    QCOMPARE(checkAdminGate(t.db(), typed), opens);
}

void tst_users::changeAdminPassword_data()
{
    // The administrator password is "Pemta".
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("focus");
    const QString wrong = QStringLiteral("Previous Admin Password is incorrect. Plz Try Again.");
    const QString differ = QStringLiteral("Confirm password does not match. Retry it please");
    QTest::newRow("accepted") << "Pemta"
                              << "Shop 7"
                              << "Shop 7"
                              << ""
                              << "";
    // The change is stricter than the gate: " Pemta" would open the gate but does not count as the
    // old password here.
    QTest::newRow("old with blanks") << " Pemta"
                                     << "Shop 7"
                                     << "Shop 7" << wrong << "Text7";
    QTest::newRow("old in other case") << "PEMTA"
                                       << "Shop 7"
                                       << "Shop 7" << wrong << "Text7";
    QTest::newRow("confirmation differs") << "Pemta"
                                          << "Shop 7"
                                          << "shop 7" << differ << "Text8";
}

void tst_users::changeAdminPassword()
{
    QFETCH(QString, old);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(QString, refusal);
    QFETCH(QString, focus);
    TestDatabase t;
    // The fresh database has no administrator password yet, so this sets "Pemta", the one the data
    // rows start from.
    ensureAdminPassword(t.db(), "Pemta");

    const Check refused = celvano::changeAdminPassword(t.db(), old, newPassword, confirmation);
    QCOMPARE(refused ? refused->text : QString(), refusal);
    // Another connection, as after a restart, sees what was stored.
    auto later = t.openAnother();
    if (refused) {
        QCOMPARE(refused->title, QStringLiteral("Password"));
        QCOMPARE(refused->focus, focus);
        QVERIFY(verifyAdminPassword(*later, "Pemta"));
        return;
    }
    // Read straight from the table to show that the new password is kept as a hash and does not
    // appear in plain text.
    const QString row9 = toText(later->scalar("select Vallu2 from Info where Nbr = 9"));
    QVERIFY(isPasswordHash(row9));
    QVERIFY(!row9.contains(newPassword));
    QVERIFY(checkAdminGate(*later, newPassword));
    QVERIFY(!checkAdminGate(*later, "Pemta"));
    // ensureAdminPassword at the next start leaves the change alone.
    ensureAdminPassword(*later, "Pemta");
    // Had the second ensureAdminPassword put "Pemta" back, every restart would undo the
    // administrator's change.
    QVERIFY(checkAdminGate(*later, newPassword));
}

void tst_users::ownerAloneReplacesTheDefault_data()
{
    // `users`: users 1, 2, ... made in turn, each with "all" rights, "none", or "all but
    // one" (no Reports right in Expenses); "gone" is deleted once all are made.
    QTest::addColumn<QStringList>("users");
    QTest::addColumn<int>("signedIn"); // 0: nobody
    QTest::addColumn<bool>("stillDefault");
    // What isOwner must answer. `allowed` is kept apart from it because the last two rows let
    // someone through who is not the owner.
    QTest::addColumn<bool>("owner");
    QTest::addColumn<bool>("allowed");
    // The first user counts as owner by place alone, even with no rights at all.
    QTest::newRow("first user, without rights")
        << QStringList{"none", "all"} << 1 << true << true << true;
    QTest::newRow("later user holding every right")
        << QStringList{"none", "all"} << 2 << true << true << true;
    // A later user needs every right in every section; one missing is enough to lose the standing.
    QTest::newRow("user lacking one right")
        << QStringList{"all", "all but one"} << 2 << true << false << false;
    QTest::newRow("user without rights")
        << QStringList{"all", "none"} << 2 << true << false << false;
    QTest::newRow("nobody signed in") << QStringList{"all"} << 0 << true << false << false;
    QTest::newRow("a number without a user") << QStringList{"all"} << 9 << true << false << false;
    // The next user does not inherit the first one's place.
    QTest::newRow("first user deleted")
        << QStringList{"gone", "none"} << 2 << true << false << false;
    // The signed-in user is still no owner, but the restriction ends with the default password, so
    // the gate lets him pass.
    QTest::newRow("password no longer the default")
        << QStringList{"all", "none"} << 2 << false << false << true;
    // Nobody can sign in yet: the first user is made through the administrator screen.
    QTest::newRow("no users yet") << QStringList{} << 0 << true << false << true;
}

// While the administrator password is the default anyone can read in Celvano.ini, only
// the owner may replace it; once replaced, it works for whoever knows it.
void tst_users::ownerAloneReplacesTheDefault()
{
    QFETCH(QStringList, users);
    QFETCH(int, signedIn);
    QFETCH(bool, stillDefault);
    QFETCH(bool, owner);
    QFETCH(bool, allowed);
    TestDatabase t;
    Database &db = t.db();
    ensureAdminPassword(db, "Pemta");
    if (!stillDefault)
        setAdminPassword(db, "Own3r-Chosen");
    for (int i = 0; i < users.size(); ++i) {
        // "none" and "gone" both fall through to a user without rights.
        const bool all = users[i] == "all" || users[i] == "all but one";
        const int user = addUser(db, QStringLiteral("user%1").arg(i + 1), "pw", all);
        // `signedIn` refers to users by their place in the list, which works only while numbers
        // are handed out as 1, 2, 3.
        QCOMPARE(user, i + 1);
        if (users[i] == "all but one")
            db.run("update UsrRight set Rpt = 0 where UsrID = ? and Sect = 7", {user});
    }
    // Deleting has to wait for this second loop. Removing user 1 straight away would free his
    // number, and the next user would be made as number 1 and become the owner.
    for (int i = 0; i < users.size(); ++i)
        if (users[i] == "gone")
            deleteUser(db, i + 1);
    QCOMPARE(isOwner(db, signedIn), owner);
    const Check gate = refuseDefaultToNonOwner(db, signedIn, "Pemta");
    QCOMPARE(!gate, allowed);
    // The steps below replace "Pemta" as the current password, so they make sense only for rows
    // where it still is.
    if (!stillDefault)
        return;
    // Choosing a new password applies the same restriction by itself, so a caller that skipped the
    // gate gets no further.
    const Check chosen = chooseAdminPassword(db, signedIn, "Pemta", "Sh0p-Owner", "Sh0p-Owner");
    QCOMPARE(!chosen, allowed);
    if (allowed) {
        QVERIFY(checkAdminGate(db, "Sh0p-Owner"));
        QVERIFY(!adminPasswordIsDefault(db, "Pemta"));
        return;
    }
    // The gate and the choice must refuse with the same words, so the user reads one explanation
    // wherever he is stopped.
    QCOMPARE(chosen->text, gate->text);
    QVERIFY2(chosen->text.startsWith("Only the shop's owner can use the administrator password "
                                     "while it is the default"),
             qPrintable(chosen->text));
    QCOMPARE(chosen->icon, MessageIcon::Error);
    // After a refusal the default is still in force and the password that was asked for opens
    // nothing.
    QVERIFY(adminPasswordIsDefault(db, "Pemta"));
    QVERIFY(!checkAdminGate(db, "Sh0p-Owner"));
}

// These tests need no window, so they run on a plain QCoreApplication and without a display. The
// moc file is included because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_users)
#include "tst_users.moc"
