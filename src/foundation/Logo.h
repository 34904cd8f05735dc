#pragma once

#include <QByteArray>
#include <QString>

namespace celvano {

class Database;

// The business logo is kept twice: with the database in settings row 1 (`Picture`,
// its size in `FileLength`), so that every counter has it, and as a file in this
// user's data folder, which the reports print.

// The picture is written to the database in blocks of this many bytes.
constexpr int LogoBlockSize = 10000;

// Stores the picture in row 1 (added when missing): its size as text in FileLength,
// then its bytes block by block, each appended to the last, in one transaction.
// Returns the number of blocks written (none for an empty picture, which stores nothing).
int storeLogo(Database &db, const QByteArray &picture);
// The picture kept with the database; empty when there is none.
QByteArray storedLogo(Database &db);

// Writes the logo file whole (its folder made when missing), replacing an old one;
// nothing else in the folder is touched. False when it cannot be written.
bool writeLogoFile(const QString &file, const QByteArray &picture, QString *error = nullptr);

// A counter whose logo file is missing (a second computer, a deleted file), or differs
// in size from the database copy (another counter chose a new logo), writes it from the
// database copy. Returns whether the file exists afterwards.
bool restoreLogoFile(Database &db, const QString &file);

} // namespace celvano
