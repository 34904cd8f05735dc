/*
 * Checks how report values become printed text and how report layouts are refused. Two of the
 * tests are table driven: a _data slot adds named columns and rows, and Qt Test then runs the slot
 * of the same name once for each row, which fetches its columns by those names. One path sends a
 * QVariant and a format string through formatValue, the other sends JSON through parseLayout and
 * expects a ReportError. The last test builds a Report from a good layout and reaches its controls
 * by name.
 */
#include "foundation/report/Report.h"
#include "foundation/report/ReportFormat.h"

#include <QtTest>

using namespace celvano;

// Values as reports print them, and layouts that must be refused with a clear message.
class tst_ReportFormat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formats_data();
    void formats();
    void badLayouts_data();
    void badLayouts();
    void unknownNamesAtRunTime();
};

void tst_ReportFormat::formats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // Passed on as the third argument of formatValue. It matters where the format is empty: a
    // qint64 of 1250000 prints as 1,250,000 with the flag, while 123456789012 without it keeps its
    // bare digits.
    QTest::addColumn<bool>("figure");

    // A null QVariant that still carries the type double. Reading it as a number yields 0, so null
    // has to be tested before the conversion or an empty column would print as 0.00.
    QTest::newRow("null prints nothing") << QVariant(QMetaType(QMetaType::Double)) << "0.00"
                                         << "" << false;
    QTest::newRow("general whole") << QVariant(250.0) << ""
                                   << "250" << false;
    QTest::newRow("general fraction") << QVariant(98.5) << "General"
                                      << "98.5" << false;
    // In binary doubles this sum is 0.30000000000000004; the general format has to round such
    // noise away without cutting real decimals such as 98.5.
    QTest::newRow("general sum noise") << QVariant(0.1 + 0.2) << ""
                                       << "0.3" << false;
    // Too large for a 32-bit integer, and it must not turn into exponent notation.
    QTest::newRow("general big whole") << QVariant(qint64(123456789012)) << ""
                                       << "123456789012" << false;
    // The pattern has no comma, yet thousands are grouped; here the zeros after the point only set
    // the number of decimals.
    QTest::newRow("fixed two places") << QVariant(1234.5) << "0.00"
                                      << "1,234.50" << false;
    QTest::newRow("fixed places grouped") << QVariant(1250000.0) << "0.00"
                                          << "1,250,000.00" << false;
    QTest::newRow("whole pattern grouped") << QVariant(28000) << "0"
                                           << "28,000" << false;
    QTest::newRow("negative fixed grouped") << QVariant(-10500.0) << "0.00"
                                            << "-10,500.00" << false;
    QTest::newRow("fixed rounds") << QVariant(2.346) << "0.00"
                                  << "2.35" << false;
    // Rounding to two places leaves zero, so the sign has to be decided on the rounded value;
    // taken from the original -0.001 it would give -0.00.
    QTest::newRow("no minus zero") << QVariant(-0.001) << "0.00"
                                   << "0.00" << false;
    QTest::newRow("grouped") << QVariant(1234567.0) << "#,##0"
                             << "1,234,567" << false;
    QTest::newRow("grouped negative") << QVariant(-40000) << "#,##0"
                                      << "-40,000" << false;
    QTest::newRow("grouped with places") << QVariant(21000.5) << "#,##0.00"
                                         << "21,000.50" << false;
    // Text that reads as a number is formatted like one. Text that does not, such as N/A in the
    // next row, passes through unchanged instead of becoming 0.
    QTest::newRow("number stored as text") << QVariant("42") << "0.00"
                                           << "42.00" << false;
    QTest::newRow("text under a number format") << QVariant("N/A") << "#,##0"
                                                << "N/A" << false;
    // SQLite has no date type of its own, so a date column can arrive as ISO text. The date
    // pattern makes formatValue parse it first; text that is no date, such as "soon", is printed
    // as it stands.
    QTest::newRow("date as stored by SQLite") << QVariant("2024-03-05") << "dd-MMM-yyyy"
                                              << "05-Mar-2024" << false;
    QTest::newRow("date value") << QVariant(QDate(2024, 12, 1)) << "dd-MMM-yyyy"
                                << "01-Dec-2024" << false;
    QTest::newRow("long date") << QVariant(QDate(2024, 3, 5)) << "dddd d MMMM yyyy"
                               << "Tuesday 5 March 2024" << false;
    // With an empty format the type of the value chooses the pattern: a QDate prints just as
    // dd-MMM-yyyy would print it.
    QTest::newRow("general date") << QVariant(QDate(2024, 3, 5)) << ""
                                  << "05-Mar-2024" << false;
    QTest::newRow("text under a date format") << QVariant("soon") << "dd-MMM-yyyy"
                                              << "soon" << false;
    // In Qt time patterns AP switches hh to the 12-hour clock, so 16 becomes 04 and PM is added.
    // The value is text here and a QTime in the next row.
    QTest::newRow("stored time, 12-hour") << QVariant("16:36:10") << "hh:mm:ss AP"
                                          << "04:36:10 PM" << false;
    QTest::newRow("morning time value") << QVariant(QTime(9, 5, 7)) << "hh:mm:ss AP"
                                        << "09:05:07 AM" << false;

    // Figures under "general": grouped, whole ones without decimals; other numbers
    // (document numbers, codes) stay plain digits.
    QTest::newRow("figure whole") << QVariant(28000.0) << ""
                                  << "28,000" << true;
    QTest::newRow("figure whole number type") << QVariant(qint64(1250000)) << ""
                                              << "1,250,000" << true;
    // A figure with a fraction is filled up to two places, 10500.5 to 10,500.50, whereas an
    // ordinary number under the general format keeps 98.5.
    QTest::newRow("figure fraction") << QVariant(10500.5) << ""
                                     << "10,500.50" << true;
    // Decimals already written in the text are kept although the amount is whole; the double
    // 28000.0 above loses them.
    QTest::newRow("figure set as digits") << QVariant("10500.00") << ""
                                          << "10,500.00" << true;
    // Commas already in the text must neither stop it from being handled as a figure nor be
    // doubled.
    QTest::newRow("figure set already grouped") << QVariant("1,250,000.00") << ""
                                                << "1,250,000.00" << true;
    QTest::newRow("figure negative") << QVariant(-40000) << ""
                                     << "-40,000" << true;
    QTest::newRow("figure text") << QVariant("-") << ""
                                 << "-" << true;
}

