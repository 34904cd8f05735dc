#pragma once

#include "foundation/Refusal.h"
#include "foundation/ReportRequest.h"

#include <QString>

#include <optional>

namespace celvano {

class Database;
class SettingsStore;
struct AppState;

// The printing options of invoices: the layout (Info row 8) and whether the end note
// (row 11) and the balance box (row 12) print.
struct InvoicePrintOptions
{
    bool thermal = false;
    int endNote = 0;     // prints when 1
    int prevBalance = 0; // prints when 1

    // The copies read at sign-in and kept up to date by the Options screen.
    static InvoicePrintOptions of(const AppState &state);
    // The rows as they are stored, for printing without a sign-in (nothing is written).
    static InvoicePrintOptions read(const SettingsStore &settings);
};

// The customer block and the number, date and time as the invoice prints them.
struct InvoicePrintHeader
{
    QString name, address, cnic, contact;
    QString date; // dd-MMM-yyyy
    QString time; // hh:mm:ss AM, as the invoice screen shows it
};

// The balance box of an invoice: its master row's amounts rounded to whole numbers,
// halves to the even neighbour; zeros when the invoice has no master row.
struct InvoiceBalance
{
    double billTotal = 0, prevBalance = 0, received = 0;
    double grandTotal() const { return billTotal + prevBalance; }
    double netBalance() const { return grandTotal() - received; }
};
InvoiceBalance readInvoiceBalance(Database &db, int number);

// The stored time of an invoice (STime) as the screens show it.
QString invoiceTimeText(const QVariant &stored);

// The header of a saved invoice from its master row; nothing when there is none.
std::optional<InvoicePrintHeader> storedInvoiceHeader(Database &db, int number);

// Invoice `number` on the layout the options choose (rptInvoice or rptInvThermal1),
// with these header texts, its lines, barcodes, end note and balance box.
ReportRequest invoiceReport(Database &db, const InvoicePrintOptions &options, int number,
                            const InvoicePrintHeader &header, bool withHeading);

// A saved invoice as the invoice view prints it; nothing for a number without lines.
std::optional<ReportRequest> storedInvoiceReport(Database &db, const InvoicePrintOptions &options,
                                                 int number, bool withHeading);

// celvano-admin print invoice N: saved invoice N (the argument as typed) on the layout
// the settings choose, with the sale documents' heading flag. Throws
// std::runtime_error when the argument names no saved invoice.
ReportRequest invoiceForAdmin(Database &db, const SettingsStore &settings, const QString &argument);

// The invoice screen's Print: refused while the screen holds unsaved changes, nothing
// to print without lines; otherwise the invoice under the screen's number with the
// screen's header texts and the time the invoice was saved at.
struct ScreenInvoicePrint
{
    Check refusal;
    std::optional<ReportRequest> request;
};
ScreenInvoicePrint screenInvoicePrint(Database &db, int saveState, int gridLines,
                                      const InvoicePrintOptions &options, int number,
                                      InvoicePrintHeader header, bool withHeading);

} // namespace celvano
