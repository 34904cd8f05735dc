// The settings rows: heading flags, defaults and the in-memory copies.
#include "common/TestDatabase.h"
#include "foundation/AppState.h"
#include "foundation/Settings.h"

#include <QTest>

using namespace celvano;
using namespace celvano::test;

class tst_settings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void headingFlags_data();
    void headingFlags();
    void defaultsFillOnlyMissingValues();
    void inMemoryCopies();
};

// The two flags read the same value by different rules. The master flag is on for exactly 1; the
// others are on for anything but 0, so "2" and "-1" switch them on and leave the master off. A
// null is off for both.
void tst_settings::headingFlags_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("master");
    QTest::addColumn<bool>("other");
    QTest::newRow("1") << QVariant("1") << true << true;
    QTest::newRow("0") << QVariant("0") << false << false;
    QTest::newRow("2") << QVariant("2") << false << true;
    QTest::newRow("-1") << QVariant("-1") << false << true;
    QTest::newRow("null") << QVariant(QMetaType(QMetaType::QString)) << false << false;
}

void tst_settings::headingFlags()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, master);
    QFETCH(bool, other);
    TestDatabase t;
    // Made before the row is changed, so the flags must be read from the database when asked and
    // not kept from the start.
    SettingsStore settings(t.db());
    // Both rows get the same value, so a difference between the two results comes from the rule
    // and not from the data.
    t.db().run("update Info set Vallu2 = ? where Nbr in (1, 3)", {stored});
    QCOMPARE(settings.headingFlag(Heading::Master), master);
    QCOMPARE(settings.headingFlag(Heading::Sale), other);
    QCOMPARE(settings.headingFlag(Heading::Purchase), true); // another screen's row is its own
}

void tst_settings::defaultsFillOnlyMissingValues()
{
    TestDatabase t;
    Database &db = t.db();
    SettingsStore settings(db);
    // Rows 2, 4 and 5 cover the three cases: -1 and null are replaced by 1, while a 0 is the
    // shop's own choice and stays.
    db.run("update Info set Vallu2 = '-1' where Nbr = 2");
    db.run("update Info set Vallu2 = null where Nbr = 4");
    db.run("update Info set Vallu2 = '0' where Nbr = 5");
    db.run("update Info set Vallu2 = null where Nbr in (11, 12)");
    db.run("update Info set Vallu = null where Nbr = 19");
    settings.defaultHeadingFlags();
    settings.defaultEndNote();
    QCOMPARE(settings.vallu2(2).toString(), QString("1"));
    QCOMPARE(settings.vallu2(4).toString(), QString("1"));
    QCOMPARE(settings.vallu2(5).toString(), QString("0"));
    QCOMPARE(settings.vallu(19).toString(), QString("Invoice End Note"));
    settings.setVallu(19, "Shukriya");
    // Run a second time with a note in place, which must be kept.
    settings.defaultEndNote();
    QCOMPARE(settings.vallu(19).toString(), QString("Shukriya"));

    AppState state;
    // A value that no default gives, so the 0 found later must have been put there by
    // loadPrintOptions.
    state.PrintEndNote = 7;
    settings.loadPrintOptions(state); // gives rows 11 and 12 their default first
    QCOMPARE(settings.vallu2(11).toString(), QString("0"));
    QCOMPARE(settings.vallu2(12).toString(), QString("0"));
    QCOMPARE(state.PrintEndNote, 0);
    // A missing row reads as 0.
    db.run("delete from Info where Nbr = 10");
    QCOMPARE(settings.vallu2(10).toInt(), 0);
}

// Writes rows through the store, then loads them into AppState. Row 10 holds 3 so that MaxImei
// cannot be confused with an on/off value, and row 12 is left untouched so that PrintPrevBalance
// shows its default of 0.
void tst_settings::inMemoryCopies()
{
    TestDatabase t;
    SettingsStore settings(t.db());
    settings.setVallu(1, "Star Mobiles");
    settings.setVallu(2, "Shop 4, Hall Road");
    settings.setVallu2(8, "1");
    settings.setVallu2(10, "3");
    settings.setVallu2(11, "1");
    AppState state;
    settings.loadBusiness(state);
    settings.loadPrintOptions(state);
    QCOMPARE(state.BusinessName, QString("Star Mobiles"));
    QCOMPARE(state.BusinessAddress, QString("Shop 4, Hall Road"));
    QCOMPARE(state.BusinessPhone, QString()); // empty contact line, not "0"
    QVERIFY(state.ThermalPrinter);
    QCOMPARE(state.MaxImei, 3);
    QCOMPARE(state.PrintEndNote, 1);
    QCOMPARE(state.PrintPrevBalance, 0);
}

QTEST_GUILESS_MAIN(tst_settings)
#include "tst_settings.moc"
