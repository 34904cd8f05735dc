#pragma once

#include "foundation/DocumentViews.h"

namespace celvano {

// Saved invoices as their view reads and prints them, found by number or by the IMEI
// of a device they sold.
const ViewedDocument &invoiceViewed();

// The invoices that sold a device with this IMEI, newest first: InvNo, Dated
// (dd-MMM-yyyy), CID, CName. The IMEI goes through the device indexes alone, whatever
// the length of the shop's history.
Rows invoicesWithImei(Database &db, const QString &imei);

} // namespace celvano
