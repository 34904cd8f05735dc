#pragma once

#include <QString>

class QUrl;
class QWidget;

namespace celvano {

// What the program asks of the desktop: opening a web address or a file with its
// default program, starting the calculator, asking where to save a file. The main
// window installs the system's; tests put a recording one in its place.
class Desktop
{
public:
    virtual ~Desktop() = default;
    // Opens a web address, or a file (a file: URL) in the desktop's program for its type.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts the calculator, detached; false when there is none.
    virtual bool startCalculator() = 0;
    // The file to save to, asked with the desktop's file dialog proposing `proposed`;
    // empty when the user cancels.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &proposed,
                                 const QString &filter);
};

// The desktop in use: the installed one, else a plain one that opens addresses and
// files through the desktop services and knows no calculator.
Desktop &desktop();
// Installs `desktop` (nullptr: the plain one) and returns the one it replaces.
Desktop *installDesktop(Desktop *desktop);

} // namespace celvano
