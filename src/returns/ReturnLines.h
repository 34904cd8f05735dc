#pragma once

#include "foundation/Database.h"
#include "foundation/DocumentEntry.h"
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
