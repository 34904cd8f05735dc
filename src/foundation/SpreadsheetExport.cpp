/*
 * Writes a table of values to an xlsx workbook through libxlsxwriter. writeWorkbook checks the
 * table's size, then fetches each value and has readCell sort it into empty, text, number or date;
 * that kind decides the library call and the cell format. Text is tried as a number, then as a
 * date, and otherwise stays text. Column widths are gathered along the way and set after the last
 * row. The library puts the file on disk only when the workbook is closed, so the step that gives
 * it the chosen name has to come last.
 */
#include "foundation/SpreadsheetExport.h"

#include "foundation/Display.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <optional>

namespace celvano {

namespace {

// The sheet's limits: one row is taken by the headings.
constexpr qint64 MaxDataRows = 1048575;
constexpr int MaxColumns = 16384;
// Whole numbers longer than this are codes (an IMEI has 15 digits), not amounts.
constexpr int MaxAmountDigits = 12;
// In Excel's width unit, roughly one character. It limits the column only; the text in the cell
// stays whole.
constexpr double MaxColumnWidth = 80;

SheetCell textCell(const QString &text)
{
    SheetCell cell;
    cell.kind = text.isEmpty() ? SheetCell::Kind::Empty : SheetCell::Kind::Text;
    cell.text = text;
    return cell;
}

// Reads text as a number only when all of it has that form; otherwise returns nothing and the
// caller tries other kinds. "1,234.50" gives the value 1234.5 with the format "#,##0.00". "12,34"
// fails the pattern because a comma must be followed by groups of three digits.
std::optional<SheetCell> numberCell(const QString &text)
{
    static const QRegularExpression amount(
        QStringLiteral("^([+-]?)(\\d{1,3}(?:,\\d{3})+|\\d+)(?:\\.(\\d+))?([eE][+-]?\\d{1,3})?$"));
    const QRegularExpressionMatch m = amount.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString digits = m.captured(2);
    const bool grouped = digits.contains(',');
    digits.remove(',');
    // Counts the digits before the decimal point only, commas removed. A leading zero marks a
    // code: "007" stays text and keeps its zeros, while "0" and "0.5" pass because their whole
    // part is a single digit.
    if (digits.size() > MaxAmountDigits || (digits.size() > 1 && digits.startsWith('0')))
        return std::nullopt;
    bool ok = false;
    QString plain = m.captured(1) + digits;
    if (!m.captured(3).isEmpty())
        plain += '.' + m.captured(3);
    plain += m.captured(4); // "1e+08": how a stored number may come out as text
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    SheetCell cell;
    cell.kind = SheetCell::Kind::Number;
    cell.text = text;
    cell.number = value;
    const int decimals = int(m.captured(3).size());
    // The format repeats the look of the source text: "2.50" gets "0.00" and "1,000" gets "#,##0".
    // Plain whole numbers and those with an exponent get none and show in Excel's general form.
    if ((grouped || decimals > 0) && m.captured(4).isEmpty())
        cell.format = QString::fromLatin1(grouped ? "#,##0" : "0") +
                      (decimals > 0 ? '.' + QString(decimals, '0') : QString());
    return cell;
}

std::optional<SheetCell> dateCell(const QString &text)
{
    // The three patterns give texts of 10 or 11 characters, so other lengths are turned away
    // before any parsing.
    if (text.size() != 10 && text.size() != 11)
        return std::nullopt;
    // A fixed English locale, so that "05-Mar-2024" is read alike whatever language the computer
    // uses. With slashes the day comes first: "05/03/2024" is 5 March.
    const QLocale english(QLocale::English);
    for (const char *pattern : {"dd-MMM-yyyy", "yyyy-MM-dd", "dd/MM/yyyy"}) {
        const QDate date = english.toDate(text, QString::fromLatin1(pattern));
        if (date.isValid()) {
            SheetCell cell;
            cell.kind = SheetCell::Kind::Date;
            cell.text = text;
            cell.date = date;
            return cell;
        }
    }
    return std::nullopt;
}

// Formats made once per kind of cell: a workbook holds a handful, not one per cell.
class Formats
{
public:
    explicit Formats(lxw_workbook *book) : m_book(book) {}

