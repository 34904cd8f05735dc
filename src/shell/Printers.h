#pragma once

#include "foundation/Refusal.h"
#include "shell/StartOfDay.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace celvano {

class Database;

// How a receipt printer (ESC/POS) of the list is set up: it takes its pages as
// raster pictures of its paper's width, and a cash drawer may hang on it. It is
// reached through the print service's raw queue of its name, or straight at
// `address` (host:port, usually port 9100) when one is given.
struct ReceiptSetup
{
    bool escPos = false;
    int paperMillimetres = 80; // 58 or 80
    bool drawer = false;
    QString address;

    bool operator==(const ReceiptSetup &) const = default;
};

// A network address as host:port: the host and port, or nothing when it is not one.
std::optional<std::pair<QString, quint16>> hostAndPort(const QString &address);

// One row of a counter's printer list.
struct PrinterRow
{
    int sno = 0; // position in the list, from 1
    QString name;
    bool current = false;
    ReceiptSetup receipt;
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
    // Marks a row a receipt printer (or an ordinary one again). A paper width other
    // than 58 or 80 mm, or an address that is not host:port, is refused.
    Check setReceipt(int sno, const ReceiptSetup &setup);
    // The row of that name when it is marked a receipt printer.
    std::optional<ReceiptSetup> receiptPrinter(const QString &name) const;

private:
    void renumber();
    void markCurrent(int sno);

    Database &m_db;
    QString m_compN;
};

} // namespace celvano
