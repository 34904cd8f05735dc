#pragma once

#include "foundation/Refusal.h"
#include "shell/StartOfDay.h"

#include <QString>

#include <vector>

namespace celvano {

class Database;

// One row of a counter's printer list.
struct PrinterRow
{
    int sno = 0; // position in the list, from 1
    QString name;
    bool current = false;
};

// A counter's own list of printers in DefaultPrinter, kept apart from the other
// counters' by its key. One printer is marked current: the program prints on it.
// Each change runs in one transaction and leaves the list numbered 1, 2, 3, ...
class PrinterList
{
public:
    PrinterList(Database &db, QString compN) : m_db(db), m_compN(std::move(compN)) {}

    std::vector<PrinterRow> rows() const;
    // Adds an installed printer at the end; a printer already listed is refused.
    Check add(const QString &name);
    // Removes a row; when it was the current one, the first remaining row becomes
    // current. Returns the current printer afterwards (number 0 when there is none).
    CurrentPrinter remove(int sno);
    // Marks the row current and returns it.
    CurrentPrinter makeCurrent(int sno);
    // The printer after `currentNo`, or the first after the last (F6): marked current
    // and returned. With an empty list: number 1 and the name "0".
    CurrentPrinter next(int currentNo);

private:
    void renumber();
    void markCurrent(int sno);

    Database &m_db;
    QString m_compN;
};

} // namespace celvano
