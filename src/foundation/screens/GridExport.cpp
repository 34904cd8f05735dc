/*
 * Writes the rows of a table view to an .xlsx file and opens it. The model is first read to its
 * end, then the user picks a path, and the writer gets its cells through a callback while a
 * throttled progress bar follows the count. The folder picked is kept while the program runs, so
 * the next export starts there.
 */
#include "foundation/screens/GridExport.h"

#include "foundation/SpreadsheetExport.h"
#include "foundation/screens/Desktop.h"
#include "foundation/screens/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QUrl>

#include <climits>

namespace celvano {

namespace {

const QString Title = QStringLiteral("Export");

// The folder of the last workbook, proposed again for the next.
QString lastFolder;

// Only the horizontal flags count: a plain 130 (right 2 plus vertical centre 128) becomes Right. A
// model that gives no alignment yields 0 here and so General.
SheetAlign alignOf(const QVariant &alignment)
{
    // Models give the alignment as flags or as a plain number.
    const Qt::Alignment a = alignment.metaType() == QMetaType::fromType<Qt::Alignment>()
                                ? alignment.value<Qt::Alignment>()
                                : Qt::Alignment(alignment.toInt());
    if (a & Qt::AlignRight)
        return SheetAlign::Right;
    if (a & Qt::AlignHCenter)
        return SheetAlign::Centre;
    if (a & Qt::AlignLeft)
        return SheetAlign::Left;
    return SheetAlign::General;
}

// Characters that Windows bars from file names become hyphens, so "Stock 04/2026" is proposed as
// "Stock 04-2026.xlsx". A remembered folder that has since been removed gives way to the documents
// folder.
QString proposedPath(const QString &name)
{
    if (lastFolder.isEmpty() || !QDir(lastFolder).exists())
        lastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("-"));
    return QDir(lastFolder).filePath(file.trimmed() + QStringLiteral(".xlsx"));
}

// Shows the cells written without slowing the writing down: the window is repainted a
// few times a second, and nothing the user types is taken meanwhile.
class ProgressShown
{
public:
    ProgressShown(QProgressBar *bar, qint64 total) : m_bar(bar), m_total(total)
    {
        if (!m_bar)
            return;
        // The bar counts in int, so a larger total is scaled down to fit: twice INT_MAX cells give
        // a scale of 0.5.
        m_scale = total > INT_MAX ? double(INT_MAX) / double(total) : 1.0;
        m_bar->setRange(0, int(double(total) * m_scale));
        m_bar->setValue(0);
        m_bar->setVisible(true);
        m_clock.start();
    }
    ~ProgressShown()
    {
        if (m_bar)
            m_bar->setVisible(false);
    }
    void update(qint64 done)
    {
        // The call that reports the full total passes whatever the clock says, so the bar reaches
        // its end.
        if (!m_bar || (done < m_total && m_clock.elapsed() < 100))
            return;
        m_clock.restart();
        m_bar->setValue(int(double(done) * m_scale));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QProgressBar *m_bar;
    qint64 m_total;
    double m_scale = 1.0;
    QElapsedTimer m_clock;
};

} // namespace

QString exportGrid(QWidget *parent, const QTableView *grid, const QString &proposedName,
                   QProgressBar *progress)
{
    QAbstractItemModel *model = grid ? grid->model() : nullptr;
    // Every row, also those a lazy model has not fetched for the screen yet.
    while (model && model->canFetchMore({}))
        model->fetchMore({});
    // A null grid or one without a model ends here too.
    if (!model || model->rowCount() == 0) {
        showError(parent, ZeroRecordsText, QString());
        return {};
    }
    QString fileName = desktop().saveFileName(parent, QStringLiteral("Save the list as a workbook"),
                                              proposedPath(proposedName),
                                              QStringLiteral("Excel workbook (*.xlsx)"));
    if (fileName.isEmpty())
        return {};
    if (!fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        fileName += QStringLiteral(".xlsx");
    // Kept before the writing, so a failed export still leads back to this folder.
    lastFolder = QFileInfo(fileName).absolutePath();

    SheetTable table;
    table.sheetName = proposedName;
    table.rowCount = model->rowCount();
    // Row 0 exists here, because an empty model has already returned.
    for (int c = 0; c < model->columnCount(); ++c)
        table.columns.push_back({model->headerData(c, Qt::Horizontal).toString(),
                                 alignOf(model->index(0, c).data(Qt::TextAlignmentRole))});
    table.cell = [model](int row, int column) { return model->index(row, column).data(); };

    QString error;
    {
        // The block ends before any message is shown, so the bar is hidden by then. The product is
        // taken in 64 bits, as rows times columns can pass the int range.
        ProgressShown shown(progress, qint64(table.rowCount) * qint64(table.columns.size()));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        error = writeWorkbook(fileName, table, [&](qint64 done, qint64) { shown.update(done); });
        QApplication::restoreOverrideCursor();
    }
    if (!error.isEmpty()) {
        showError(parent, error, Title);
        return {};
    }
    // Failing to open is not a failed export: the file exists, so its path is still returned.
    if (!desktop().openUrl(QUrl::fromLocalFile(fileName)))
        showError(parent,
                  QStringLiteral("The workbook is saved as %1, but no program to open it was "
                                 "found on this computer.")
                      .arg(QDir::toNativeSeparators(fileName)),
                  Title);
    return fileName;
}

} // namespace celvano
