#pragma once

#include "foundation/Refusal.h"
#include "foundation/Settings.h"

#include <QString>

#include <array>

namespace celvano {

class Database;
struct AppState;

// The printing options as the Options screen shows them.
struct PrintOptions
{
    bool thermal = false;
    bool endNote = false;
    bool previousBalance = false;
    int maxImei = 0;
    QString note;
    std::array<bool, 6> headings{}; // rows 1 to 6: whether each area prints the heading
    bool askImeiCheckDigit = true;
};

// The Options screen's settings. Each change is written at once and copied to the
// in-memory value, so that the next print or entry on this counter uses it; other
// counters take it at their next sign-in.
class OptionsStore
{
public:
    OptionsStore(Database &db, AppState &state);

    // Gives the end note its default, then reads every option into memory too.
    PrintOptions load();

    void setThermal(bool thermal);
    void setHeading(Heading heading, bool print);
    void setEndNote(bool print);
    void setPreviousBalance(bool print);
    void setMaxImei(int boxes);
    void setAskImeiCheckDigit(bool ask);
    // Refuses an empty note ("Enter some text to save as Note"); stores it trimmed.
    Check saveNote(const QString &note);

private:
    SettingsStore m_settings;
    AppState &m_state;
};

// The business details of rows 1 to 3, as the business information screen shows them.
struct BusinessDetails
{
    QString name, address, phone;
};

// The stored details; a missing value reads "...".
BusinessDetails readBusinessDetails(Database &db);
// Refuses an empty name, address or contact numbers (saying which box to fill);
// otherwise stores the three trimmed, in one transaction, and copies them to memory
// for the next report's heading.
Check saveBusinessDetails(Database &db, AppState &state, const BusinessDetails &details);

// Makes the chosen picture the logo: stored with the database, then written as the logo
// file, which alone changes in its folder. An empty file changes nothing; one that
// cannot be read or written is refused, the previous logo staying the file's.
Check chooseLogo(Database &db, const QString &chosenFile, const QString &logoFile);

} // namespace celvano
