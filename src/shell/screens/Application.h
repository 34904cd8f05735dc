#pragma once

namespace celvano {

// The whole life of the application: splash, shared connection, main window.
int runApplication(int argc, char **argv);

} // namespace celvano
