/*
 * Gives the program one replaceable access point to the desktop, falling back on a plain
 * implementation while none is installed.
 */
#include "foundation/screens/Desktop.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace celvano {

namespace {

class PlainDesktop : public Desktop
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
    bool startCalculator() override { return false; }
};

Desktop *installed = nullptr;

} // namespace

QString Desktop::saveFileName(QWidget *parent, const QString &caption, const QString &proposed,
                              const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
}

Desktop &desktop()
{
    static PlainDesktop plain;
    return installed ? *installed : plain;
}

// Ownership does not move: the pointer is only stored, so the object must outlive its
// installation, and passing the returned one back restores the earlier state.
Desktop *installDesktop(Desktop *desktop)
{
    Desktop *previous = installed;
    installed = desktop;
    return previous;
}

} // namespace celvano
