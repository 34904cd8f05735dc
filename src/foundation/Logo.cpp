/*
 * Moves the business logo between the settings row in the database and a file on disk. storeLogo
 * fills the database copy, and restoreLogoFile brings the file into line with it, going through
 * storedLogo and writeLogoFile only when the recorded length shows a need.
 */
#include "foundation/Logo.h"

#include "foundation/Database.h"
#include "foundation/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace celvano {

int storeLogo(Database &db, const QByteArray &picture)
{
    if (picture.isEmpty())
        return 0;
    Transaction tx(db);
    const QVariantList row{int(BusinessNameRow)};
    if (db.scalar("select count(*) from Info where Nbr = ?", row).toInt() == 0)
        db.run("insert into Info (Nbr) values (?)", row);
    // The first block replaces the old picture, so the appends below build on new bytes only.
    db.run("update Info set FileLength = ?, Picture = ? where Nbr = ?",
           {QString::number(picture.size()), picture.left(LogoBlockSize), row.front()});
    // SQLite joins blobs as text, so the joined value is cast back to a blob there.
    const QString append =
        db.dialect().isPostgres()
            ? QStringLiteral("update Info set Picture = Picture || ? where Nbr = ?")
            : QStringLiteral("update Info set Picture = cast(Picture || ? as "
                             "blob) where Nbr = ?");
    int blocks = 1;
    // A picture of 25000 bytes appends at 10000 and 20000, and 3 is returned.
    for (qsizetype at = LogoBlockSize; at < picture.size(); at += LogoBlockSize, ++blocks)
        db.run(append, {picture.mid(at, LogoBlockSize), row.front()});
    tx.commit();
    return blocks;
}

QByteArray storedLogo(Database &db)
{
    return db.scalar("select Picture from Info where Nbr = ?", {int(BusinessNameRow)})
        .toByteArray();
}

bool writeLogoFile(const QString &file, const QByteArray &picture, QString *error)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the previous logo as it was.
    QSaveFile out(file);
    const bool written = QDir().mkpath(QFileInfo(file).absolutePath()) &&
                         out.open(QIODevice::WriteOnly) && out.write(picture) == picture.size() &&
                         out.commit();
    if (!written && error)
        *error = out.errorString();
    return written;
}

bool restoreLogoFile(Database &db, const QString &file)
{
    const QFileInfo info(file);
    const QString length =
        toText(db.scalar("select FileLength from Info where Nbr = ?", {int(BusinessNameRow)}));
    // The short length text is compared first, so the picture itself is not fetched when the file
    // already has that size or no length is recorded.
    if (length.isEmpty() || (info.isFile() && QString::number(info.size()) == length))
        return info.isFile();
    const QByteArray picture = storedLogo(db);
    if (picture.isEmpty())
        return info.isFile();
    // If writing fails, an older file that is still there counts as existing.
    return writeLogoFile(file, picture) || info.isFile();
}

} // namespace celvano
