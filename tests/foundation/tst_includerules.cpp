// The floors of src/ and what may include what. Each rule scans every #include of src/
// and fails naming each include that breaks it (file:line -> header), so a new sideways
// or upward arrow is caught when it is written, not when two branches meet.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

struct Include
{
    QString file;   // relative to src/, e.g. "sales/screens/frmInvoice.cpp"
    int line = 0;   // 1-based
    QString target; // as written, e.g. "foundation/screens/ScreenHost.h"
};

// The floors, from the ground up: a subsystem includes its own floor's folder and the
// floors below it, never a sibling on its floor or a floor above. app/ is the top and
// is not scanned.
int floorOf(const QString &subsystem)
{
    static const QHash<QString, int> floors = {
        {"foundation", 0}, {"auth", 1},    {"masterdata", 1}, {"accounts", 2},    {"returns", 2},
        {"purchasing", 3}, {"reports", 3}, {"sales", 3},      {"maintenance", 4}, {"shell", 5}};
    return floors.value(subsystem, -1);
}

QString subsystemOf(const QString &path)
{
    const QString first = path.section(QLatin1Char('/'), 0, 0);
    return floorOf(first) >= 0 ? first : QString();
}

bool inFolder(const QString &path, const char *folder)
{
    return path.split(QLatin1Char('/')).contains(QLatin1String(folder));
}

// Core files are what celvano_core builds: everything outside screens/ and report/.
bool isCore(const QString &path)
{
    return !inFolder(path, "screens") && !inFolder(path, "report");
}

bool isScreensOf(const QString &target, const QString &subsystem)
{
    return target.startsWith(subsystem + QLatin1String("/screens/"));
}

using Rule = std::function<bool(const Include &)>; // true: the include breaks the rule

const QList<std::pair<QString, Rule>> &rules()
{
    static const QList<std::pair<QString, Rule>> all = {
        {"a subsystem includes only its own folder and the floors below",
         [](const Include &i) {
             const QString from = subsystemOf(i.file), to = subsystemOf(i.target);
             return !to.isEmpty() && from != to && floorOf(to) >= floorOf(from);
         }},
        // The ground floor stands on nothing above it.
        {"foundation includes only foundation",
         [](const Include &i) {
             const QString to = subsystemOf(i.target);
             return subsystemOf(i.file) == "foundation" && !to.isEmpty() && to != "foundation";
         }},
        // Siblings meet on the ground floor.
        {"purchasing and sales",
         [](const Include &i) {
             const QString from = subsystemOf(i.file), to = subsystemOf(i.target);
             return (from == "purchasing" && to == "sales") ||
                    (from == "sales" && to == "purchasing");
         }},
        // A subsystem's windows are its own: the shell builds every screen, the
        // foundation's screens are what all share, and the return kit serves both
        // document sides' screens.
        {"no subsystem includes another's screens",
         [](const Include &i) {
             const QString from = subsystemOf(i.file), to = subsystemOf(i.target);
             if (to.isEmpty() || from == to || !isScreensOf(i.target, to))
                 return false;
             if (from == "shell" || to == "foundation")
                 return false;
             const bool returnKit = to == "returns" && inFolder(i.file, "screens") &&
                                    (from == "purchasing" || from == "sales");
             return !returnKit;
         }},
        // Logic never reaches a window: celvano_core has no widgets.
        {"core includes no screens",
         [](const Include &i) { return isCore(i.file) && inFolder(i.target, "screens"); }},
        {"core includes no report engine",
         [](const Include &i) {
             return isCore(i.file) && i.target.startsWith(QLatin1String("foundation/report/"));
         }},
        // Maintenance drives the accounts (exports, copies), not the other way round.
        {"accounts includes no maintenance",
         [](const Include &i) {
             return subsystemOf(i.file) == "accounts" && subsystemOf(i.target) == "maintenance";
         }},
    };
    return all;
}

QList<Include> scanSources()
{
    static const QRegularExpression include(
        QString::fromLatin1("^\\s*#\\s*include\\s*[<\"]([^\">]+)[\">]"));
    const QString root = QStringLiteral(CELVANO_SOURCE_DIR "/src");
    QList<Include> found;
    QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = path.mid(root.size() + 1);
        if (subsystemOf(rel).isEmpty()) // src/app is the top: it may include anything
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        int n = 0;
        while (!f.atEnd()) {
            ++n;
            const auto m = include.match(QString::fromUtf8(f.readLine()));
            if (m.hasMatch())
                found.append({rel, n, m.captured(1)});
        }
    }
    return found;
}

} // namespace

class tst_includerules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_includes = scanSources();
        // A scan that found nothing would pass every rule.
        QVERIFY2(m_includes.size() > 300, qPrintable(QString::number(m_includes.size())));
        // A new subsystem takes its floor before it takes includes.
        const QDir src(QStringLiteral(CELVANO_SOURCE_DIR "/src"));
        for (const QString &folder : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (folder != "app" && folder != "layouts")
                QVERIFY2(floorOf(folder) >= 0,
                         qPrintable("src/" + folder + " has no floor in floorOf()"));
    }

    void holds_data()
    {
        QTest::addColumn<int>("rule");
        for (int r = 0; r < rules().size(); ++r)
            QTest::newRow(qPrintable(rules()[r].first)) << r;
    }

    void holds()
    {
        QFETCH(int, rule);
        const auto &[name, breaks] = rules()[rule];
        QStringList offending;
        for (const auto &i : m_includes)
            if (breaks(i))
                offending << QStringLiteral("src/%1:%2 includes %3")
                                 .arg(i.file)
                                 .arg(i.line)
                                 .arg(i.target);
        QVERIFY2(offending.isEmpty(), qPrintable("\n" + offending.join('\n')));
    }

private:
    QList<Include> m_includes;
};

QTEST_GUILESS_MAIN(tst_includerules)
#include "tst_includerules.moc"
