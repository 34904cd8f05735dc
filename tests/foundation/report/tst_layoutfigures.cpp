/*
 * Checks the built-in report layouts, one test row per layout, for room to print very large
 * figures. One test rewrites the marked figure fields as captions with extreme values, lays out a
 * one-row report, measures each drawn figure against its box and its neighbours, then reads the
 * PDF back to see that the figures came out unbroken. The other test guards the marks themselves,
 * since a numeric field without one would escape the first test.
 */
#include "common/ReportTestSupport.h"
#include "foundation/report/ReportFormat.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

using namespace celvano;
using namespace celvano::test;

// Every figure field of every layout, filled with the largest figure the program takes,
// prints it whole, in a readable type, without touching another field.
class tst_LayoutFigures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void largestFigures_data();
    void largestFigures();
    void everyFigureMarked_data();
    void everyFigureMarked();

private:
    QTemporaryDir m_dir;
};

namespace {

// The widest form of each kind: separators and a sign.
QString widest(FigureKind kind)
{
    // These strings match the values in largest(), so both must change together: -1e12 is
    // -1,000,000,000,000.00 and -1e14 is -100,000,000,000,000.00.
    switch (kind) {
    case FigureKind::Amount:
        return QStringLiteral("-1,000,000,000,000.00");
    case FigureKind::Total:
        return QStringLiteral("-100,000,000,000,000.00");
    case FigureKind::Count:
        return QStringLiteral("9,999,999");
    case FigureKind::None:
        break;
    }
    return {};
}

double largest(FigureKind kind)
{
    // Anything but Amount and Total gets the count value; the caller has already left out None.
    return kind == FigureKind::Amount ? -1e12 : kind == FigureKind::Total ? -1e14 : 9999999.0;
}

ReportLayout readLayout(const QString &name)
{
    QFile file(QStringLiteral(":/layouts/") + name + QStringLiteral(".json"));
    // A file that cannot be opened gives a default layout. The tests compare layout.name with the
    // requested name to catch that.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseLayout(file.readAll(), name);
}

QStringList layoutNames()
{
    QStringList names = QDir(QStringLiteral(":/layouts")).entryList({QStringLiteral("*.json")});
    // Drops the five characters of ".json", so that "rptCompany.json" becomes "rptCompany".
    for (QString &name : names)
        name.chop(5);
    return names;
}

// Width of a text in twips, measured as a 1,440 dpi device lays it out.
double twipsWide(const QFont &font, const QString &text)
{
    // A twip is 1/1440 inch, so on this device one pixel is one twip and the advance compares
    // directly with the item rectangles. Metrics for the screen would depend on its resolution.
    static QImage device = [] {
        QImage image(8, 8, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(1440 / 0.0254));
        image.setDotsPerMeterY(qRound(1440 / 0.0254));
        return image;
    }();
    return QFontMetricsF(font, &device).horizontalAdvance(text);
}

bool isNumberFormat(const QString &format)
{
    // 0 and # are the digit placeholders of a number format; a date format such as dd-MMM-yyyy has
    // neither.
    return format.contains('0') || format.contains('#');
}

} // namespace

void tst_LayoutFigures::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The test rows come from this same list, so an empty folder would otherwise test nothing and
    // pass. Adding or removing a layout means changing this number.
    QCOMPARE(layoutNames().size(), 24);
}

void tst_LayoutFigures::largestFigures_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : layoutNames())
        QTest::newRow(qPrintable(name)) << name;
}