void tst_ReportFormat::formats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QFETCH(bool, figure);
    QCOMPARE(formatValue(value, format, figure), expected);
}

void tst_ReportFormat::badLayouts_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    // Stops inside the open controls array. Each row that uses it adds one control and then closes
    // the array, Section1, sections and the whole object with ]}}}, so the JSON itself is valid
    // and only the layout rule under test can fail.
    const QByteArray head =
        R"({"report": "rptX", "page": {"width": 9000}, "sections": {"Section1": {"height": 300,
        "controls": [)";
    QTest::newRow("broken JSON names the line")
        << QByteArray("{\n\"report\": \"rptX\",\n\"page\": {\n}}}") << "line 4";
    QTest::newRow("no width") << QByteArray(R"({"report": "rptX"})") << "\"width\"";
    QTest::newRow("unknown section") << QByteArray(R"({"report": "rptX", "page": {"width": 1},
        "sections": {"Section6": {}}})")
                                     << "unknown property \"Section6\"";
    // The message has to name the control, its section and the property, since a layout can hold
    // many controls.
    QTest::newRow("misspelt property")
        << head + R"({"type": "label", "name": "Label1", "rect": [0,0,1,1], "algin": "right"}]}}})"
        << "control Label1 of Section1 has an unknown property \"algin\"";
    QTest::newRow("unknown type") << head +
                                         R"({"type": "chart", "name": "C1", "rect": [0,0,1,1]}]}}})"
                                  << "control C1 of Section1 has no known \"type\"";
    QTest::newRow("short rect") << head + R"({"type": "label", "name": "L", "rect": [0,0,1]}]}}})"
                                << "\"rect\"";
    // The control is in Section1, where a text box may not name a field; the expected words refer
    // to the order of the boxes instead.
    QTest::newRow("detail box with a field")
        << head + R"({"type": "textbox", "name": "Text1", "rect": [0,0,1,1], "field": "CName"}]}}})"
        << "in their order";
    QTest::newRow("sum without a field")
        << head + R"({"type": "function", "name": "F", "rect": [0,0,1,1], "function": "sum"}]}}})"
        << "a sum needs the \"field\"";
    QTest::newRow("group without keys") << QByteArray(R"({"report": "rptX", "page": {"width": 1},
        "groups": [{"name": "Cat"}]})") << "group Cat needs \"keys\"";
}

void tst_ReportFormat::badLayouts()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    // QFAIL is reached only if parseLayout returns normally. Only ReportError is caught, so an
    // exception of another type fails the row too.
    try {
        parseLayout(json, QStringLiteral("test.json"));
        QFAIL("the layout was accepted");
    } catch (const ReportError &e) {
        // The name handed to parseLayout as its second argument must appear in this fixed opening;
        // the row's own fragment may stand anywhere after it.
        QVERIFY2(e.text().startsWith(QLatin1String("The report layout test.json cannot be read: ")),
                 qPrintable(e.text()));
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
}

void tst_ReportFormat::unknownNamesAtRunTime()
{
    Report report(parseLayout(
        R"({"report": "rptX", "page": {"width": 9000}, "sections": {"Section4": {"height": 300,
        "controls": [{"type": "label", "name": "LbComp", "rect": [0,0,100,100]}]}}})",
        "x"));
    // Set in lower case and read back in upper case, while the layout says LbComp: both lookups
    // must reach the same control.
    report.setText(QStringLiteral("lbcomp"), QStringLiteral("letter case does not matter"));
    QCOMPARE(report.control(QStringLiteral("LBCOMP")).value.toString(),
             QStringLiteral("letter case does not matter"));
    // A name that matches nothing throws instead of being ignored, so a misspelt control name in
    // calling code shows up at once. The same holds for setVisible below.
    QVERIFY_THROWS_EXCEPTION(ReportError,
                             report.setText(QStringLiteral("Label99"), QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(ReportError, report.setVisible(QStringLiteral("Section9"), false));
}

QTEST_MAIN(tst_ReportFormat)
#include "tst_reportformat.moc"
