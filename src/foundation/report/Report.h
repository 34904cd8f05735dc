#pragma once

#include "foundation/report/ReportLayout.h"

#include <QDate>
#include <QVariantList>

#include <functional>
#include <memory>

namespace celvano {

class Database;

// The rows a report is filled from, kept compactly; columns keep the query's order.
class ReportData
{
public:
    ReportData() = default;
    ReportData(QStringList columns, std::vector<QVariant> cells);

    // Runs the query (values bound) and reads every row; a failing query throws DbError.
    static ReportData fromQuery(Database &db, const QString &sql, const QVariantList &values = {});

    const QStringList &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return m_rows; }
    const QVariant &at(int row, int column) const
    {
        return m_cells[size_t(row) * m_columns.size() + column];
    }
    // The column of that name, letter case aside (PostgreSQL folds names); -1 if none.
    int columnIndex(const QString &name) const;

private:
    QStringList m_columns;
    std::vector<QVariant> m_cells;
    int m_rows = 0;
};

// Everything a layout file describes.
struct ReportLayout
{
    QString name;
    QString caption; // the preview window's title
    PageSetup page;
    ReportSection reportHeader{QStringLiteral("Section4")};
    ReportSection pageHeader{QStringLiteral("Section2")};
    ReportSection detail{QStringLiteral("Section1")};
    ReportSection pageFooter{QStringLiteral("Section3")};
    ReportSection reportFooter{QStringLiteral("Section5")};
    std::vector<ReportGroup> groups; // outermost first

    void forEachSection(const std::function<void(ReportSection &)> &visit);
    void forEachSection(const std::function<void(const ReportSection &)> &visit) const;
};

// Reads a layout; `origin` names it in messages. Throws ReportError.
ReportLayout parseLayout(const QByteArray &json, const QString &origin);

// A report: its layout, what the calling screen set on it, and its data. A copy is
// independent of the original (the rows are shared, never changed).
class Report
{
public:
    // The compiled-in layout src/layouts/<name>.json.
    static Report load(const QString &name);
    static Report fromFile(const QString &path);
    explicit Report(ReportLayout layout);

    const QString &name() const { return m_layout.name; }
    const ReportLayout &layout() const { return m_layout; }
    QString caption() const { return m_layout.caption; }
    void setCaption(const QString &caption) { m_layout.caption = caption; }

    // Controls and sections by name, letter case aside. A name the layout does not
    // have throws ReportError: a misspelt name should not pass unnoticed.
    bool hasControl(const QString &name) const;
    const ReportControl &control(const QString &name) const;
    void setText(const QString &control, const QString &text);
    void setValue(const QString &control, const QVariant &value);
    void setPicture(const QString &control, const QImage &picture);
    // A control or a whole section (a group band by "<group>Header" / "<group>Footer").
    void setVisible(const QString &name, bool visible);

    // Binds the data: the detail's text boxes and barcodes take the columns in their
    // order; other boxes, functions and group keys name their columns. Throws
    // ReportError when the data lacks a column the layout needs.
    void setData(ReportData data);
    const ReportData &data() const { return *m_data; }

    // The date that "date" functions print; today unless set (tests fix it).
    QDate printDate() const { return m_printDate.isValid() ? m_printDate : QDate::currentDate(); }
    void setPrintDate(const QDate &date) { m_printDate = date; }

private:
    ReportControl *find(const QString &name);
    ReportControl &require(const QString &name);

    ReportLayout m_layout;
    std::shared_ptr<const ReportData> m_data;
    QDate m_printDate;
};

} // namespace celvano
