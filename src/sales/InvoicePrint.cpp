/*
 * Builds the request that prints a sale invoice: the layout, the query for its lines, the label
 * texts and which controls show. Everything meets in invoiceReport. The admin command reaches it
 * through storedInvoiceReport with a header read from the master row, while the screen reaches it
 * through screenInvoicePrint with its own header texts. The request carries the query and the
 * number, not the lines themselves. The database is only read.
 */
#include "sales/InvoicePrint.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Display.h"
#include "foundation/Routines.h"
#include "foundation/Settings.h"

#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <stdexcept>

namespace celvano {

namespace {

int storedFlag(const QVariant &stored)
{
    // Clamping comes before the cast because converting a double outside the range of int is
    // undefined. A stored 300 becomes 255, -5 becomes 0, and 1.9 is cut to 1, which still switches
    // the option on.
    return int(std::clamp(readNumber(toText(stored)), 0.0, 255.0));
}

// The controls each layout names differently.
struct LayoutNames
{
    const char *layout, *noteCaption, *noteText, *box, *boxLine;
};
constexpr LayoutNames FullPage{"rptInvoice", "Label22", "Label23", "Shape3", "Line3"};
constexpr LayoutNames Thermal{"rptInvThermal1", "Label6", "Label7", "Shape4", "Line7"};

// The lines in the order of each layout's detail boxes. An IMEI between asterisks is
// its Code 39 barcode with start and stop. An absent IMEI (or one stored empty) gives
// no barcode at all: start and stop alone print as a few wide black blocks that a
// customer takes for a printer fault.
const char *const FullPageLines =
    "select SNO, PName, MdName, IME1, IME2, Qty, Sale, Net,"
    " '*' || nullif(IME1, '') || '*' as IM1, '*' || nullif(IME2, '') || '*' as IM2"
    " from QInvoice where InvNo = ? order by SNO";
// The receipt prints each IMEI's digits under its barcode, for the customer to read.
const char *const ThermalLines = "select PName, MdName, '*' || nullif(IME1, '') || '*' as IM1,"
                                 " '*' || nullif(IME2, '') || '*' as IM2, Qty, Sale, Net, SNO,"
                                 " IME1, IME2 from QInvoice where InvNo = ? order by SNO";

// Counts in the same view the line queries read, so a yes means the printed invoice has at least
// one line.
bool hasLines(Database &db, int number)
{
    return CountWhere(db, "QInvoice", "InvNo = ?", {number}) > 0;
}

} // namespace

InvoicePrintOptions InvoicePrintOptions::of(const AppState &state)
{
    // The values fill the fields by position, so this order and the one in read() must follow the
    // struct.
    return {state.ThermalPrinter, state.PrintEndNote, state.PrintPrevBalance};
}

InvoicePrintOptions InvoicePrintOptions::read(const SettingsStore &settings)
{
    // Any number but 0 chooses the thermal layout, while the two flags below take effect only at
    // exactly 1.
    return {readNumber(toText(settings.vallu2(InvoiceSizeRow))) != 0.0,
            storedFlag(settings.vallu2(EndNoteFlagRow)),
            storedFlag(settings.vallu2(PrevBalanceFlagRow))};
}

InvoiceBalance readInvoiceBalance(Database &db, int number)
{
    const Rows rows = db.rows("select BillTot, PrevBal, Rec from InvM where InvNo = ?", {number});
    if (rows.empty())
        return {};
    const Row &r = rows.front();
    // Each amount is rounded before the totals are formed, so the printed figures add up. A bill
    // of 100.5 and a previous balance of 0.5 become 100 and 0 with a grand total of 100, where
    // rounding the sum would print 101.
    return {roundHalfEven(toNumber(r.value(0))), roundHalfEven(toNumber(r.value(1))),
            roundHalfEven(toNumber(r.value(2)))};
}

QString invoiceTimeText(const QVariant &stored)
{
    return timeText(stored);
}

std::optional<InvoicePrintHeader> storedInvoiceHeader(Database &db, int number)
{
    const Rows rows = db.rows(
        "select CName, Address, CNIC, Contact, Dat, STime from InvM where InvNo = ?", {number});
    if (rows.empty())
        return std::nullopt;
    const Row &r = rows.front();
    return InvoicePrintHeader{toText(r.value(0)),   toText(r.value(1)),
                              toText(r.value(2)),   toText(r.value(3)),
                              dateText(r.value(4)), invoiceTimeText(r.value(5))};
}

ReportRequest invoiceReport(Database &db, const InvoicePrintOptions &options, int number,
                            const InvoicePrintHeader &header, bool withHeading)
{
    // The control names and the line query are both picked by the same flag and must stay paired,
    // since the layouts number their controls differently.
    const LayoutNames &names = options.thermal ? Thermal : FullPage;
    ReportRequest request;
    request.layout = QString::fromLatin1(names.layout);
    request.query = QString::fromLatin1(options.thermal ? ThermalLines : FullPageLines);
    request.values = {number};
    request.withHeading = withHeading;
    request.caption = QStringLiteral("Sale Invoice %1").arg(number);
    request.set = {{"Label12", header.name},
                   {"Label13", header.address},
                   {"Label14", header.cnic + " (" + header.contact + ")"},
                   {"Label15", QString::number(number)},
                   {"Label16", header.date},
                   {"Label17", header.time}};

    // A flag of 2 counts as off, just like 0.
    const bool endNote = options.endNote == 1;
    request.shown.emplace_back(names.noteCaption, endNote);
    request.shown.emplace_back(names.noteText, endNote);
    // A missing row or text prints an empty note (not the look-ups' 0).
    request.set.emplace_back(
        names.noteText,
        endNote ? toText(db.scalar("select Vallu from Info where Nbr = ?", {EndNoteTextRow}))
                : QString());

    // With the box off the master row is not read; the zeros set below stay hidden.
    const bool box = options.prevBalance == 1;
    const InvoiceBalance balance = box ? readInvoiceBalance(db, number) : InvoiceBalance{};
    // The order is tied to the labels: entry i goes to Label30 + i, with Label26 + i shown or
    // hidden beside it. A previous balance of 500, a bill of 1200 and 700 received put 500, 1700,
    // 700 and 1000 in Label30 to Label33.
    const double amounts[] = {balance.prevBalance, balance.grandTotal(), balance.received,
                              balance.netBalance()};
    for (int i = 0; i < 4; ++i) {
        request.set.emplace_back(QStringLiteral("Label%1").arg(30 + i), amounts[i]);
        request.shown.emplace_back(QStringLiteral("Label%1").arg(26 + i), box);
        request.shown.emplace_back(QStringLiteral("Label%1").arg(30 + i), box);
    }
    request.shown.emplace_back(names.box, box);
    request.shown.emplace_back(names.boxLine, box);
    return request;
}

std::optional<ReportRequest> storedInvoiceReport(Database &db, const InvoicePrintOptions &options,
                                                 int number, bool withHeading)
{
    const std::optional<InvoicePrintHeader> header = storedInvoiceHeader(db, number);
    // A master row alone is not enough: without lines there is no report, and invoiceForAdmin then
    // says the invoice does not exist.
    if (!header || !hasLines(db, number))
        return std::nullopt;
    return invoiceReport(db, options, number, *header, withHeading);
}

ReportRequest invoiceForAdmin(Database &db, const SettingsStore &settings, const QString &argument)
{
    // Nine digits at most always fit an int, so toInt below cannot overflow. An empty argument or
    // one with a sign fails the match.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(argument).hasMatch())
        throw std::runtime_error("print invoice needs the number of a saved invoice.");
    const std::optional<ReportRequest> request =
        storedInvoiceReport(db, InvoicePrintOptions::read(settings), argument.toInt(),
                            settings.headingFlag(Heading::Sale));
    if (!request)
        throw std::runtime_error(
            QStringLiteral("There is no invoice %1.").arg(argument).toStdString());
    return *request;
}

ScreenInvoicePrint screenInvoicePrint(Database &db, int saveState, int gridLines,
                                      const InvoicePrintOptions &options, int number,
                                      InvoicePrintHeader header, bool withHeading)
{
    if (saveState == 1)
        return {Refusal{"Save the invoice and then try print.", "Print", MessageIcon::Error, {}},
                std::nullopt};
    // Neither a refusal nor a request is returned, so a caller has to treat both being empty as
    // nothing to do.
    if (gridLines == 0)
        return {};
    // The time the invoice was saved at, not the screen clock's last tick before it.
    const QVariant stored = db.scalar("select STime from InvM where InvNo = ?", {number});
    // Without a master row or a stored time, the screen's own time stays. The header is a copy, so
    // the caller's texts do not change.
    if (stored.isValid() && !stored.isNull())
        header.time = invoiceTimeText(stored);
    return {std::nullopt, invoiceReport(db, options, number, header, withHeading)};
}

} // namespace celvano
