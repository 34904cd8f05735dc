#pragma once

#include "foundation/Database.h"
#include "foundation/ReportRequest.h"

#include <QString>

#include <functional>
#include <optional>

namespace celvano {

struct AppState;

// The header of a saved document as its view shows it and its print takes it: the
// party's details as they stood on the document, and its number, date and time texts.
struct ViewedHeader
{
    QString partyCode, name, address, cnic, contact;
    QString number, date, time;
};

// What a document view reads of one kind of saved document. A new kind needs a
// description like this, not a new screen.
struct ViewedDocument
{
    QString master;      // PurchM: the largest number is read here
    QString number;      // CRD
    QString linesView;   // QStockIn: a row a line, with the party's details on each
    QString partyCode;   // SID
    QString partyName;   // SName
    QString priceColumn; // the grid's price: Cost, or a return's Sale
    // The stored time as the document's own screen shows it; as stored without one.
    std::function<QString(const QVariant &stored)> timeText;
    // The document's print with the view's header texts.
    std::function<ReportRequest(Database &db, const AppState &state, int number,
                                const ViewedHeader &header, bool withHeading)>
        print;
    // The documents holding a device with this IMEI, newest first: number, date,
    // party code and name. Empty: the view has no IMEI search.
    std::function<Rows(Database &db, const QString &imei)> findByImei;
};

// The lines of a document as the view's grid shows them (the number bound): SNO,
// Device Name, Company, Device Model, IME1, IME2, Qty, the price, Net; then, on every
// line and hidden in the grid, the header's values (from ViewHeaderColumn on), so
// that one indexed look-up fills the whole view.
QString viewLinesQuery(const ViewedDocument &doc);
constexpr int ViewHeaderColumn = 9; // 0-based column of the party code
// The header of document `number` from one of its lines as viewLinesQuery reads it
// (`column` gives that line's value of a 0-based query column).
ViewedHeader viewedHeaderOf(const ViewedDocument &doc, int number,
                            const std::function<QVariant(int column)> &column);
// Document `number`'s header; nothing for a number without lines.
std::optional<ViewedHeader> readViewedHeader(Database &db, const ViewedDocument &doc, int number);
// The largest document number; 0 when none is saved.
int lastDocumentNumber(Database &db, const ViewedDocument &doc);
// The sum of a document's amounts.
double viewTotal(Database &db, const ViewedDocument &doc, int number);
// The print of a saved document as its view prints it; nothing without lines.
std::optional<ReportRequest> viewedPrint(Database &db, const AppState &state,
                                         const ViewedDocument &doc, int number, bool withHeading);

} // namespace celvano
