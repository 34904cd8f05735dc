#pragma once

#include "foundation/ReceiptOutcome.h"
#include "shell/Printers.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace celvano {

class Database;
class ReportDocument;
struct AppState;
struct ReportHeading;
struct ReportRequest;

// Sends a job of printer commands to a receipt printer untouched: straight to its
// network address when it has one, else as a raw job to the print service's queue of
// its name. Returns an empty text when the printer took the whole job, else what went
// wrong, for the screen to show (nothing was printed then, or not all of it).
QString sendReceiptJob(const QString &printer, const ReceiptSetup &setup, const QByteArray &job);

// How long a raw job may wait in the queue before it counts as failed (and is
// cancelled, so that it cannot print later on top of the next one).
void setReceiptJobTimeout(int milliseconds);

// Who prints, at which counter, on which printer.
struct CounterPrinter
{
    Database *db = nullptr;
    QString compN;
    int userId = 0;
    QString printer; // the counter's current printer

    // This counter, its signed-in user and current printer.
    static CounterPrinter of(AppState &state);
};

// A thermal page on the counter's current printer when it is a receipt printer
// (nothing otherwise: it prints as any other page). With an invoice whose cash still
// owes the drawer an opening (see drawerDueFor), and a drawer marked on the printer,
// the job ends with the drawer's pulse and the opening is recorded once the printer
// took it; a failed print opens nothing and records nothing.
std::optional<ReceiptOutcome> printOnReceiptPrinter(const CounterPrinter &counter,
                                                    const ReportDocument &document,
                                                    int invoiceNo = 0);

// The same for a report request, filled as ShowReport fills it.
std::optional<ReceiptOutcome> printOnReceiptPrinter(const CounterPrinter &counter,
                                                    const ReportRequest &request,
                                                    const ReportHeading &heading,
                                                    int invoiceNo = 0);

// Opens the drawer on the counter's current printer for `reason` and records it.
// Nothing when the printer has no drawer marked; otherwise the outcome.
std::optional<ReceiptOutcome> openCashDrawer(const CounterPrinter &counter, const QString &reason,
                                             int invoiceNo = 0);

// The drawer opens when cash comes in for an invoice (a walk-in invoice saved, an
// amount received above 0), unless it already opened for that invoice.
std::optional<ReceiptOutcome> openCashDrawerForInvoice(const CounterPrinter &counter,
                                                       int invoiceNo);

} // namespace celvano
