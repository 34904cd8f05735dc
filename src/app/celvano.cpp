#include "shell/screens/Application.h"

int main(int argc, char **argv)
{
    return celvano::runApplication(argc, argv);
}