    // Returns the format for this combination, adding it to the workbook on first use. The
    // workbook owns the formats, so the pointers kept here may not be used once it is closed.
    lxw_format *get(bool heading, SheetAlign align, const QString &numberFormat)
    {
        const QString key = QString::number(int(heading)) + QString::number(int(align)) +
                            QLatin1Char('|') + numberFormat;
        // A key not yet in the hash gives a null pointer, which leads on to making the format.
        if (lxw_format *known = m_formats.value(key))
            return known;
        lxw_format *format = workbook_add_format(m_book);
        if (heading) {
            format_set_bold(format);
            format_set_border(format, LXW_BORDER_THIN);
        } else {
            format_set_border(format, LXW_BORDER_HAIR);
        }
        switch (align) {
        case SheetAlign::Left:
            format_set_align(format, LXW_ALIGN_LEFT);
            break;
        case SheetAlign::Centre:
            format_set_align(format, LXW_ALIGN_CENTER);
            break;
        case SheetAlign::Right:
            format_set_align(format, LXW_ALIGN_RIGHT);
            break;
        case SheetAlign::General:
            break;
        }
        if (!numberFormat.isEmpty())
            format_set_num_format(format, numberFormat.toUtf8().constData());
        m_formats.insert(key, format);
        return format;
    }

private:
    lxw_workbook *m_book;
    QHash<QString, lxw_format *> m_formats;
};

// Forbidden characters are dropped, not replaced: "Stock 1/2" becomes "Stock 12". A name with
// nothing left falls back to Sheet1.
QString sheetNameOf(const QString &name)
{
    // Characters a sheet name may not hold, and its length of at most 31.
    QString clean = name;
    clean.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    clean = clean.trimmed().left(31);
    return clean.isEmpty() ? QStringLiteral("Sheet1") : clean;
}

// Excel keeps at most 32,767 characters in a cell.
QByteArray cellText(const QString &text)
{
    // Cut before the conversion, because in UTF-8 one letter can take several bytes and the limit
    // counts characters.
    return text.left(32767).toUtf8();
}

// The width follows the longest line of a text with several lines, with 2 added as margin and 15
// percent more for bold. A bold "Qty" gives 3 * 1.15 + 2 = 5.45.
double widthOf(const QString &text, bool bold)
{
    qsizetype longest = 0;
    for (const QString &line : text.split('\n'))
        longest = std::max(longest, line.size());
    return double(longest) * (bold ? 1.15 : 1.0) + 2;
}

} // namespace

// Values that already have a date or number type are taken by that type, so the digit limit for
// text does not apply to them. Anything else goes through its text form.
SheetCell readCell(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        SheetCell cell;
        cell.kind = SheetCell::Kind::Date;
        // A date with a time keeps only its date.
        cell.date = value.toDate();
        cell.text = dateText(cell.date);
        return cell.date.isValid() ? cell : SheetCell{};
    }
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        SheetCell cell;
        cell.kind = SheetCell::Kind::Number;
        cell.number = value.toDouble();
        // The text serves the column width here, since the number itself is what gets written. The
        // 'f' form avoids an exponent.
        cell.text = QLocale::c().toString(cell.number, 'f', QLocale::FloatingPointShortest);
        return cell;
    }
    default:
        break;
    }
    const QString text = value.toString();
    const QString typed = text.trimmed();
    // The trimmed text decides the kind, but a cell that stays text keeps its outer spaces.
    if (std::optional<SheetCell> number = numberCell(typed))
        return *number;
    if (std::optional<SheetCell> date = dateCell(typed))
        return *date;
    return textCell(text);
}

