#pragma once

#include "foundation/Database.h"
#include "foundation/DocumentPosting.h"

namespace celvano::test {

// The header of a return to or from party `code`, entered on computer `compN`.
inline DocumentHeader returnHeader(const QString &code, const QString &compN)
{
    DocumentHeader h;
    h.partyCode = code;
    h.name = "Party";
    h.address = "A";
    h.cnic = "1";
    h.contact = "2";
    h.compN = compN;
    return h;
}

inline QString codeOfImei(Database &db, const QString &imei)
{
    return db.scalar("select RNDT from Devices where IME1 = ?", {imei}).toString();
}

inline double quantityOf(Database &db, const QString &code)
{
    return toNumber(db.scalar("select Qty from Devices where RNDT = ?", {code}));
}

} // namespace celvano::test
