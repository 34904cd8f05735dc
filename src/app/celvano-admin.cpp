#include "maintenance/AdminCommands.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    return celvano::runAdmin(argc, argv);
}
