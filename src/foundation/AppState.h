#pragma once

#include "foundation/Config.h"

#include <QString>

#include <array>
#include <memory>

namespace celvano {

class CounterHold;
class Database;

// The four rights a user holds in one section.
struct Rights
{
    bool save = false;
    bool edit = false;
    bool remove = false;
    bool reports = false;
};

// Sections of rights, numbered as stored in UsrRight.Sect.
enum Section {
    MasterTables = 1,
    PurchaseSection = 2,
    SaleSection = 3,
    SupplierAccounts = 4,
    CustomerAccounts = 5,
    BankSection = 6,
    ExpensesSection = 7
};

// The rights of the signed-in user by section (index 1..7; 0 is unused).
using SectionRightsTable = std::array<Rights, 8>;

// Values that live for the whole process. `main` makes one and hands it on;
// logic takes only the values it needs, as arguments.
struct AppState
{
    Database *db = nullptr;
    AppConfig config;
    QString programDir;

    QString CompN;
    // Keeps CompN this program's alone from sign-in to the end (see CounterHold).
    std::shared_ptr<CounterHold> counterHold;
    QString BusinessName, BusinessAddress, BusinessPhone;
    QString CurrentLogin;
    QString CurrentPasswordHash; // USR.PW of the signed-in user (never the password itself)
    int CurrentUserId = 0;
    SectionRightsTable SectionRights{}; // index 1..7
    bool ThermalPrinter = false;
    int MaxImei = 0;
    int PrintEndNote = 0;
    int PrintPrevBalance = 0;
    bool AskImeiCheckDigit = true; // Info row 20
    int CurrentPrinterNo = 0;
    QString CurrentPrinterName;

    const Rights &rights(Section s) const { return SectionRights[s]; }
};

} // namespace celvano
