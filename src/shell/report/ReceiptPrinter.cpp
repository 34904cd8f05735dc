/*
 * Prints receipts and opens the cash drawer on the counter's current printer. Public calls first
 * look up its ReceiptSetup and return nothing when it is not a receipt printer, which leaves the
 * page to ordinary printing. The job bytes then go through sendReceiptJob, either over a TCP
 * socket or as a raw CUPS job that is watched until it ends. An empty text means success all the
 * way up, and only then is a drawer opening recorded. Sending blocks the calling thread.
 */
#include "shell/report/ReceiptPrinter.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/report/EscPos.h"
#include "foundation/report/ReportDocument.h"
#include "foundation/report/ReportEngine.h"
#include "sales/CashDrawer.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QThread>

#include <cups/cups.h>

namespace celvano {

namespace {

// Milliseconds, shared by all queue jobs; waitForJob reads it when it starts waiting. The socket
// route has its own fixed time limits.
int jobTimeout = 20000;

QString sendToAddress(const QString &address, const QByteArray &job)
{
    const auto target = hostAndPort(address);
    if (!target)
        return (QStringLiteral("The receipt printer's address %1 is not host:port.").arg(address));
    QTcpSocket socket;
    socket.connectToHost(target->first, target->second);
    if (!socket.waitForConnected(5000))
        return (QStringLiteral("The receipt printer at %1 cannot be reached (%2): "
                               "is it switched on and on the network?")
                    .arg(address, socket.errorString()));
    // A write to the socket only fills Qt's buffer, so each one is followed by waiting until the
    // buffer is empty. The ten seconds apply to each wait, not the whole job, so a slow printer
    // that keeps taking data is not cut off.
    qint64 written = 0;
    while (written < job.size()) {
        const qint64 n = socket.write(job.constData() + written, job.size() - written);
        if (n < 0)
            break;
        written += n;
        while (socket.bytesToWrite() > 0)
            if (!socket.waitForBytesWritten(10000))
                break;
        if (socket.bytesToWrite() > 0)
            break;
    }
    // Bytes still in the buffer count as not sent, even when every byte of the job was accepted by
    // write.
    if (written < job.size() || socket.bytesToWrite() > 0)
        return QStringLiteral("The receipt printer at %1 stopped taking the job (%2): check its "
                              "paper and power.")
            .arg(address, socket.errorString());
    // Disconnecting may finish at once; waiting is needed only while the socket is still closing,
    // before it is destroyed on return.
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(5000);
    return {};
}

QString option(cups_dest_t *dest, const char *name)
{
    // cupsGetOption gives a null pointer for an option the destination lacks, which fromUtf8 turns
    // into an empty text.
    return QString::fromUtf8(cupsGetOption(name, dest->num_options, dest->options));
}

// The queue's state as the print service tells it; empty when it can print.
QString queueProblem(const QString &printer)
{
    const QByteArray name = printer.toUtf8();
    // The destination is allocated by CUPS and must be freed below; the option texts are copied
    // into QStrings first, so the message outlives it.
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return QStringLiteral("The print service does not know the printer %1 (%2).")
            .arg(printer, QString::fromUtf8(cupsLastErrorString()));
    QString problem;
    const QString message = option(dest, "printer-state-message");
    const QString detail = message.isEmpty() ? QString() : QStringLiteral(": ") + message;
    // IPP numbers the printer states 3 for idle, 4 for processing and 5 for stopped. A stopped
    // queue may still accept jobs, so the two conditions are asked separately.
    if (option(dest, "printer-state") == QLatin1String("5"))
        problem = QStringLiteral("The printer %1 is stopped in the print service%2. Start it "
                                 "again (Printers in the system settings, or cupsenable %1).")
                      .arg(printer, detail);
    else if (option(dest, "printer-is-accepting-jobs") == QLatin1String("false"))
        problem = QStringLiteral("The printer %1 does not accept jobs in the print service%2.")
                      .arg(printer, detail);
    cupsFreeDests(1, dest);
    return problem;
}

// The job's state until it is done, failed, or the time is up.
QString waitForJob(const QString &printer, int jobId)
{
    const QByteArray name = printer.toUtf8();
    // One deadline covers the whole wait and is not renewed by progress on the job.
    const QDeadlineTimer deadline(jobTimeout);
    for (;;) {
        cups_job_t *jobs = nullptr;
        // Finished jobs are asked for too; with active ones alone, a completed job would vanish
        // from the list and never be seen as done.
        const int count =
            cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ALL);
        ipp_jstate_t state = IPP_JSTATE_PENDING;
        bool found = false;
        for (int i = 0; i < count; ++i)
            if (jobs[i].id == jobId) {
                state = jobs[i].state;
                found = true;
            }
        cupsFreeJobs(count, jobs);
        // Completion is tested before the queue's state, so a receipt that came out is not
        // reported as failed because the queue stopped just afterwards. A job not found in the
        // list is treated as still waiting.
        if (found && state == IPP_JSTATE_COMPLETED)
            return {};
        if (found && (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED))
            return QStringLiteral("The print service gave up the job on %1.").arg(printer);
        // Asked on every round, so a queue that stops during the wait is reported at once instead
        // of after the full timeout.
        QString problem = queueProblem(printer);
        if (problem.isEmpty() && deadline.hasExpired())
            problem = QStringLiteral("The printer %1 did not take the job within %2 seconds: "
                                     "is it switched on, with paper?")
                          .arg(printer)
                          .arg(jobTimeout / 1000);
        if (!problem.isEmpty()) {
            // A job left in the queue would print later, on top of the next receipt.
            cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), jobId, 0);
            return problem;
        }
        QThread::msleep(100);
    }
}

