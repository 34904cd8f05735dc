#pragma once

class QString;
class QWidget;

namespace celvano {

// The small fixed "About" window with the maker's details and the key this counter's
// documents under entry are kept under, centred on the screen.
QWidget *makeAboutBox(QWidget *parent, const QString &counterKey);

} // namespace celvano