void tst_LayoutFigures::largestFigures()
{
    QFETCH(QString, name);
    if (!haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftotext (poppler-utils) is not installed");
    ReportLayout layout = readLayout(name);
    QCOMPARE(layout.name, name);

    // Each figure field becomes a caption holding its largest figure as its format prints
    // it; every other box gets a short text, so that what it would cover is drawn.
    QHash<QString, FigureKind> figures; // "Section1.Text8" -> kind
    QHash<QString, QString> printed;    // "Section1.Text8" -> the text it must show
    QStringList columns;
    int detailBoxes = 0;
    layout.forEachSection([&](ReportSection &section) {
        for (ReportControl &control : section.controls) {
            const QString where = section.name + '.' + control.name;
            if (control.figure != FigureKind::None && control.visible) {
                // A label is given its text from outside and has no format of its own to apply, so
                // it must have room for the widest form. Other fields are held to what their own
                // format makes of the largest value.
                const bool runTime = control.kind == ControlKind::Label;
                figures.insert(where, control.figure);
                printed.insert(where, runTime
                                          ? widest(control.figure)
                                          : formatValue(largest(control.figure), control.format));
                // As an unbound label the field prints the prepared text as it stands. Leaving the
                // format, field or function in place could bind or compute it again.
                control.kind = ControlKind::Label;
                control.value = printed.value(where);
                control.format.clear();
                control.field.clear();
                control.fieldPosition = 0;
                control.function = FunctionKind::None;
                continue;
            }
            // Bound detail boxes are only counted, because they take their columns by position;
            // fields elsewhere are collected by name. Figures no longer reach this point, so they
            // need no column.
            if (&section == &layout.detail && control.isBound())
                ++detailBoxes;
            else if (!control.field.isEmpty() && !columns.contains(control.field))
                columns << control.field;
            if (control.kind == ControlKind::Label && control.value.toString().isEmpty())
                control.value = QStringLiteral("W");
        }
    });
    // Only these four layouts may be without a figure. A new layout that prints none has to be
    // added here.
    QVERIFY2(!figures.isEmpty() || name == QLatin1String("rptCategory") ||
                 name == QLatin1String("rptCompany") || name == QLatin1String("rptModels") ||
                 name == QLatin1String("rptSearchDev"),
             "a layout that prints figures marks none");
    // Group keys are looked up by name too, even when no box shows them.
    for (const ReportGroup &group : layout.groups)
        for (const QString &key : group.keys)
            if (!columns.contains(key))
                columns << key;
    // The positional columns must come first: with three bound detail boxes the list starts C1,
    // C2, C3 and the named columns follow.
    QStringList allColumns;
    for (int i = 0; i < detailBoxes; ++i)
        allColumns << QStringLiteral("C%1").arg(i + 1);
    allColumns += columns;
    allColumns << QStringLiteral("Spare"); // one row even where nothing is bound
    Report report(layout);
    // As many cells as columns makes exactly one row.
    report.setData(ReportData(allColumns, std::vector<QVariant>(size_t(allColumns.size()),
                                                                QVariant(QStringLiteral("W")))));
    report.setPrintDate(QDate(2024, 3, 5));
    const ReportDocument document(report);

    const QString pdf = m_dir.filePath(name + QStringLiteral(".pdf"));
    writePdf(document, pdf);
    if (qEnvironmentVariableIntValue("CELVANO_KEEP_RENDERS") == 1)
        writePng(document, 0, QDir::temp().filePath(name + QStringLiteral("-largest.png")), 80);
    const QStringList words =
        pdfText(pdf).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);

    // Faults are gathered and reported together at the end, so one run lists them for the whole
    // layout.
    QString wrong;
    QHash<QString, int> shown; // text -> fields that print it
    for (int page = 0; page < document.pageCount(); ++page) {
        const std::vector<DrawItem> items = document.pageItems(page);
        for (const DrawItem &item : items) {
            if (!figures.contains(item.where))
                continue;
            ++shown[item.text];
            // Whole on one line, at the field's type or a smaller one still readable;
            // the widest form (separators, sign) too, whatever the format prints today.
            const QString text = widest(figures.value(item.where)).size() > item.text.size()
                                     ? widest(figures.value(item.where))
                                     : item.text;
            // A field may shrink as far as ReadablePointSize, so that is the size it is measured
            // at; one whose type is already smaller keeps its own size.
            QFont readable = item.font;
            readable.setPointSizeF(std::min(item.font.pointSizeF(), ReadablePointSize));
            const double needed = twipsWide(readable, text);
            if (needed > item.rect.width())
                wrong += QStringLiteral("%1: %2 needs %3 twips at %4 pt, has %5\n")
                             .arg(item.where, text)
                             .arg(qCeil(needed))
                             .arg(readable.pointSizeF())
                             .arg(item.rect.width());
            for (const DrawItem &other : items) {
                // Frames and lines may share a figure's area. Texts, pictures and bars may not.
                if (&other == &item || other.kind == DrawItem::Kind::Rectangle ||
                    other.kind == DrawItem::Kind::RoundedRectangle ||
                    other.kind == DrawItem::Kind::Ellipse || other.kind == DrawItem::Kind::Line)
                    continue;
                const QRectF common = item.rect.intersected(other.rect);
                // Boxes that merely touch have no common area, and an overlap of up to 1 twip in
                // either direction is let through.
                if (common.width() > 1 && common.height() > 1)
                    wrong += QStringLiteral("%1 overlaps %2\n").arg(item.where, other.where);
            }
        }
    }
    // The loop above checks only what was drawn, so a layout whose figures all went missing would
    // otherwise pass.
    if (shown.size() < 1 && !figures.isEmpty())
        wrong += QStringLiteral("no figure field printed\n");
    // Several fields can print the same text: if three show 9,999,999, the PDF must hold that word
    // at least three times. A figure broken over two lines is split into other words and is not
    // counted.
    for (auto it = shown.constBegin(); it != shown.constEnd(); ++it) {
        if (words.count(it.key()) < it.value())
            wrong += QStringLiteral("%1 is printed whole %2 times of %3\n")
                         .arg(it.key())
                         .arg(words.count(it.key()))
                         .arg(it.value());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_LayoutFigures::everyFigureMarked_data()
{
    largestFigures_data();
}

// A box with a number format, a sum or a count is a figure field, and says which kind.
void tst_LayoutFigures::everyFigureMarked()
{
    QFETCH(QString, name);
    const ReportLayout layout = readLayout(name);
    QCOMPARE(layout.name, name);
    QStringList unmarked;
    layout.forEachSection([&](const ReportSection &section) {
        for (const ReportControl &control : section.controls) {
            // A sum or count is numeric even with an empty format. Labels are outside this check.
            const bool numeric =
                control.kind != ControlKind::Label &&
                (isNumberFormat(control.format) || control.function == FunctionKind::Sum ||
                 control.function == FunctionKind::Count);
            if (numeric && control.figure == FigureKind::None)
                unmarked << section.name + '.' + control.name;
        }
    });
    QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(", ")));
}

QTEST_MAIN(tst_LayoutFigures)
#include "tst_layoutfigures.moc"
