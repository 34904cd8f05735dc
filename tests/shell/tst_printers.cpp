// Each counter's own printer list: adding, removing, the current mark and F6's step.
#include "common/TestDatabase.h"
#include "shell/Printers.h"

#include <QRegularExpression>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

// Every case is a little script of steps run by one function, so a new case needs only a new row
// unless it needs a new kind of step.
class tst_printers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void steps_data();
    void steps();
};

namespace {

const QString Here = QStringLiteral("[ POS1 ]");
const QString There = QStringLiteral("[ POS2 ]");

// "1 A*, 2 B": each row's number and name, the current one starred.
QString listOf(Database &db, const QString &compN)
{
    QStringList shown;
    // Builds a new PrinterList from the database and the computer's name alone, so the text shows
    // what was stored and not what the list under test remembers.
    for (const PrinterRow &row : PrinterList(db, compN).rows())
        shown << QStringLiteral("%1 %2%3").arg(row.sno).arg(row.name, row.current ? "*" : "");
    return shown.join(", ");
}

} // namespace

void tst_printers::steps_data()
{
    // Each step: "add NAME", "add NAME@POS2" (the other counter), "add NAME!" (refused),
    // "current SNO", "remove SNO" or "next"; "=NO NAME" after it is the current printer
    // it leaves.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("here");
    QTest::addColumn<QString>("there");
    // The second F6 starts from 2 B, the last printer, and so comes round to 1 A; the star in the
    // final list follows it.
    QTest::newRow("F6 with A current and B")
        << QStringList{"add A", "add B", "current 1=1 A", "next=2 B", "next=1 A"} << "1 A*, 2 B"
        << "";
    QTest::newRow("F6 after the last goes back to the first")
        << QStringList{"add A", "add B", "add C", "current 3=3 C", "next=1 A", "next=2 B"}
        << "1 A, 2 B*, 3 C"
        << "";
    // With nothing to step to, the answer is number 1 with the name "0". The second step passes
    // that 1 back in and must get the same again.
    QTest::newRow("F6 with no printers") << QStringList{"next=1 0", "next=1 0"} << ""
                                         << "";
    // Rows 1 A and 3 C remain after B goes. C moves up to number 2, and the mark falls to A.
    QTest::newRow("removing the current marks the first remaining")
        << QStringList{"add A", "add B", "add C", "current 2=2 B", "remove 2=1 A"} << "1 A*, 2 C"
        << "";
    // C keeps the mark but moves from 3 to 2, so the printer returned must carry the new number.
    QTest::newRow("removing another keeps the mark, renumbered")
        << QStringList{"add A", "add B", "add C", "current 3=3 C", "remove 1=2 C"} << "1 B, 2 C*"
        << "";
    // Removing the last one returns "0 0", unlike the "1 0" that stepping through an empty list
    // gives.
    QTest::newRow("removing the only printer")
        << QStringList{"add A", "current 1=1 A", "remove 1=0 0"} << ""
        << "";
    // Numbers count per computer: three printers on the other one do not push A to 4, and marking
    // A stars nothing there.
    QTest::newRow("a second computer's first printer is number 1")
        << QStringList{"add X@POS2", "add Y@POS2", "add Z@POS2", "add A", "current 1=1 A"} << "1 A*"
        << "1 X, 2 Y, 3 Z";
    // No step marks A by hand, yet it ends up starred: stepping stores the mark as well as
    // returning the printer.
    QTest::newRow("two computers list the same printer")
        << QStringList{"add A@POS2", "add A", "next=1 A"} << "1 A*"
        << "1 A";
    QTest::newRow("a printer is added once")
        << QStringList{"add A", "add B", "add A!"} << "1 A, 2 B"
        << "";
}

void tst_printers::steps()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, here);
    QFETCH(QString, there);
    TestDatabase t;
    Database &db = t.db();
    // Made once, before any printer exists, while the adds below go through other PrinterList
    // objects. It therefore has to notice rows that it did not add itself.
    PrinterList list(db, Here);
    CurrentPrinter current;
    for (const QString &step : steps) {
        // "current 3=3 C" splits into the action "current 3", whose argument is "3", and the
        // expected "3 C". A bare "next" has an empty argument.
        const QString action = step.section('=', 0, 0);
        const QString argument = action.section(' ', 1);
        if (action.startsWith("add")) {
            const bool refused = argument.endsWith('!');
            const bool other = argument.endsWith("@POS2");
            // Cuts the marker off: both "A!" and "A@POS2" give "A".
            const QString name = argument.section(QRegularExpression("[!@]"), 0, 0);
            const Check refusal = PrinterList(db, other ? There : Here).add(name);
            // A Check with a value is a refusal, so this fails both for a wanted add that is
            // refused and for a duplicate that gets in.
            QVERIFY2(refusal.has_value() == refused, qPrintable(step));
            if (refusal) {
                QCOMPARE(refusal->text, "Selected printer already exist. Cannot add again");
                QCOMPARE(refusal->title, "Printer exist");
            }
        } else if (action.startsWith("current")) {
            current = list.makeCurrent(argument.toInt());
        } else if (action.startsWith("remove")) {
            current = list.remove(argument.toInt());
        } else {
            // Catches a misspelt step in the table, which would otherwise run as F6.
            QCOMPARE(action, "next");
            current = list.next(current.no);
        }
        // Steps without "=" are not checked here; only the final lists show their effect.
        if (step.contains('='))
            QCOMPARE(QStringLiteral("%1 %2").arg(current.no).arg(current.name),
                     step.section('=', 1));
    }
    QCOMPARE(listOf(db, Here), here);
    QCOMPARE(listOf(db, There), there);
}

QTEST_GUILESS_MAIN(tst_printers)
#include "tst_printers.moc"
