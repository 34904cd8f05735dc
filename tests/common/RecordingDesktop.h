#pragma once

// Header only: for the window tests.

#include "foundation/screens/Desktop.h"

#include <QStringList>
#include <QUrl>

namespace celvano::test {

// A desktop that opens nothing and starts nothing: it records the addresses and files
// it was asked to open and the calculator starts, and answers where to save with `file`.
class RecordingDesktop : public Desktop
{
public:
    bool openUrl(const QUrl &url) override
    {
        urls << url.toString();
        if (url.isLocalFile())
            opened << url.toLocalFile();
        return true;
    }
    bool startCalculator() override
    {
        ++calculatorStarts;
        return hasCalculator;
    }
    QString saveFileName(QWidget *, const QString &, const QString &proposed,
                         const QString &) override
    {
        proposals << proposed;
        return file;
    }

    QStringList urls;
    QStringList opened; // files, by their local path
    int calculatorStarts = 0;
    bool hasCalculator = true;
    QString file; // the answer to where to save; empty: the user cancels
    QStringList proposals;
};

} // namespace celvano::test
