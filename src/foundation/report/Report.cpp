/*
 * Loads a report layout, lets a screen change its controls by name and binds query rows to it.
 * Report::load() and fromFile() parse the layout, the setters look controls up through find() and
 * require(), and setData() turns field names and positions into column indexes that later reading
 * of the rows relies on. ReportData keeps its cells in one flat vector, row after row. Failures
 * are thrown as ReportError, and a refused setData() leaves the earlier binding in place.
 */
#include "foundation/report/Report.h"

#include "foundation/Database.h"

#include <QFile>
#include <QSqlRecord>

namespace celvano {

ReportData::ReportData(QStringList columns, std::vector<QVariant> cells)
    : m_columns(std::move(columns)), m_cells(std::move(cells))
{
    // Whole rows only: 7 cells under 3 columns count as 2 rows. Without columns there are no rows,
    // which also avoids dividing by zero.
    m_rows = m_columns.isEmpty() ? 0 : int(m_cells.size() / size_t(m_columns.size()));
}

ReportData ReportData::fromQuery(Database &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = db.exec(sql, values);
    // The names come from the query's record and not from a row, so a result without rows still
    // has its columns and can be bound.
    const QSqlRecord record = query.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    std::vector<QVariant> cells;
    while (query.next()) {
        // Row by row in column order, the layout that at() computes its index from.
        for (int i = 0; i < record.count(); ++i)
            cells.push_back(query.value(i));
    }
    return ReportData(columns, std::move(cells));
}

int ReportData::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        // Where two columns differ only in letter case or not at all, the first one wins.
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Report Report::load(const QString &name)
{
    const QString path = QStringLiteral(":/layouts/%1.json").arg(name);
    // Checked first so that an unknown name gives its own message instead of a file error.
    if (!QFile::exists(path))
        throw ReportError(QStringLiteral("There is no report layout named %1.").arg(name));
    return fromFile(path);
}

Report Report::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The report layout %1 cannot be read: %2")
                              .arg(path, file.errorString()));
    return Report(parseLayout(file.readAll(), path));
}

// Starts with an empty ReportData rather than a null pointer, so data() can be dereferenced before
// setData() has run.
Report::Report(ReportLayout layout)
    : m_layout(std::move(layout)), m_data(std::make_shared<ReportData>())
{
}

// The visitor cannot stop the walk, so the test of `found` keeps the first match. The pointer
// leads into m_layout and must not be kept across setData(), which replaces the layout.
ReportControl *Report::find(const QString &name)
{
    ReportControl *found = nullptr;
    m_layout.forEachSection([&](ReportSection &section) {
        for (ReportControl &control : section.controls) {
            if (!found && control.name.compare(name, Qt::CaseInsensitive) == 0)
                found = &control;
        }
    });
    return found;
}

ReportControl &Report::require(const QString &name)
{
    if (ReportControl *control = find(name))
        return *control;
    throw ReportError(
        QStringLiteral("The report %1 has no control named %2.").arg(m_layout.name, name));
}

bool Report::hasControl(const QString &name) const
{
    // find() is not const because it returns a changeable control; here the result is only
    // compared, so the report stays as it is.
    return const_cast<Report *>(this)->find(name) != nullptr;
}

const ReportControl &Report::control(const QString &name) const
{
    return const_cast<Report *>(this)->require(name);
}

void Report::setText(const QString &control, const QString &text)
{
    require(control).value = text;
}

void Report::setValue(const QString &control, const QVariant &value)
{
    require(control).value = value;
}

void Report::setPicture(const QString &control, const QImage &picture)
{
    require(control).picture = picture;
}

// Sections are searched before controls, so a name that both carry switches the section. Only when
// no section matches does require() look for a control, and throw if there is none.
void Report::setVisible(const QString &name, bool visible)
{
    bool done = false;
    m_layout.forEachSection([&](ReportSection &section) {
        if (!done && section.name.compare(name, Qt::CaseInsensitive) == 0) {
            section.visible = visible;
            done = true;
        }
    });
    if (!done)
        require(name).visible = visible;
}

void Report::setData(ReportData data)
{
    // Bound on a copy, so that a refusal leaves the report as it was.
    ReportLayout layout = m_layout;
    const QString &report = layout.name;
    const int columns = data.columnCount();

    // The detail binds by position, so a query may give its columns any names.
    int position = 0;
    // Hidden controls take a position too, so hiding one does not shift the columns of those after
    // it. With three bound controls the query must give at least three columns; further ones are
    // allowed and can be used by name.
    for (ReportControl &control : layout.detail.controls) {
        if (control.isBound())
            control.column = position++;
    }
    if (position > columns)
        throw ReportError(
            QStringLiteral("The report %1 shows %2 columns in its detail section, but its query "
                           "gives only %3.")
                .arg(report)
                .arg(position)
                .arg(columns));

    // A field position counts from 1 and takes precedence over the name: position 3 is column 2.
    // Position 0 means that the name is looked up, and both ways end in the same range check.
    auto resolve = [&](const QString &field, int fieldPosition, const QString &user) {
        const int column = fieldPosition > 0 ? fieldPosition - 1 : data.columnIndex(field);
        if (column < 0 || column >= columns)
            throw ReportError(
                QStringLiteral("The report %1 needs the column %2 for %3, but its query does not "
                               "give it.")
                    .arg(report, fieldPosition > 0 ? QString::number(fieldPosition) : field, user));
        return column;
    };
    layout.forEachSection([&](ReportSection &section) {
        const bool detail = &section == &layout.detail;
        for (ReportControl &control : section.controls) {
            const bool named = !control.field.isEmpty() || control.fieldPosition > 0;
            // Bound controls of the detail are left out because they already have their column by
            // position. Functions are resolved in any section, the detail included, but one
            // without a field, such as a plain count, needs no column.
            const bool reads =
                control.kind == ControlKind::Function || (control.isBound() && !detail);
            if (named && reads)
                control.column = resolve(control.field, control.fieldPosition, control.name);
        }
    });
    for (ReportGroup &group : layout.groups) {
        // The copied layout still holds the keys of an earlier setData(); without clearing, they
        // would be compared as well.
        group.keyColumns.clear();
        for (const QString &key : group.keys)
            group.keyColumns.push_back(resolve(key, 0, QStringLiteral("the group ") + group.name));
    }
    // Everything that can refuse the data has run by now, so layout and rows change together. The
    // data is moved only here because resolve() reads it by reference until the end.
    m_layout = std::move(layout);
    m_data = std::make_shared<const ReportData>(std::move(data));
}

} // namespace celvano
