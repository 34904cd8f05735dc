/*
 * Wires two buttons to the host, reading the code box at each click. With a blank code the
 * statement button does nothing, while the accounts button opens its screen without a party.
 */
#include "foundation/screens/PartyButtons.h"

#include "foundation/Routines.h"
#include "foundation/screens/ScreenHost.h"

#include <QLineEdit>
#include <QPushButton>

namespace celvano {

void connectPartyButtons(QWidget *screen, ScreenHost &host, PartySide side, QLineEdit *code,
                         QPushButton *statement, QPushButton *accounts, const bool *printHeading)
{
    // The connection ends with the screen, its context object. The host and the flag behind
    // printHeading are reached at each click and must live that long.
    QObject::connect(statement, &QPushButton::clicked, screen, [=, &host] {
        if (!code->text().trimmed().isEmpty())
            host.showPartyStatement(screen, side, qint64(readNumber(code->text())), *printHeading);
    });
    QObject::connect(accounts, &QPushButton::clicked, screen, [=, &host] {
        const QString name = side == PartySide::Customer ? "frmCustAcc" : "frmSuppAcc";
        if (code->text().trimmed().isEmpty())
            host.openScreen(name);
        else
            host.openScreenOnParty(name, qint64(readNumber(code->text())));
    });
}

} // namespace celvano
