/*
 * Reads and writes the settings rows of the table Info, where a row number picks the setting and
 * the columns Vallu and Vallu2 hold its values as text. The typed readers turn that text into
 * flags and small numbers, and the default methods fill gaps in rows that exist. The two load
 * methods copy rows into AppState, so a later change to a row shows there only after another load.
 */
#include "foundation/Settings.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Routines.h"

namespace celvano {

QVariant SettingsStore::vallu(int nbr) const
{
    return GetValue(m_db, "Info", "Vallu", "Nbr = ?", {nbr});
}

QVariant SettingsStore::vallu2(int nbr) const
{
    return GetValue(m_db, "Info", "Vallu2", "Nbr = ?", {nbr});
}

// An update alone: where Info has no such row it matches nothing, and the value is not kept.
void SettingsStore::setVallu(int nbr, const QString &value)
{
    m_db.run("update Info set Vallu = ? where Nbr = ?", {value, nbr});
}

void SettingsStore::setVallu2(int nbr, const QString &value)
{
    m_db.run("update Info set Vallu2 = ? where Nbr = ?", {value, nbr});
}

bool SettingsStore::headingFlag(Heading heading) const
{
    // The Heading values are themselves the row numbers. A stored 2 gives false for Master, which
    // wants exactly 1, but true for the other headings.
    const QVariant value = vallu2(int(heading));
    if (heading == Heading::Master)
        return readNumber(toText(value)) == 1.0;
    // Any number other than 0 is true; a stored -1 counts as set.
    const QString text = toText(value).trimmed();
    // The sign is taken off before the number is read and put back after: "-1" is read as 1,
    // becomes -1.0 and so counts as set.
    const double number = text.startsWith('-') ? -readNumber(text.mid(1)) : readNumber(text);
    return number != 0.0;
}

void SettingsStore::defaultHeadingFlags()
{
    // A text comparison: anything sorting before '0' (a negative number) is replaced too.
    m_db.run("update Info set Vallu2 = '1' where Nbr between 1 and 6 and (Vallu2 < '0' or Vallu2 "
             "is null)");
}

void SettingsStore::defaultPrintFlags()
{
    m_db.run("update Info set Vallu2 = '0' where Nbr = 11 and Vallu2 is null");
    m_db.run("update Info set Vallu2 = '0' where Nbr = 12 and Vallu2 is null");
}

void SettingsStore::defaultEndNote()
{
    m_db.run("update Info set Vallu = 'Invoice End Note' where Nbr = 19 and Vallu is null");
}

void SettingsStore::loadBusiness(AppState &state) const
{
    // An empty or absent row gives an empty heading line, not the look-ups' 0.
    auto text = [this](int nbr) {
        return toText(m_db.scalar("select Vallu from Info where Nbr = ?", {nbr}));
    };
    state.BusinessName = text(BusinessNameRow);
    state.BusinessAddress = text(BusinessAddressRow);
    state.BusinessPhone = text(BusinessPhoneRow);
}

namespace {
// Clamps to 0..255 before dropping the fraction: 300 gives 255, -4 gives 0 and 2.7 gives 2.
int smallNumber(const QVariant &value)
{
    return int(std::clamp(readNumber(toText(value)), 0.0, 255.0));
}
} // namespace

void SettingsStore::loadPrintOptions(AppState &state)
{
    // Must come before rows 11 and 12 are read below, so that their nulls are already '0'.
    defaultPrintFlags();
    state.ThermalPrinter = readNumber(toText(vallu2(InvoiceSizeRow))) != 0.0;
    state.PrintEndNote = smallNumber(vallu2(EndNoteFlagRow));
    state.MaxImei = smallNumber(vallu2(ImeiBoxesRow));
    state.PrintPrevBalance = smallNumber(vallu2(PrevBalanceFlagRow));
    state.AskImeiCheckDigit = askImeiCheckDigit();
}

bool SettingsStore::askImeiCheckDigit() const
{
    // Read directly, not through vallu2, whose 0 for a missing row would look like a stored '0'
    // and turn the question off.
    const QVariant value =
        m_db.scalar("select Vallu2 from Info where Nbr = ?", {int(ImeiCheckDigitRow)});
    return value.isNull() || toText(value).trimmed() != QLatin1String("0");
}

void SettingsStore::setAskImeiCheckDigit(bool ask)
{
    // Databases made before this setting have no row for it.
    const QString value = ask ? QStringLiteral("1") : QStringLiteral("0");
    if (m_db.scalar("select count(*) from Info where Nbr = ?", {int(ImeiCheckDigitRow)}).toInt() ==
        0)
        m_db.run("insert into Info (Nbr, Vallu2) values (?, ?)", {int(ImeiCheckDigitRow), value});
    else
        setVallu2(ImeiCheckDigitRow, value);
}

} // namespace celvano
