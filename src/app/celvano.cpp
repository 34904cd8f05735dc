#include "maintenance/Installation.h"
#include "shell/screens/Application.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    // Answered before any window system is reached: it works on a bare terminal.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("celvano %s\n", qPrintable(celvano::programVersion()));
        return 0;
    }
    // Lets the desktop match the windows to celvano.desktop (its icon, its name).
    QGuiApplication::setDesktopFileName(QStringLiteral("celvano"));
    return celvano::runApplication(argc, argv);
}