// Returns an empty string on success and otherwise a message for the user. The cells are asked for
// row by row, left to right, once each.
QString writeWorkbook(const QString &fileName, const SheetTable &table,
                      const SheetProgress &progress)
{
    if (table.rowCount <= 0)
        return ZeroRecordsText;
    const int columns = int(table.columns.size());
    if (table.rowCount > MaxDataRows || columns > MaxColumns || columns == 0)
        return QStringLiteral("A sheet holds at most %1 rows of %2 columns; this list has %3 "
                              "rows of %4 columns.")
            .arg(MaxDataRows)
            .arg(MaxColumns)
            .arg(table.rowCount)
            .arg(columns);

    // The workbook is written beside its destination and takes its name only when
    // complete, so a failure never leaves half a file under the chosen name.
    const QFileInfo target(fileName);
    // Left in place until the function returns: its destructor deletes the unfinished file on the
    // early returns below. Using the target's own folder keeps the final rename within one drive.
    QTemporaryFile partial(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                           QStringLiteral(".XXXXXX"));
    if (!partial.open())
        return QStringLiteral("The folder %1 cannot be written: %2")
            .arg(QDir::toNativeSeparators(target.absolutePath()), partial.errorString());
    partial.close();
    // The library makes the file anew, with the permissions any new file of the user gets.
    QFile::remove(partial.fileName());
    const QByteArray partialName = QFile::encodeName(partial.fileName());

    lxw_workbook *book = workbook_new(partialName.constData());
    if (!book)
        return QStringLiteral("The workbook %1 cannot be made.")
            .arg(QDir::toNativeSeparators(fileName));
    lxw_worksheet *sheet =
        workbook_add_worksheet(book, sheetNameOf(table.sheetName).toUtf8().constData());
    Formats formats(book);

    std::vector<double> widths(size_t(columns), 0);
    for (int c = 0; c < columns; ++c) {
        const SheetColumn &column = table.columns[size_t(c)];
        worksheet_write_string(sheet, 0, lxw_col_t(c), cellText(column.heading).constData(),
                               formats.get(true, column.align, {}));
        widths[size_t(c)] = widthOf(column.heading, true);
    }

    // Widened before multiplying: a full sheet has 1048575 * 16384 cells, over 17 thousand
    // million, far beyond an int.
    const qint64 total = qint64(table.rowCount) * columns;
    qint64 done = 0;
    // Zeroed once and reused; only year, month and day are set later, so the time stays at
    // midnight.
    lxw_datetime when{};
    for (int r = 0; r < table.rowCount; ++r) {
        // Row 0 holds the headings, so data row 0 lands on sheet row 1.
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int c = 0; c < columns; ++c) {
            const SheetAlign align = table.columns[size_t(c)].align;
            const lxw_col_t col = lxw_col_t(c);
            const SheetCell cell = readCell(table.cell(r, c));
            switch (cell.kind) {
            case SheetCell::Kind::Empty:
                // Written for the sake of its format, so that empty cells have the same border as
                // the rest.
                worksheet_write_blank(sheet, row, col, formats.get(false, align, {}));
                break;
            case SheetCell::Kind::Text:
                worksheet_write_string(sheet, row, col, cellText(cell.text).constData(),
                                       formats.get(false, align, {}));
                break;
            case SheetCell::Kind::Number:
                worksheet_write_number(sheet, row, col, cell.number,
                                       formats.get(false, align, cell.format));
                break;
            case SheetCell::Kind::Date:
                when.year = cell.date.year();
                when.month = cell.date.month();
                when.day = cell.date.day();
                worksheet_write_datetime(sheet, row, col, &when,
                                         formats.get(false, align, QStringLiteral("dd-mmm-yyyy")));
                break;
            }
            // Measured on the cell's own text, not on the form Excel shows after formatting.
            widths[size_t(c)] = std::max(widths[size_t(c)], widthOf(cell.text, false));
        }
        done += columns;
        if (progress)
            progress(done, total);
    }
    // Done last, when the widest text of each column is known. No column format is passed, as the
    // cells carry their own.
    for (int c = 0; c < columns; ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                             std::min(widths[size_t(c)], MaxColumnWidth), nullptr);

    // Writes the file and frees the workbook whether or not it succeeds, so book, sheet and the
    // cached formats may not be touched after this.
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        return QStringLiteral("The workbook %1 could not be written: %2")
            .arg(QDir::toNativeSeparators(fileName), QString::fromUtf8(lxw_strerror(error)));
    // QFile::rename does not overwrite, so an existing file has to be removed first. This comes
    // after the close, so a failed write leaves the earlier file as it was.
    if (QFile::exists(fileName) && !QFile::remove(fileName))
        return QStringLiteral("The file %1 is in use or may not be replaced.")
            .arg(QDir::toNativeSeparators(fileName));
    // After the rename nothing is left under the temporary name for the destructor to delete.
    if (!QFile::rename(partial.fileName(), fileName))
        return QStringLiteral("The workbook could not be saved as %1.")
            .arg(QDir::toNativeSeparators(fileName));
    return {};
}

} // namespace celvano
