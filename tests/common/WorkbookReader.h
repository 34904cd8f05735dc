#pragma once

// Header only: reads back the first sheet of an .xlsx workbook as its XML says it, with
// `unzip` (the tests' one outside tool), so a test checks what a spreadsheet would load.

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace celvano::test {

struct WorkbookCell
{
    QString type;  // the t attribute: "s" shared text, "" number (a date is a number too)
    QString value; // the number as written, or the shared text itself
    int style = 0; // the s attribute
    bool hasValue = false;
};

struct Workbook
{
    bool valid = false;
    QMap<QString, WorkbookCell> cells; // by reference, "A1"
    QStringList rows;                  // the r attribute of every row, in order
    QString stylesXml;

    // The number of the row of a reference ("AD12" gives 12).
    static int rowOf(const QString &ref)
    {
        int i = 0;
        while (i < ref.size() && ref[i].isLetter())
            ++i;
        return ref.mid(i).toInt();
    }
};

inline QByteArray unzipMember(const QString &file, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

inline Workbook readWorkbook(const QString &file)
{
    Workbook book;
    QStringList shared;
    QXmlStreamReader strings(unzipMember(file, QStringLiteral("xl/sharedStrings.xml")));
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"t")
            shared << strings.readElementText();

    const QByteArray sheetXml = unzipMember(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    QXmlStreamReader sheet(sheetXml);
    QString ref;
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (sheet.name() == u"row") {
            book.rows << sheet.attributes().value("r").toString();
        } else if (sheet.name() == u"c") {
            ref = sheet.attributes().value("r").toString();
            WorkbookCell cell;
            cell.type = sheet.attributes().value("t").toString();
            cell.style = sheet.attributes().value("s").toInt();
            book.cells.insert(ref, cell);
        } else if (sheet.name() == u"v" && !ref.isEmpty()) {
            WorkbookCell &cell = book.cells[ref];
            cell.value = sheet.readElementText();
            cell.hasValue = true;
            if (cell.type == u"s")
                cell.value = shared.value(cell.value.toInt());
        }
    }
    book.valid = !sheetXml.isEmpty() && !sheet.hasError();
    book.stylesXml = QString::fromUtf8(unzipMember(file, QStringLiteral("xl/styles.xml")));
    return book;
}

} // namespace celvano::test
