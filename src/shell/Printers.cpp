#include "shell/Printers.h"

#include "foundation/Database.h"
#include "foundation/Routines.h"

namespace celvano {

std::vector<PrinterRow> PrinterList::rows() const
{
    std::vector<PrinterRow> list;
    for (const Row &row : m_db.rows("select SNO, PrinterName, Def from DefaultPrinter where CompN "
                                    "= ? order by SNO",
                                    {m_compN}))
        list.push_back(
            {int(toWhole(row.value(0))), toText(row.value(1)), toWhole(row.value(2)) != 0});
    return list;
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
    renumber();
    tx.commit();
    return std::nullopt;
}

CurrentPrinter PrinterList::remove(int sno)
{
    Transaction tx(m_db);
    m_db.run("delete from DefaultPrinter where SNO = ? and CompN = ?", {sno, m_compN});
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
    const bool hasNext =
        CountWhere(m_db, "DefaultPrinter", "CompN = ? and SNO = ?", {m_compN, currentNo + 1}) == 1;
    CurrentPrinter printer;
    printer.no = hasNext ? currentNo + 1 : 1;
    markCurrent(printer.no);
    tx.commit();
    const CurrentPrinter marked = readCurrentPrinter(m_db, m_compN);
    if (marked.no == printer.no)
        printer.name = marked.name;
    return printer;
}

void PrinterList::markCurrent(int sno)
{
    m_db.run("update DefaultPrinter set Def = ? where CompN = ?",
             {m_db.dialect().yesNo(false), m_compN});
    m_db.run("update DefaultPrinter set Def = ? where CompN = ? and SNO = ?",
             {m_db.dialect().yesNo(true), m_compN, sno});
}

void PrinterList::renumber()
{
    // Printer names are unique within a counter's list, so each row is found by its name.
    Statement number(m_db, "update DefaultPrinter set SNO = ? where CompN = ? and PrinterName = ?");
    int sno = 0;
    for (const PrinterRow &row : rows())
        number.run({++sno, m_compN, row.name});
}

} // namespace celvano
