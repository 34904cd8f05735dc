#pragma once

#include "foundation/AppState.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace celvano {

class Database;
struct ConnectionSpec;

// Dated copies of the database: one a day in the copy folder kept in the settings,
// named by the day (10-Jun-2024.db; a server's copy .dump), the later copy of a day
// replacing the earlier.

// The copy folder (settings row 18), empty when never set; stored with a closing '/'.
QString copyFolder(Database &db);
void setCopyFolder(Database &db, const QString &folder);

// The name of a day's copy: dd-MMM-yyyy (English month names) and the extension.
QString datedCopyName(const QDate &day, Engine engine);

// Makes today's copy in `folder` (made when missing). The copy is written under a
// temporary name and only then takes the day's name, so a copy that fails leaves the
// older copies, today's included, as they were; DbError says why. Returns the file.
QString makeDatedCopy(const ConnectionSpec &spec, const QString &folder, const QDate &today);

// Removes the copies made 7 to 60 days before `today`; the last six days' stay and
// older ones are not looked at. Returns the files removed.
QStringList removeOldCopies(const QString &folder, const QDate &today, Engine engine);

// A copy taken just before data is emptied, under a name of its own so that a later
// copy of the same day never replaces it. Made in the copy folder, or without one in
// `fallbackFolder`. Returns the file; DbError when none could be made.
QString copyBeforeEmptying(Database &db, const QString &fallbackFolder, const QDateTime &now);

// Choosing the folder and copying need the Save and the Edit right of "Master Tables".
bool mayChangeCopyLocation(const SectionRightsTable &rights);
bool mayCopyDatabase(const SectionRightsTable &rights, const QString &folder);

} // namespace celvano
