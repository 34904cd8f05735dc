/*
 * Keeps one counter's printer list in DefaultPrinter, with every query limited to that counter's
 * CompN. Methods that add, remove or mark a row do so inside a transaction they open themselves,
 * and use markCurrent and renumber as steps within it. Those that return the current printer read
 * it back from the table after the commit. Receipt settings travel in the same rows and are
 * checked before they are stored.
 */
#include "shell/Printers.h"

#include "foundation/Database.h"
#include "foundation/Routines.h"

namespace celvano {

namespace {

// Rows kept before receipt printers existed hold nulls: an ordinary 80 mm printer.
ReceiptSetup receiptOf(const Row &row, int first)
{
    // The four receipt columns must follow each other from index first, in the order EscPos,
    // PaperMM, Drawer, NetAddress: rows() starts them at 3, receiptPrinter at 0. Any width other
    // than 58 reads as 80.
    ReceiptSetup setup;
    setup.escPos = toWhole(row.value(first)) != 0;
    setup.paperMillimetres = toWhole(row.value(first + 1)) == 58 ? 58 : 80;
    setup.drawer = toWhole(row.value(first + 2)) != 0;
    setup.address = toText(row.value(first + 3)).trimmed();
    return setup;
}

} // namespace

std::optional<std::pair<QString, quint16>> hostAndPort(const QString &address)
{
    const QString text = address.trimmed();
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    // The last colon splits the text, so the colons inside a bracketed IPv6 host stay with the
    // host. Zero is refused as well as -1, since a leading colon leaves no host.
    if (colon <= 0)
        return std::nullopt;
    QString host = text.left(colon);
    // An IPv6 address goes in brackets, as in a web address.
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    // The range is checked before the cast to quint16, where 65536 would wrap round to 0.
    if (!ok || port == 0 || port > 65535 || host.isEmpty() || host.contains(QLatin1Char(' ')))
        return std::nullopt;
    return std::pair{host, quint16(port)};
}

std::vector<PrinterRow> PrinterList::rows() const
{
    std::vector<PrinterRow> list;
    for (const Row &row : m_db.rows("select SNO, PrinterName, Def, EscPos, PaperMM, Drawer, "
                                    "NetAddress from DefaultPrinter where CompN = ? order by SNO",
                                    {m_compN}))
        list.push_back({int(toWhole(row.value(0))), toText(row.value(1)),
                        toWhole(row.value(2)) != 0, receiptOf(row, 3)});
    return list;
}

Check PrinterList::setReceipt(int sno, const ReceiptSetup &setup)
{
    if (setup.paperMillimetres != 58 && setup.paperMillimetres != 80)
        return Refusal{QStringLiteral("A receipt printer's paper is 58 or 80 mm wide."),
                       QStringLiteral("Receipt printer"), MessageIcon::Error,
                       QStringLiteral("cboPaper")};
    const QString address = setup.address.trimmed();
    if (!address.isEmpty() && !hostAndPort(address))
        return Refusal{QStringLiteral("Enter the printer's network address as host:port (for "
                                      "example 192.168.1.50:9100), or leave it empty to print "
                                      "through the print queue."),
                       QStringLiteral("Receipt printer"), MessageIcon::Error,
                       QStringLiteral("txtAddress")};
    // The drawer mark is stored only together with escPos, so turning a row back into an ordinary
    // printer also clears its drawer.
    Transaction tx(m_db);
    m_db.run("update DefaultPrinter set EscPos = ?, PaperMM = ?, Drawer = ?, NetAddress = ? "
             "where CompN = ? and SNO = ?",
             {m_db.dialect().yesNo(setup.escPos), setup.paperMillimetres,
              m_db.dialect().yesNo(setup.escPos && setup.drawer), address, m_compN, sno});
    tx.commit();
    return std::nullopt;
}

std::optional<ReceiptSetup> PrinterList::receiptPrinter(const QString &name) const
{
    const std::vector<Row> found =
        m_db.rows("select EscPos, PaperMM, Drawer, NetAddress from DefaultPrinter where CompN = ? "
                  "and PrinterName = ?",
                  {m_compN, name});
    if (found.empty())
        return std::nullopt;
    const ReceiptSetup setup = receiptOf(found.front(), 0);
    return setup.escPos ? std::optional(setup) : std::nullopt;
}

Check PrinterList::add(const QString &name)
{
    Transaction tx(m_db);
    if (CountWhere(m_db, "DefaultPrinter", "PrinterName = ? and CompN = ?", {name, m_compN}) > 0)
        return Refusal{QStringLiteral("Selected printer already exist. Cannot add again"),
                       QStringLiteral("Printer exist"),
                       MessageIcon::Error,
                       {}};
    // Numbered over the whole table, then at once within this counter's list.
    m_db.run("insert into DefaultPrinter (SNO, PrinterName, Def, CompN) values (?, ?, ?, ?)",
             {NextNo(m_db, "DefaultPrinter", "SNO"), name, m_db.dialect().yesNo(false), m_compN});
    // Closes the gap left by numbering over the whole table: with three printers here and 8 as the
    // new number, the new row sorts last and becomes 4.
    renumber();
    tx.commit();
    return std::nullopt;
}

CurrentPrinter PrinterList::remove(int sno)
{
    Transaction tx(m_db);
    m_db.run("delete from DefaultPrinter where SNO = ? and CompN = ?", {sno, m_compN});
    // No current row left means the deleted one was current, so the lowest remaining number takes
    // over. This comes before renumbering, which leaves Def alone: deleting current row 1 of 3
    // marks row 2, which then becomes number 1.
    if (CountWhere(m_db, "DefaultPrinter", "CompN = ? and Def = ?",
                   {m_compN, m_db.dialect().yesNo(true)}) == 0) {
        const QVariant first =
            m_db.scalar("select min(SNO) from DefaultPrinter where CompN = ?", {m_compN});
        if (!first.isNull())
            markCurrent(int(toWhole(first)));
    }
    renumber();
    tx.commit();
    return readCurrentPrinter(m_db, m_compN);
}

CurrentPrinter PrinterList::makeCurrent(int sno)
{
    Transaction tx(m_db);
    markCurrent(sno);
    tx.commit();
    return readCurrentPrinter(m_db, m_compN);
}

CurrentPrinter PrinterList::next(int currentNo)
{
    Transaction tx(m_db);
    // Relies on the list being numbered without gaps: after 3 of 3 there is no row 4, so the
    // choice goes back to 1.
    const bool hasNext =
        CountWhere(m_db, "DefaultPrinter", "CompN = ? and SNO = ?", {m_compN, currentNo + 1}) == 1;
    CurrentPrinter printer;
    printer.no = hasNext ? currentNo + 1 : 1;
    markCurrent(printer.no);
    tx.commit();
    const CurrentPrinter marked = readCurrentPrinter(m_db, m_compN);
    // In an empty list nothing was marked and the number read back is 0, not 1, so the name keeps
    // its default "0".
    if (marked.no == printer.no)
        printer.name = marked.name;
    return printer;
}

void PrinterList::markCurrent(int sno)
{
    // All marks are cleared before one is set, which keeps at most one row current. It opens no
    // transaction, so callers must hold one, or the list could be left with no current printer.
    m_db.run("update DefaultPrinter set Def = ? where CompN = ?",
             {m_db.dialect().yesNo(false), m_compN});
    m_db.run("update DefaultPrinter set Def = ? where CompN = ? and SNO = ?",
             {m_db.dialect().yesNo(true), m_compN, sno});
}

void PrinterList::renumber()
{
    // Printer names are unique within a counter's list, so each row is found by its name.
    Statement number(m_db, "update DefaultPrinter set SNO = ? where CompN = ? and PrinterName = ?");
    // rows() returns a finished list in SNO order, so the updates cannot disturb the loop: numbers
    // 1, 3, 4 become 1, 2, 3.
    int sno = 0;
    for (const PrinterRow &row : rows())
        number.run({++sno, m_compN, row.name});
}

} // namespace celvano
