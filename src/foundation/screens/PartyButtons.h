#pragma once

#include "foundation/Parties.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace celvano {

class ScreenHost;

// The statement and accounts buttons of a document screen's party header: the first
// shows the statement of the party whose code is in `code`, with the document screen's
// heading flag (read at the click); the second opens the side's account screen on that
// party. Both go through the host: a document screen knows no account screen.
void connectPartyButtons(QWidget *screen, ScreenHost &host, PartySide side, QLineEdit *code,
                         QPushButton *statement, QPushButton *accounts, const bool *printHeading);

} // namespace celvano
