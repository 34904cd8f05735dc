#include "reports/PresentStock.h"

#include "foundation/Database.h"
#include "foundation/Routines.h"
#include "foundation/Settings.h"

namespace celvano {

ReportRequest presentStockReport(bool thermal)
{
    ReportRequest request;
    request.layout =
        thermal ? QStringLiteral("rptPresentStockTh") : QStringLiteral("rptPresentStock");
    request.query = thermal
                        ? QStringLiteral("select CName, MdName, IME1, Qty, Cost, CostTotal"
                                         " from QStockTotal"
                                         " where Qty > 0 order by CName, MdName, PName")
                        : QStringLiteral("select CName, MdName, PName, Qty, Cost, Sale, CostTotal,"
                                         " SaleTotal, IME1, IME2 from QStockTotal where Qty > 0"
                                         " order by CName, MdName, PName");
    request.withHeading = true;
    return request;
}

ReportRequest presentStockReport(Database &db)
{
    const SettingsStore settings(db);
    return presentStockReport(readNumber(toText(settings.vallu2(InvoiceSizeRow))) != 0.0);
}

ReportRequest categoryStockReport()
{
    // A line per company, name (an accessory's item name, a handset's model) and cost, of
    // the quantities in hand by the documents; a category or company that is gone takes
    // its lines with it. The company leads the name unless the name already starts with
    // it ("Xiaomi S35" stays as it is).
    ReportRequest request;
    request.layout = QStringLiteral("rptPStockCatComp");
    request.query = QStringLiteral(
        "select l.DName, l.QtyS, l.Cost, l.TTL, l.CTID, g.CatName, l.CMP, c.CName as CmpName"
        " from (select DName, Cost, sum(NetQty) as QtyS, sum(NetQty * Cost) as TTL, CMP, CTID,"
        " ITM from (select case when lower(substr(n.Nm, 1, length(n.CoName) + 1))"
        " = lower(n.CoName) || ' ' or lower(n.Nm) = lower(n.CoName) then n.Nm"
        " else n.CoName || ' ' || n.Nm end as DName,"
        " n.Cost, n.NetQty, n.CMP, n.CTID, n.ITM"
        " from (select coalesce(d.CName, '') as CoName,"
        " coalesce(case when d.ITM = 1 then d.PName else d.MdName end, '') as Nm,"
        " d.Cost, q.NetQty, d.CMP, d.CTID, d.ITM"
        " from QDevDetail d inner join QtyNet q on q.RNDT = d.RNDT) n) s"
        " group by DName, Cost, CMP, CTID, ITM having sum(NetQty) > 0) l"
        " inner join Category g on g.CTID = l.CTID inner join Company c on c.CMP = l.CMP"
        " order by g.CatName, l.CTID, c.CName, l.CMP, l.DName, l.Cost");
    request.withHeading = true;
    return request;
}

} // namespace celvano
