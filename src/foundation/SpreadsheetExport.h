#pragma once

// Writing a list to a spreadsheet workbook (.xlsx): bold headings with a thin border in
// row 1, one row per list row below them with hairline borders, columns fitted to their
// content and aligned as the list aligns them. Numbers are written as numbers and dates
// as dates, so the workbook adds up and sorts as a spreadsheet should.
//
// A screen exports its grid with one call to exportGrid() (foundation/screens/GridExport.h),
// which asks for the file, shows the progress and opens the workbook. Code without a
// screen (celvano-admin) fills a SheetTable and calls writeWorkbook() itself.

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace celvano {

// What an export of a list without rows says; nothing is written then.
inline const QString ZeroRecordsText = QStringLiteral("Zero records to export");

enum class SheetAlign { General, Left, Centre, Right };

struct SheetColumn
{
    QString heading;
    SheetAlign align = SheetAlign::General;
};

// A list to write. A cell is its text as the list shows it, read as typed input
// (readCell), or a number or a date given as such; an empty or null value leaves the
// cell empty (still bordered), and the following cells keep their columns.
struct SheetTable
{
    QString sheetName; // "Sheet1" when empty
    std::vector<SheetColumn> columns;
    int rowCount = 0;
    std::function<QVariant(int row, int column)> cell;
};

// A cell as it is written.
struct SheetCell
{
    enum class Kind { Empty, Text, Number, Date };
    Kind kind = Kind::Empty;
    QString text; // Text: the text; Number and Date: how the list showed it
    double number = 0;
    QDate date;
    QString format; // the number format of a Number ("0.00", "#,##0"); empty: general
};

// Reads a cell the way a spreadsheet reads what is typed into it: "700", "1,250.50" and
// "-3" become numbers (keeping their decimals and thousands separators), "05-Apr-2026",
// "2026-04-05" and "05/04/2026" dates. Codes stay text: digits with a leading zero
// ("0300 1234567", "000") and long digit strings (an IMEI) are not amounts.
SheetCell readCell(const QVariant &value);

// Cells written so far, of rows × columns.
using SheetProgress = std::function<void(qint64 done, qint64 total)>;

// Writes the workbook to `fileName` (an existing file is replaced only once the new one
// is complete). Returns an empty text on success, else why nothing was written; a table
// without rows is refused with ZeroRecordsText.
QString writeWorkbook(const QString &fileName, const SheetTable &table,
                      const SheetProgress &progress = {});

} // namespace celvano
