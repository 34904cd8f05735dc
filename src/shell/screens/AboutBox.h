#pragma once

class QWidget;

namespace celvano {

// The small fixed "About" window with the maker's details, centred on the screen.
QWidget *makeAboutBox(QWidget *parent);

} // namespace celvano
