// The current printer of this computer, the main window's captions and the calculator look-up.
#include "common/TestDatabase.h"
#include "shell/DesktopPrograms.h"
#include "shell/StartOfDay.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

// Checks three start-up helpers against fixed expectations: the current printer read from the
// database, the window captions and the calculator look-up. The printer and calculator slots are
// data-driven: Qt Test runs each once per row of its matching _data slot, so column names and
// types there must agree with the QFETCH lines. Each row builds its own database or temporary
// folder, so no row depends on another.
class tst_startofday : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void currentPrinter_data();
    void currentPrinter();
    void captions();
    void calculator_data();
    void calculator();
};

void tst_startofday::currentPrinter_data()
{
    // Printer rows as "computer:name:current" separated by commas.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("no");
    QTest::addColumn<QString>("name");
    // With no match the expected result is number 0 and the text "0", not an empty name.
    QTest::newRow("no printer rows") << "" << 0 << "0";
    QTest::newRow("none current") << "[ POS1 ]:Laser:0,[ POS1 ]:Receipt:0" << 0 << "0";
    QTest::newRow("the current one")
        << "[ POS1 ]:Laser:0,[ POS1 ]:Receipt 80mm:1" << 2 << "Receipt 80mm";
    QTest::newRow("another computer's") << "[ POS2 ]:Laser:1,[ POS1 ]:Receipt:0" << 0 << "0";
    // Three rows are flagged current, but only the third has exactly "[ POS1 ]"; missing brackets
    // or lower case must not match, so the number is 3.
    QTest::newRow("key must match whole")
        << "POS1:Laser:1,[ pos1 ]:Ink:1,[ POS1 ]:Mine:1" << 3 << "Mine";
}

void tst_startofday::currentPrinter()
{
    QFETCH(QString, rows);
    QFETCH(int, no);
    QFETCH(QString, name);
    TestDatabase t;
    int sno = 0;
    // Skipping empty parts matters for the "no printer rows" case: an empty string would otherwise
    // yield one part without the fields f[1] and f[2].
    for (const QString &row : rows.split(',', Qt::SkipEmptyParts)) {
        const QStringList f = row.split(':');
        // SNO counts from 1 in list order, which is why the second printer is expected as number
        // 2.
        t.db().run("insert into DefaultPrinter (SNO, PrinterName, Def, CompN) values (?, ?, ?, ?)",
                   {++sno, f[1], t.db().dialect().yesNo(f[2] == "1"), f[0]});
    }
    const CurrentPrinter printer = readCurrentPrinter(t.db(), "[ POS1 ]");
    QCOMPARE(printer.no, no);
    QCOMPARE(printer.name, name);
}

void tst_startofday::captions()
{
    QCOMPARE(signedOutCaption(), QStringLiteral("Celvano software"));
    QCOMPARE(signedInCaption("0"), QStringLiteral("Celvano System    (Printer : 0 )"));
    QCOMPARE(signedInCaption("HP LaserJet"),
             QStringLiteral("Celvano System    (Printer : HP LaserJet )"));
}

void tst_startofday::calculator_data()
{
    QTest::addColumn<QStringList>("installed"); // programs on the search path
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("found");
    QTest::newRow("none") << QStringList{} << ""
                          << "";
    // xcalc is listed first yet kcalc is expected, so the order of installation must not decide.
    QTest::newRow("first of the usual") << QStringList{"xcalc", "kcalc"} << ""
                                        << "kcalc";
    QTest::newRow("configured first") << QStringList{"kcalc", "qalculate"} << "qalculate"
                                      << "qalculate";
    QTest::newRow("configured missing") << QStringList{"galculator"} << "speedcrunch"
                                        << "galculator";
    // A leading '-' marks a program created without execute permission; it is stripped from the
    // file name.
    QTest::newRow("not executable") << QStringList{"-gnome-calculator"} << ""
                                    << "";
}

void tst_startofday::calculator()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, configured);
    QFETCH(QString, found);
    QTemporaryDir bin;
    for (QString program : installed) {
        const bool executable = !program.startsWith('-');
        program.remove(0, executable ? 0 : 1);
        QFile file(bin.filePath(program));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFile::ExeOwner);
    }
    const QString program = findCalculator(configured, {bin.path()});
    QCOMPARE(program, found.isEmpty() ? QString() : bin.filePath(found));
}

QTEST_GUILESS_MAIN(tst_startofday)
#include "tst_startofday.moc"
