#include "reports/PresentStock.h"

namespace celvano {

ReportRequest presentStockReport()
{
    ReportRequest request;
    request.layout = QStringLiteral("rptPresentStock");
    request.query = QStringLiteral(
        "select CName, MdName, PName, Qty, Cost, Sale, CostTotal, SaleTotal, IME1, IME2"
        " from QStockTotal where Qty > 0 order by CName, MdName, PName");
    request.withHeading = true;
    return request;
}

} // namespace celvano
