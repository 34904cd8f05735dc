/*
 * Lays a filled report out on pages and turns each page into items to draw. The constructor runs
 * paginate() once, which records for each page its bands: a section, the rows it covers and its
 * top in twips. pageItems() later walks those bands and has addControl() work out values, texts
 * and rectangles, so page numbers and totals are known by then. Functions depend on the row range
 * of their band, which paginate() partly fills in afterwards. textDump() goes through pageItems()
 * too, and so shows what would be drawn.
 */
#include "foundation/report/ReportDocument.h"

#include "foundation/Database.h"
#include "foundation/report/Barcode.h"
#include "foundation/report/ReportFormat.h"

#include <algorithm>

namespace celvano {

namespace {

constexpr double TwipsPerMm = 1440.0 / 25.4;
constexpr double ThermalWidthMm = 80.0;

} // namespace

// The document holds its own report, so later changes to the caller's copy do not reach pages
// already laid out.
ReportDocument::ReportDocument(Report report, QPageSize::PageSizeId paper)
    : m_report(std::move(report)), m_paper(paper)
{
    paginate();
}

const ReportSection &ReportDocument::section(int id) const
{
    const ReportLayout &layout = m_report.layout();
    switch (id) {
    case ReportHeader:
        return layout.reportHeader;
    case PageHeader:
        return layout.pageHeader;
    case Detail:
        return layout.detail;
    case PageFooter:
        return layout.pageFooter;
    case ReportFooter:
        return layout.reportFooter;
    default: {
        // Group bands come in pairs after the fixed ids: group 0 has the offsets 0 (header) and 1
        // (footer), group 1 has 2 and 3. Halving the offset gives the group, its remainder the
        // band.
        const ReportGroup &group = layout.groups.at(size_t(id - FirstGroupBand) / 2);
        return (id - FirstGroupBand) % 2 == 0 ? group.header : group.footer;
    }
    }
}

QPageSize ReportDocument::pageSize() const
{
    if (!m_report.layout().page.thermal)
        return QPageSize(m_paper);
    // The height is the one paginate() measured from the content, so this is right only after it
    // has run.
    return QPageSize(QSizeF(ThermalWidthMm, m_pageSize.height() / TwipsPerMm),
                     QPageSize::Millimeter, QStringLiteral("Thermal 80 mm"), QPageSize::ExactMatch);
}

// Places the bands from top to bottom in one pass over the rows, then completes in a second pass
// what depends on the finished pages: the height of a thermal page, the rows that page headers
// cover, and the page footers.
void ReportDocument::paginate()
{
    const ReportLayout &layout = m_report.layout();
    const PageSetup &setup = layout.page;
    const ReportData &data = m_report.data();
    const int rows = data.rowCount();
    const int levels = int(layout.groups.size());

    if (setup.thermal) {
        // A thermal receipt is one page as long as its content; the height stays 0 until the rows
        // are placed.
        m_pageSize = QSizeF(ThermalWidthMm * TwipsPerMm, 0);
    } else {
        const QSizeF paper = QPageSize(m_paper).size(QPageSize::Millimeter) * TwipsPerMm;
        m_pageSize = setup.landscape ? paper.transposed() : paper;
    }
    // Spare width is shared between both sides: a page of 12000 with margins of 500 and a layout
    // of 10000 leaves 1000, so m_left is 1000. A layout too wide for the page starts at the left
    // margin.
    const double room = m_pageSize.width() - setup.marginLeft - setup.marginRight - setup.width;
    m_left = setup.marginLeft + std::max(0.0, room / 2);
    const bool pageFooter = layout.pageFooter.prints();
    const double footerHeight = pageFooter ? layout.pageFooter.height : 0;
    // The footer's height is kept free from the start, since the footer is added only after the
    // last row. For thermal paper this value means nothing, and makeRoom() does not use it.
    const double bottom = m_pageSize.height() - setup.marginBottom - footerHeight;

    double y = 0;
    bool body = false; // something besides the page header is on the current page
    auto newPage = [&] {
        m_pages.emplace_back();
        y = setup.marginTop;
        body = false;
        // The report header counts as body, so a band that does not fit below it moves to the
        // second page; a page header alone does not.
        if (m_pages.size() == 1 && layout.reportHeader.prints()) {
            m_pages.back().push_back({ReportHeader, 0, rows - 1, y});
            y += layout.reportHeader.height;
            body = true;
        }
        if (layout.pageHeader.prints()) {
            // Which rows the page will hold is not known yet; the last pass replaces the -1.
            m_pages.back().push_back({PageHeader, -1, -1, y});
            y += layout.pageHeader.height;
        }
    };
    auto makeRoom = [&](double height) {
        // Without the test of `body`, a band taller than a page would leave a blank page before
        // it. As it is, such a band goes on a fresh page and runs over the bottom.
        if (!setup.thermal && body && y + height > bottom)
            newPage();
    };
    // Places a band; returns where it went, so that a group header can learn its last row.
    auto place = [&](int id, int first, int last) -> std::pair<size_t, size_t> {
        const ReportSection &band = section(id);
        // A hidden band takes no height; the page index of -1 tells closeGroups() that there is no
        // header to complete.
        if (!band.prints())
            return {size_t(-1), 0};
        makeRoom(band.height);
        m_pages.back().push_back({id, first, last, y});
        y += band.height;
        body = true;
        // Indexes and not pointers, because both vectors may move their elements as they grow.
        return {m_pages.size() - 1, m_pages.back().size() - 1};
    };

    newPage();
    std::vector<int> groupStart(size_t(levels), 0);
    std::vector<std::pair<size_t, size_t>> openHeader(size_t(levels), {size_t(-1), 0});
    auto closeGroups = [&](int fromLevel, int lastRow) {
        // Innermost group first, so that footers mirror the order of the headers. The header on
        // its earlier page learns its last row here, which lets a count or sum in a group header
        // cover the whole group.
        for (int g = levels - 1; g >= fromLevel; --g) {
            const auto [page, index] = openHeader[size_t(g)];
            if (page != size_t(-1))
                m_pages[page][index].last = lastRow;
            place(FirstGroupBand + 2 * g + 1, groupStart[size_t(g)], lastRow);
        }
    };
    for (int row = 0; row < rows; ++row) {
        // `level` is the outermost group whose key changed. With three groups and a change in the
        // second it is 1: groups 2 and 1 close, then 1 and 2 open again. Row 0 leaves it at 0 and
        // opens all groups; a row without a change ends at `levels` and opens none.
        int level = 0;
        if (row > 0) {
            for (level = 0; level < levels; ++level) {
                const auto &keys = layout.groups[size_t(level)].keyColumns;
                // Only neighbouring rows are compared, so the query has to sort by the group keys;
                // otherwise a value that comes back later starts a second group.
                const bool same = std::all_of(keys.begin(), keys.end(), [&](int column) {
                    return data.at(row, column) == data.at(row - 1, column);
                });
                if (!same)
                    break;
            }
            if (level < levels)
                closeGroups(level, row - 1);
        }
        // A group header never ends a page: it moves on with its first line.
        double headers = layout.detail.prints() ? layout.detail.height : 0;
        // With two headers of 300 and a detail of 240, all 840 twips must fit, or a new page
        // starts before the first header.
        for (int g = level; g < levels; ++g) {
            const ReportSection &header = layout.groups[size_t(g)].header;
            headers += header.prints() ? header.height : 0;
        }
        if (level < levels)
            makeRoom(headers);
        for (int g = level; g < levels; ++g) {
            groupStart[size_t(g)] = row;
            // The end of the group is still unknown, so the header covers up to the last row until
            // closeGroups() corrects it.
            openHeader[size_t(g)] = place(FirstGroupBand + 2 * g, row, rows - 1);
        }
        place(Detail, row, row);
    }
    // Without rows no group was opened, so there is none to close; the report footer below still
    // prints.
    if (rows > 0)
        closeGroups(0, rows - 1);
    place(ReportFooter, 0, rows - 1);

    // Must come before footerTop is worked out: with this height footerTop equals y, and the
    // footer follows directly on the last band.
    if (setup.thermal)
        m_pageSize.setHeight(y + footerHeight + setup.marginBottom);
    const double footerTop = m_pageSize.height() - setup.marginBottom - footerHeight;
    for (std::vector<Band> &page : m_pages) {
        // Page header and footer functions count the lines of their page.
        int first = -1, last = -1;
        // Only detail bands count, so a page with group or report footers alone keeps -1, which
        // functionValue() takes as no rows.
        for (const Band &band : page) {
            if (band.section == Detail) {
                first = first < 0 ? band.first : first;
                last = band.last;
            }
        }
        for (Band &band : page) {
            if (band.section == PageHeader) {
                band.first = first;
                band.last = last;
            }
        }
        if (pageFooter)
            page.push_back({PageFooter, first, last, footerTop});
    }
}

// Rows 4 to 9 give a count of 6. An empty report gives 0 as well, its range running from 0 to -1.
QVariant ReportDocument::functionValue(const ReportControl &control, const Band &band) const
{
    const ReportData &data = m_report.data();
    const bool whole = control.scope == FunctionScope::Report;
    const int first = whole ? 0 : band.first;
    const int last = whole ? data.rowCount() - 1 : band.last;
    const int count = first < 0 ? 0 : last - first + 1;
    switch (control.function) {
    case FunctionKind::Count:
        return count;
    case FunctionKind::Sum: {
        double sum = 0;
        // The test of `count` matters for a band at -1 to -1: the loop would otherwise read row
        // -1.
        for (int row = first; count > 0 && row <= last; ++row)
            sum += toNumber(data.at(row, control.column));
        return sum;
    }
    case FunctionKind::PrintDate:
        return m_report.printDate();
    case FunctionKind::None:
        break;
    }
    return {};
}

void ReportDocument::addControl(std::vector<DrawItem> &items, const ReportControl &control,
                                const ReportSection &section, const Band &band, int page) const
{
    DrawItem item;
    // Control positions are relative to their section; the band's top and the centring offset make
    // them page positions.
    item.rect = QRectF(control.rect).translated(m_left, band.top);
    item.where = section.name + '.' + control.name;
    item.color = control.color;
    item.fill = control.fill;
    item.lineWidth = control.lineWidth;

    const ReportData &data = m_report.data();
    QVariant value = control.value;
    // A bound control outside the detail shows the first row of its band: the first of the group
    // in a group header or footer, the first on the page in a page header or footer. Where the
    // band has no row, the value is empty.
    if (control.kind == ControlKind::Function)
        value = functionValue(control, band);
    else if (control.isBound() && control.column >= 0)
        value = band.first >= 0 && band.first < data.rowCount()
                    ? data.at(band.first, control.column)
                    : QVariant();

    switch (control.kind) {
    case ControlKind::Label:
    case ControlKind::TextBox:
    case ControlKind::Function:
        item.kind = DrawItem::Kind::Text;
        item.text = formatValue(value, control.format, control.figure != FigureKind::None);
        // Replaced at this point because the number of pages is known only after paginate().
        // "{page}" does not match inside "{pages}", since the closing brace belongs to it, so the
        // order of the two does not matter. Data in text boxes is left as it is, braces included.
        if (control.kind == ControlKind::Label && item.text.contains('{'))
            item.text.replace(QLatin1String("{page}"), QString::number(page + 1))
                .replace(QLatin1String("{pages}"), QString::number(pageCount()));
        // Nothing is added for an empty text, so the fill set on the item is not drawn either.
        if (item.text.isEmpty())
            return;
        item.font = control.font;
        item.align = control.align;
        item.wordWrap = control.wordWrap;
        item.fit = control.fit;
        if (control.figure != FigureKind::None) {
            // A figure shows whole, in a smaller type if need be, but one still readable.
            item.fit = true;
            item.leastPointSize = ReadablePointSize;
        }
        item.rightToLeft = control.rightToLeft;
        break;
    case ControlKind::Barcode: {
        const QString text = toText(value);
        const BarcodeBars bars = code39Bars(text);
        if (!bars.error.isEmpty()) {
            // A value Code 39 cannot carry still prints, as text.
            item.kind = DrawItem::Kind::Text;
            item.text = text;
            item.font = control.font;
            break;
        }
        // No bars and no error means an empty value, which leaves its box blank.
        if (bars.bars.empty())
            return;
        item.kind = DrawItem::Kind::Bars;
        // Kept beside the bars for the text dump and for receipts that print the digits instead.
        item.text = text;
        // Fractions of the symbol become page positions: in a box starting at 1000 and 2000 wide,
        // a bar at 0.25 with a width of 0.01 starts at 1500 and is 20 wide.
        for (const BarcodeBars::Bar &bar : bars.bars)
            item.bars.emplace_back(item.rect.left() + bar.left * item.rect.width(), item.rect.top(),
                                   bar.width * item.rect.width(), item.rect.height());
        break;
    }
    case ControlKind::Picture:
        if (control.picture.isNull())
            return;
        item.kind = DrawItem::Kind::Picture;
        item.picture = control.picture;
        item.stretch = control.stretch;
        break;
    case ControlKind::Rectangle:
        item.kind = DrawItem::Kind::Rectangle;
        break;
    case ControlKind::RoundedRectangle:
        item.kind = DrawItem::Kind::RoundedRectangle;
        item.radius = control.radius;
        break;
    case ControlKind::Circle:
        item.kind = DrawItem::Kind::Ellipse;
        break;
    case ControlKind::Line:
        item.kind = DrawItem::Kind::Line;
        break;
    }
    items.push_back(std::move(item));
}

// Pages count from 0, and one out of range gives no items. The items are built anew on each call,
// so a caller may change its list freely, as the receipt does with barcodes.
std::vector<DrawItem> ReportDocument::pageItems(int page) const
{
    std::vector<DrawItem> items;
    if (page < 0 || page >= pageCount())
        return items;
    for (const Band &band : m_pages[size_t(page)]) {
        const ReportSection &bandSection = section(band.section);
        for (const ReportControl &control : bandSection.controls) {
            // A hidden control is skipped here, after binding, so it never affects which column
            // another one shows.
            if (control.visible)
                addControl(items, control, bandSection, band, page);
        }
    }
    return items;
}

QString ReportDocument::textDump() const
{
    QString dump;
    for (int page = 0; page < pageCount(); ++page) {
        dump += QStringLiteral("page %1 of %2\n").arg(page + 1).arg(pageCount());
        for (const DrawItem &item : pageItems(page)) {
            QString shown;
            // Lines and shapes carry no content to compare and are left out.
            if (item.kind == DrawItem::Kind::Text)
                shown = item.text;
            else if (item.kind == DrawItem::Kind::Bars)
                shown = QStringLiteral("[code 39 %1]").arg(item.text);
            else if (item.kind == DrawItem::Kind::Picture)
                shown = QStringLiteral("[picture]");
            else
                continue;
            // The name and the text go in through one arg() call, so a "%1" within the data is not
            // taken for a placeholder.
            dump += QStringLiteral("  %1 %2: %3\n")
                        .arg(qRound(item.rect.top()), 5)
                        .arg(item.where, shown);
        }
    }
    return dump;
}

} // namespace celvano
