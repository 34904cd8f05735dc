#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <stdexcept>

class QCommandLineParser;
class QTextStream;

namespace celvano {

class Database;
struct ConnectionSpec;

// What a command gets: the parsed command line, its positional arguments after the
// command's name, and the streams to write to.
struct AdminContext
{
    const QCommandLineParser &args;
    QStringList positional;
    QTextStream &out;
    QTextStream &err;
    // The database named by --database or --config.
    ConnectionSpec connection() const;
};

// A command line that names no database, or a wrong option: exit code 2.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

using AdminCommand = std::function<int(AdminContext &)>;

// celvano-admin: the commands of the core plus any the caller adds (printing, which
// needs the report engine). Returns the process exit code.
int runAdmin(int argc, char **argv, const std::map<QString, AdminCommand> &extraCommands = {});

} // namespace celvano
