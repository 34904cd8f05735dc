#pragma once

namespace celvano {

class frmMDI;

// Registers every screen and command of the program with the main window.
void registerScreens(frmMDI &main);

} // namespace celvano
