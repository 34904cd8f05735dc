#pragma once

#include "foundation/Database.h"
#include "foundation/DocumentPosting.h"
#include "foundation/DocumentViews.h"
#include "foundation/Refusal.h"
#include "foundation/ReportRequest.h"

#include <QString>

#include <array>
#include <optional>

namespace celvano {

// A return, either way: the posting's document kind and what its screen, its view and
// its voucher read besides.
struct ReturnKind
{
    const DocumentKind &posting;
    QString view;   // the saved lines with their master and devices (QStockRet)
    QString layout; // the voucher (rptPReturn)
    QString what;   // "purchase return", as a command's messages name it
};

// An item picked for a return: a row of QDevDetail (RNDT, PName, CMP, CName, MDID,
// MdName, IME1 to IME4, Qty, Cost, Sale, ITM), as the stock search gives it.
struct ReturnItem
{
    QString code, name, companyName, modelName;
    qint64 companyCode = 0, modelCode = 0;
    double qty = 0, cost = 0, sale = 0;
    int itemType = 0;
    std::array<QString, 4> imei;
    bool handset() const { return itemType == 0; }
};
ReturnItem returnItem(const Row &row);

// An item already on a return under entry, on any computer: a handset is refused, a
// counted item asks first (Ask). Nothing when it is on none.
struct ReturnPick
{
    enum Outcome { Take, Refuse, Ask } outcome = Take;
    Refusal message;
};
ReturnPick checkAlreadyEntered(Database &db, const ReturnKind &kind, const ReturnItem &item);

// This computer's scratch lines of the return as its grid shows them (CompN bound).
QString returnGridQuery(const ReturnKind &kind);
struct ReturnTotals
{
    int lines = 0;
    double sale = 0, net = 0;
};
ReturnTotals returnTotals(Database &db, const ReturnKind &kind, const QString &compN);
// Deletes line `sno` and closes the gap it leaves.
void deleteReturnLine(Database &db, const ReturnKind &kind, const QString &compN, int sno);
int nextReturnSNo(Database &db, const ReturnKind &kind, const QString &compN);

// A saved return brought back as this computer's scratch lines for correction.
struct LoadedReturn
{
    bool found = false;
    QString partyCode, name, address, cnic, contact;
    QDate date;
    QString time;       // STime as stored
    double balance = 0; // the party's stored balance
    int partyType = -99;
    int nextSNo = 1;
};
LoadedReturn loadReturnForEdit(Database &db, const ReturnKind &kind, int number,
                               const QString &compN);

// Save's checks on the screen before the question: lines to save, not saved already,
// a numeric party code and all four details. `party` names the party in the messages
// ("Supplier"); the refusal's focus is the box to mend.
struct ReturnHeaderText
{
    QString code, name, address, cnic, contact;
};
Check checkReturnBeforeSave(int lines, int saveState, const QString &party,
                            const ReturnHeaderText &header);

// Saved returns of a kind as their view reads and prints them.
ViewedDocument returnViewed(const ReturnKind &kind);

// The voucher's header texts.
struct ReturnVoucherTexts
{
    QString name, address, cnic, contact, date, time;
};
ReportRequest returnVoucher(const ReturnKind &kind, const ReturnVoucherTexts &texts, int number,
                            bool withHeading);
// A saved return's voucher with its stored details; nothing for a number without lines.
std::optional<ReportRequest> storedReturnVoucher(Database &db, const ReturnKind &kind, int number,
                                                 bool withHeading);
// celvano-admin print: the argument as typed. Throws std::runtime_error when it names
// no saved return.
ReportRequest returnVoucherForAdmin(Database &db, const ReturnKind &kind, const QString &argument,
                                    bool withHeading);
// The screen's Print: refused while lines are stored but not saved, nothing without
// lines; otherwise the saved return with the screen's texts and its stored time.
struct ScreenReturnVoucher
{
    Check refusal;
    std::optional<ReportRequest> request;
};
ScreenReturnVoucher screenReturnVoucher(Database &db, const ReturnKind &kind, int saveState,
                                        int lines, ReturnVoucherTexts texts, int number,
                                        bool withHeading);

} // namespace celvano
