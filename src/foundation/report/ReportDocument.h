#pragma once

#include "foundation/report/Report.h"

#include <QPageSize>
#include <QRectF>

#include <vector>

namespace celvano {

// One thing drawn on a page; positions are twips from the paper's top-left corner.
struct DrawItem
{
    enum class Kind { Text, Rectangle, RoundedRectangle, Ellipse, Line, Picture, Bars };
    Kind kind = Kind::Text;
    QRectF rect;  // a line runs from topLeft by (width, height)
    QString text; // Text; for Bars the value they encode
    QFont font;
    Qt::Alignment align = Qt::AlignLeft;
    bool wordWrap = false;
    bool fit = false;
    double leastPointSize = 4; // how far `fit` may shrink the type
    bool rightToLeft = false;
    QColor color = Qt::black;
    QColor fill;
    double lineWidth = 0;
    double radius = 0;
    QImage picture;
    bool stretch = false;
    std::vector<QRectF> bars; // Bars, in twips on the page
    QString where;            // "Section1.Text3", for the text dump
};

// A report laid out on pages: which band prints where. Full-page reports break pages
// (A4, Letter or Legal), repeating the page header and footer; a thermal report is one
// page 80 mm wide and as long as its content. Pages are drawn on demand, so a long
// report costs little memory.
class ReportDocument
{
public:
    explicit ReportDocument(Report report, QPageSize::PageSizeId paper = QPageSize::A4);

    const Report &report() const { return m_report; }
    int pageCount() const { return int(m_pages.size()); }
    // Paper size and orientation as a printer or PDF writer takes them.
    QPageSize pageSize() const;
    bool landscape() const
    {
        return m_report.layout().page.landscape && !m_report.layout().page.thermal;
    }
    // The page as it lies, in twips.
    QSizeF pageSizeTwips() const { return m_pageSize; }

    std::vector<DrawItem> pageItems(int page) const;
    // Every text, barcode and picture drawn, page by page, for golden-file tests.
    QString textDump() const;

private:
    // A band placed on a page: a section, its rows (the detail's row; a group's,
    // a page's or the report's rows for its functions) and its top in twips.
    struct Band
    {
        int section;
        int first, last;
        double top;
    };
    enum : int { ReportHeader, PageHeader, Detail, PageFooter, ReportFooter, FirstGroupBand };

    const ReportSection &section(int id) const;
    void paginate();
    QVariant functionValue(const ReportControl &control, const Band &band) const;
    void addControl(std::vector<DrawItem> &items, const ReportControl &control,
                    const ReportSection &section, const Band &band, int page) const;

    Report m_report;
    QPageSize::PageSizeId m_paper;
    QSizeF m_pageSize;
    double m_left = 0;
    std::vector<std::vector<Band>> m_pages;
};

} // namespace celvano
