#include "foundation/ConfigCheck.h"

#include <QMap>
#include <QSettings>

#include <algorithm>
#include <vector>

namespace celvano {

namespace {

struct KnownSection
{
    QString name;
    QStringList keys;
};

// Every section and key the program reads; a new setting is added here too.
const std::vector<KnownSection> &knownSections()
{
    static const std::vector<KnownSection> sections{
        {"Database",
         {"Engine", "File", "Host", "Port", "Name", "User", "PasswordFile", "Password"}},
        {"Security", {"DefaultAdminPassword"}},
        {"Programs", {"Calculator"}},
        {"Computer", {"Counter"}},
    };
    return sections;
}

// Edits between two names, letter case aside.
int distance(const QString &a, const QString &b)
{
    const QString x = a.toLower(), y = b.toLower();
    std::vector<int> row(size_t(y.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= x.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= y.size(); ++j) {
            const int above = row[size_t(j)];
            row[size_t(j)] = std::min(
                {above + 1, row[size_t(j - 1)] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

// The known name a misspelling stands for, if one is close; empty otherwise.
QString closest(const QString &name, const QStringList &known)
{
    QString best;
    int bestDistance = 3;
    for (const QString &candidate : known)
        if (const int d = distance(name, candidate); d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    return best;
}

// Keys that belong to nothing but a database section, whatever section holds them:
// File= elsewhere would otherwise leave the program on its own database file.
bool isDatabaseOnlyKey(const QString &name)
{
    for (const char *key : {"Engine", "File", "Host", "PasswordFile"})
        if (name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString meant(const QString &name, const QStringList &known, const char *form)
{
    const QString guess = closest(name, known);
    return guess.isEmpty() ? QString() : QStringLiteral(" (%1 meant?)").arg(form).arg(guess);
}

const KnownSection *sectionNamed(const QString &name)
{
    for (const KnownSection &section : knownSections())
        if (section.name == name)
            return &section;
    return nullptr;
}

} // namespace

SettingsNames checkSettingsNames(const QSettings &ini)
{
    SettingsNames found;
    const auto note = [&found](const QString &line, bool forDatabase) {
        found.unknown << line;
        if (forDatabase)
            found.databaseMeant << line;
    };
    QStringList sectionNames;
    for (const KnownSection &section : knownSections())
        sectionNames << section.name;

    // Keys of a section the program does not know, gathered under it in file order.
    QMap<QString, QStringList> unknownSections;
    for (const QString &key : ini.allKeys()) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : key.left(slash);
        const QString name = key.mid(slash + 1);
        if (const KnownSection *known = sectionNamed(section)) {
            if (!known->keys.contains(name))
                note(QStringLiteral("the key %1= in [%2]%3")
                         .arg(name, section, meant(name, known->keys, "%1=")),
                     section == QLatin1String("Database"));
        } else if (section.isEmpty()) {
            const bool forDatabase = isDatabaseOnlyKey(name);
            note(QStringLiteral("the key %1= outside any section%2")
                     .arg(name, forDatabase ? QStringLiteral(" (it belongs under [Database])")
                                            : QString()),
                 forDatabase);
        } else {
            unknownSections[section] << name;
        }
    }
    for (auto it = unknownSections.cbegin(); it != unknownSections.cend(); ++it) {
        const QStringList &keys = it.value();
        const QString guess = meant(it.key(), sectionNames, "[%1]");
        const bool forDatabase = !closest(it.key(), {"Database"}).isEmpty() ||
                                 std::any_of(keys.cbegin(), keys.cend(), isDatabaseOnlyKey);
        // A name too far from [Database] to be guessed still gets the right section named.
        const QString where = forDatabase && !guess.contains(QLatin1String("[Database]"))
                                  ? QStringLiteral(" (database settings belong under [Database])")
                                  : QString();
        note(QStringLiteral("the section [%1]%2 with %3=%4")
                 .arg(it.key(), guess, keys.join(QStringLiteral("=, ")), where),
             forDatabase);
    }
    return found;
}

} // namespace celvano
