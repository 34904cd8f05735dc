#pragma once

#include <QString>
#include <QVariant>

namespace celvano {

class Database;
struct AppState;

// Settings rows of `Info`, by their row number.
enum SettingRowNo {
    BusinessNameRow = 1,    // Vallu: name;    Vallu2: heading on master lists
    BusinessAddressRow = 2, // Vallu: address; Vallu2: heading on purchase documents
    BusinessPhoneRow = 3,   // Vallu: phones;  Vallu2: heading on sale documents
    SupplierHeadingRow = 4,
    CustomerHeadingRow = 5,
    OtherHeadingRow = 6,
    InvoiceSizeRow = 8, // 0 full page, otherwise thermal
    AdminPasswordRow = 9,
    ImeiBoxesRow = 10,
    EndNoteFlagRow = 11,
    PrevBalanceFlagRow = 12,
    CopyLocationRow = 18,
    EndNoteTextRow = 19,
    // Vallu2: '0' stops the question about an IMEI whose check digit does not match;
    // anything else, or no row, asks.
    ImeiCheckDigitRow = 20,
};

// The heading flag a printing screen reads (rows 1 to 6).
enum class Heading {
    Master = 1,
    Purchase = 2,
    Sale = 3,
    SupplierAccounts = 4,
    CustomerAccounts = 5,
    Other = 6
};

// Reading and writing the settings rows. Missing rows read as 0, as GetValue does.
class SettingsStore
{
public:
    explicit SettingsStore(Database &db) : m_db(db) {}

    QVariant vallu(int nbr) const;
    QVariant vallu2(int nbr) const;
    // Updates a row; the program adds no rows except row 1 (the logo) and row 20.
    void setVallu(int nbr, const QString &value);
    void setVallu2(int nbr, const QString &value);

    // A screen's print-heading flag: the master lists print it only when row 1 holds
    // 1; every other screen when its row reads as a number other than 0.
    bool headingFlag(Heading heading) const;

    // Defaults written where a value is missing, as each screen does when it loads.
    void defaultHeadingFlags(); // rows 1-6: '1' where empty or sorting before '0'
    void defaultPrintFlags();   // rows 11, 12: 0 where empty
    void defaultEndNote();      // row 19: 'Invoice End Note' where empty

    // The in-memory copies of the business details (rows 1 to 3).
    void loadBusiness(AppState &state) const;
    // ThermalPrinter, MaxImei, PrintEndNote, PrintPrevBalance (rows 8, 10, 11, 12),
    // after giving rows 11 and 12 their defaults.
    void loadPrintOptions(AppState &state);

    // Whether purchase entry asks about an IMEI failing its check digit (row 20).
    bool askImeiCheckDigit() const;
    void setAskImeiCheckDigit(bool ask);

private:
    Database &m_db;
};

} // namespace celvano
