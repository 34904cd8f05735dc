#pragma once

#include "foundation/ReportRequest.h"
#include "foundation/report/ReportDocument.h"
#include "foundation/report/ReportHeading.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace celvano {

class Database;

// The preview of a filled report: a window of its own beside the screens, with page
// navigation, zoom, the paper size of full-page reports, "Print" on the counter's
// current printer and "Save as PDF".
class ReportPreview : public QWidget
{
    Q_OBJECT
public:
    explicit ReportPreview(Report report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    const ReportDocument &document() const { return *m_document; }
    int currentPage() const { return m_page; } // from 0
    double zoom() const { return m_zoom; }     // 1 is the paper's own size

    void showPage(int page);
    // A zoom factor, or FitWidth / WholePage.
    void setZoom(double zoom);
    void setPaper(QPageSize::PageSizeId paper);
    // Writes the report; the result shows on the status line. Returns whether it was written.
    bool saveAsPdf(const QString &fileName);
    // Prints every page on the printer set here, or the system's default printer when
    // none is set or the print service does not know it.
    bool print();
    void setPrinter(std::function<QString()> printer) { m_printer = std::move(printer); }
    QString printer() const { return m_printer ? m_printer() : QString(); }

    static constexpr double FitWidth = -1;
    static constexpr double WholePage = -2;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void render();
    void askAndSavePdf();
    void status(const QString &text);

    Report m_report;
    std::unique_ptr<ReportDocument> m_document;
    int m_page = 0;
    double m_zoom = FitWidth;
    std::function<QString()> m_printer;

    QToolButton *m_first = nullptr, *m_previous = nullptr, *m_next = nullptr, *m_last = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QComboBox *m_paperBox = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_pageView = nullptr;
    QLabel *m_status = nullptr;
};

// How a receipt printer (ESC/POS) takes a thermal page, for the preview's Print:
// nothing when `printer` is no receipt printer (the page prints as any other), else
// what went wrong (empty: it was sent). The application installs it; none is installed
// at first.
using ReceiptPrinting =
    std::function<std::optional<QString>(const ReportDocument &document, const QString &printer)>;
void installReceiptPrinting(ReceiptPrinting printing);

// Shows a report as the calling screen asks: the heading (or none, by the screen's
// flag), the query's rows bound to the detail's boxes by position, and a preview
// window that stays open beside the screens. Returns at once with the window (deleted
// when closed). A failing query throws DbError; a query with fewer columns than the
// detail binds throws ReportError, and nothing is shown.
ReportPreview *ShowReport(Report report, Database &db, const QString &query,
                          const QVariantList &values, bool withHeading,
                          const ReportHeading &heading, QWidget *parent = nullptr);
ReportPreview *ShowReport(const ReportRequest &request, Database &db, const ReportHeading &heading,
                          QWidget *parent = nullptr);

} // namespace celvano
