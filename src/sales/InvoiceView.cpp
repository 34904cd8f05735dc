#include "sales/InvoiceView.h"

#include "foundation/AppState.h"
#include "foundation/Display.h"
#include "foundation/Routines.h"
#include "sales/InvoicePrint.h"

namespace celvano {

const ViewedDocument &invoiceViewed()
{
    static const ViewedDocument doc{"InvM",
                                    "InvNo",
                                    "QInvoice",
                                    "CID",
                                    "CName",
                                    "Cost", // the view shows what the shop paid, not the sale price
                                    &invoiceTimeText,
                                    [](Database &db, const AppState &state, int number,
                                       const ViewedHeader &h, bool withHeading) {
                                        return invoiceReport(
                                            db, InvoicePrintOptions::of(state), number,
                                            {h.name, h.address, h.cnic, h.contact, h.date, h.time},
                                            withHeading);
                                    },
                                    &invoicesWithImei};
    return doc;
}

Rows invoicesWithImei(Database &db, const QString &imei)
{
    const QString t = imei.trimmed();
    // Each IMEI column has its own index; a handset sold, returned and sold again is
    // on one line of each invoice. "in" ignores a code found twice, so the four
    // look-ups are not made unique first.
    Rows rows = db.rows("select i.InvNo, m.Dat as Dated, m.CID, m.CName from Invoice i"
                        " inner join InvM m on m.InvNo = i.InvNo where i.RNDT in ("
                        "select RNDT from Devices where IME1 = ? union all "
                        "select RNDT from Devices where IME2 = ? union all "
                        "select RNDT from Devices where IME3 = ? union all "
                        "select RNDT from Devices where IME4 = ?)"
                        " order by i.InvNo desc",
                        {t, t, t, t});
    for (Row &row : rows)
        row.setValue(1, dateText(row.value(1)));
    return rows;
}

} // namespace celvano
