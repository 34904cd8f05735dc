#pragma once

#include "common/ReportTestSupport.h"

#include <QPainter>

// The report engine's own fixtures: a layout with every kind of control and rows for it.
namespace celvano::test {

inline Report allControlsReport()
{
    return Report::fromFile(reportTestDir() + QStringLiteral("/layouts/rptAllControls.json"));
}

// Rows for rptAllControls: Item, IMEI, Qty, Price, Date, Barcode, Category, Company.
// Category and company change every `perCompany` rows (two companies per category).
inline ReportData stockRows(int count, int perCompany = 0)
{
    const QStringList columns = {"Item", "IMEI",    "Qty",      "Price",
                                 "Date", "Barcode", "Category", "Company"};
    std::vector<QVariant> cells;
    for (int row = 0; row < count; ++row) {
        const int company = perCompany > 0 ? row / perCompany : 0;
        const QString imei =
            QStringLiteral("35209900%1").arg(1761000 + row, 7, 10, QLatin1Char('0'));
        cells.insert(cells.end(), {QStringLiteral("Item %1").arg(row + 1), imei, 1 + row % 3,
                                   1000.0 + 10 * row + 0.25, QStringLiteral("2024-03-05"),
                                   QStringLiteral("*%1*").arg(imei),
                                   QStringLiteral("Category %1").arg(company / 2 + 1),
                                   QStringLiteral("Company %1").arg(company + 1)});
    }
    return ReportData(columns, std::move(cells));
}

// A small logo picture written as the JPEG the business information screen stores.
inline QString writeLogo(const QString &folder)
{
    QImage logo(240, 160, QImage::Format_RGB32);
    logo.fill(QColor("#1f4e79"));
    QPainter painter(&logo);
    painter.setBrush(QColor("#f2c14e"));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(20, 20, 120, 120));
    painter.end();
    const QString path = folder + QStringLiteral("/CelvanoMono.jpg");
    logo.save(path, "JPEG");
    return path;
}

} // namespace celvano::test
