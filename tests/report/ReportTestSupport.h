#pragma once

#include "foundation/report/ReportDocument.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// Shared by the report tests: fixtures, golden files and the outside tools that read
// what was rendered (pdftotext, zbarimg).
namespace celvano::test {

inline QString reportTestDir()
{
    return QStringLiteral(REPORT_TEST_DIR);
}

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

// Compares with tests/report/golden/<name>.txt; CELVANO_UPDATE_GOLDEN=1 rewrites the file.
inline bool matchesGolden(const QString &name, const QString &actual)
{
    const QString path =
        reportTestDir() + QStringLiteral("/golden/") + name + QStringLiteral(".txt");
    QFile file(path);
    if (qEnvironmentVariableIntValue("CELVANO_UPDATE_GOLDEN") == 1) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(actual.toUtf8());
        qInfo("rewrote %s", qPrintable(path));
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("no golden file %s (run with CELVANO_UPDATE_GOLDEN=1 to make it)",
                 qPrintable(path));
        return false;
    }
    const QString expected = QString::fromUtf8(file.readAll());
    if (expected == actual)
        return true;
    const QString got = QDir::temp().filePath(name + QStringLiteral(".actual.txt"));
    QFile out(got);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(actual.toUtf8());
    qWarning("%s differs from its golden file; this run's text is in %s", qPrintable(name),
             qPrintable(got));
    return false;
}

// Runs an outside program; an empty result when it is not installed or fails.
inline QString runTool(const QString &program, const QStringList &arguments,
                       int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString pdfText(const QString &pdf)
{
    return runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

inline bool haveTool(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace celvano::test
