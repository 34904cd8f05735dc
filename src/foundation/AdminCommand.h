#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

class QCommandLineParser;
class QTextStream;

namespace celvano {

struct ConnectionSpec;

// What a celvano-admin command gets: the parsed command line, its positional arguments
// after the command's name, and the streams to write to. A subsystem offers a command
// with this alone; the admin tool (maintenance) runs it.
struct AdminContext
{
    const QCommandLineParser &args;
    QStringList positional;
    QTextStream &out;
    QTextStream &err;
    // How the admin tool finds the database named by --database or --config (or the one
    // beside the program); it throws UsageError for a wrong pair of options.
    std::function<ConnectionSpec()> findConnection;

    ConnectionSpec connection() const;
};

// A command line that names no database, or a wrong option: exit code 2.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

using AdminCommand = std::function<int(AdminContext &)>;

} // namespace celvano
