#pragma once

#include "common/AdminRunner.h"
#include "foundation/report/ReportDocument.h"
#include "foundation/report/ReportOutput.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Shared by the tests that render reports: golden files and the outside tools that
// read what was rendered (pdftotext, zbarimg).
namespace celvano::test {

// The running test's own folder (its golden/ files and layouts); every test gets it.
inline QString reportTestDir()
{
    return QStringLiteral(REPORT_TEST_DIR);
}

// Compares with golden/<name>.txt of the test's folder; CELVANO_UPDATE_GOLDEN=1 rewrites the file.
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

// A rendered report against its golden text; CELVANO_KEEP_RENDERS=1 also writes it to
// the temporary folder as <name>.pdf and <name>.png, to look at.
inline bool matchesGoldenReport(const QString &name, const ReportDocument &document)
{
    if (qEnvironmentVariableIntValue("CELVANO_KEEP_RENDERS") == 1) {
        writePdf(document, QDir::temp().filePath(name + QStringLiteral(".pdf")));
        writePng(document, 0, QDir::temp().filePath(name + QStringLiteral(".png")), 120);
    }
    return matchesGolden(name, document.textDump());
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

// One run of celvano-admin print on an SQLite database, and the text of the PDF it
// wrote, runs of blanks folded (empty when it wrote none).
struct PrintedPdf
{
    AdminRun run;
    QString text;
};
inline PrintedPdf adminPrintText(const QStringList &arguments, const QString &database)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    PrintedPdf printed;
    printed.run =
        runAdmin(QStringList{QStringLiteral("print")} + arguments +
                 QStringList{QStringLiteral("--database"), database, QStringLiteral("--pdf"), pdf});
    printed.text = pdfText(pdf).simplified();
    return printed;
}

// What a printed text lacks of `expected` (blanks folded) and holds of `absent`, one
// line each with the text; empty when it is as expected.
inline QString textMismatch(const QString &text, const QStringList &expected,
                            const QStringList &absent)
{
    QString wrong;
    for (const QString &part : expected)
        if (!text.contains(part.simplified()))
            wrong += part + QStringLiteral(" missing\n");
    for (const QString &part : absent)
        if (text.contains(part))
            wrong += part + QStringLiteral(" found\n");
    return wrong.isEmpty() ? wrong : wrong + QStringLiteral("in: ") + text;
}

} // namespace celvano::test