QString sendToQueue(const QString &printer, const QByteArray &job)
{
    // A queue that cannot print is refused before a job exists, so there is nothing to cancel.
    if (const QString problem = queueProblem(printer); !problem.isEmpty())
        return problem;
    const QByteArray name = printer.toUtf8();
    const int jobId =
        cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), "Celvano receipt", 0, nullptr);
    if (jobId <= 0)
        return (QStringLiteral("The print service refused the job for %1 (%2).")
                    .arg(printer, QString::fromUtf8(cupsLastErrorString())));
    // Each step runs only if the one before it succeeded. CUPS_FORMAT_RAW keeps the print filters
    // from altering the printer commands.
    bool ok = cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), jobId, "receipt",
                                CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE;
    ok = ok && cupsWriteRequestData(CUPS_HTTP_DEFAULT, job.constData(), size_t(job.size())) ==
                   HTTP_STATUS_CONTINUE;
    // Called even after a failed write, because it ends the request begun by cupsStartDocument.
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK;
    if (!ok || !finished) {
        // The error text is taken before cancelling, since the cancel request is a CUPS call of
        // its own and would replace the last error.
        const QString why = QString::fromUtf8(cupsLastErrorString());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), jobId, 0);
        return (QStringLiteral("The print service did not take the job for %1 (%2).")
                    .arg(printer, why));
    }
    return waitForJob(printer, jobId);
}

std::optional<ReceiptSetup> receiptSetupOf(const CounterPrinter &counter)
{
    // Tested here so that callers holding a setup may use counter.db without checking it again.
    if (!counter.db || counter.printer.isEmpty())
        return std::nullopt;
    return PrinterList(*counter.db, counter.compN).receiptPrinter(counter.printer);
}

} // namespace

CounterPrinter CounterPrinter::of(AppState &state)
{
    return {state.db, state.CompN, state.CurrentUserId, state.CurrentPrinterName};
}

void setReceiptJobTimeout(int milliseconds)
{
    jobTimeout = milliseconds;
}

QString sendReceiptJob(const QString &printer, const ReceiptSetup &setup, const QByteArray &job)
{
    // A stored address takes precedence over the queue, so the print service is then not asked at
    // all.
    return setup.address.isEmpty() ? sendToQueue(printer, job) : sendToAddress(setup.address, job);
}

std::optional<ReceiptOutcome> printOnReceiptPrinter(const CounterPrinter &counter,
                                                    const ReportDocument &document, int invoiceNo)
{
    const std::optional<ReceiptSetup> setup = receiptSetupOf(counter);
    // Checked before anything is sent, so a page laid out for ordinary paper goes back to the
    // caller even on a receipt printer.
    if (!setup || !document.report().layout().page.thermal)
        return std::nullopt;
    // Settled before the job is built, because the drawer's pulse is part of the same bytes. An
    // invoice number of 0 means no invoice, so no opening is looked up.
    const std::optional<QString> due =
        setup->drawer && invoiceNo > 0 ? drawerDueFor(*counter.db, invoiceNo) : std::nullopt;
    const QByteArray job = escpos::receiptJob(document, {setup->paperMillimetres, due.has_value()});
    ReceiptOutcome outcome;
    outcome.message = sendReceiptJob(counter.printer, *setup, job);
    outcome.sent = outcome.message.isEmpty();
    if (!outcome.sent)
        outcome.message += QStringLiteral(" The receipt was not printed; what was saved stays "
                                          "saved, and Print prints it again once the printer "
                                          "is ready.");
    // Recorded only after the printer took the job; a record made earlier would count a failed
    // print as this invoice's opening.
    if (outcome.sent && due) {
        recordDrawerOpening(*counter.db, counter.userId, counter.compN, *due, invoiceNo);
        outcome.drawerOpened = true;
    }
    return outcome;
}

std::optional<ReceiptOutcome> printOnReceiptPrinter(const CounterPrinter &counter,
                                                    const ReportRequest &request,
                                                    const ReportHeading &heading, int invoiceNo)
{
    // Asked before the report is filled, which spares the queries when the page will be printed
    // another way.
    if (!receiptSetupOf(counter))
        return std::nullopt;
    const ReportDocument document(fillReport(request, *counter.db, heading));
    return printOnReceiptPrinter(counter, document, invoiceNo);
}

std::optional<ReceiptOutcome> openCashDrawer(const CounterPrinter &counter, const QString &reason,
                                             int invoiceNo)
{
    const std::optional<ReceiptSetup> setup = receiptSetupOf(counter);
    if (!setup || !setup->drawer)
        return std::nullopt;
    ReceiptOutcome outcome;
    outcome.message = sendReceiptJob(counter.printer, *setup, escpos::drawerJob());
    // On failure sent and drawerOpened keep their defaults and nothing is recorded, so an opening
    // still due can be tried again.
    if (!outcome.message.isEmpty()) {
        outcome.message += QStringLiteral(" The cash drawer did not open.");
        return outcome;
    }
    outcome.sent = outcome.drawerOpened = true;
    recordDrawerOpening(*counter.db, counter.userId, counter.compN, reason, invoiceNo);
    return outcome;
}

std::optional<ReceiptOutcome> openCashDrawerForInvoice(const CounterPrinter &counter, int invoiceNo)
{
    const std::optional<ReceiptSetup> setup = receiptSetupOf(counter);
    if (!setup || !setup->drawer)
        return std::nullopt;
    // Nothing is returned both when there is no drawer and when no opening is due, so callers
    // cannot tell the two apart. The reason found here is what openCashDrawer records.
    const std::optional<QString> due = drawerDueFor(*counter.db, invoiceNo);
    if (!due)
        return std::nullopt;
    return openCashDrawer(counter, *due, invoiceNo);
}

} // namespace celvano
