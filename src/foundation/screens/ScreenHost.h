#pragma once

#include "foundation/AppState.h"
#include "foundation/Parties.h"
#include "foundation/ReceiptOutcome.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace celvano {

struct ReportRequest;

// What a screen may ask of the window it lives in: open another screen by name, find an
// open one, turn the navigation on or off. Screens hold this, never the main window, so
// a subsystem does not depend on the shell and a screen can be tested with a stand-in.
class ScreenHost
{
public:
    // A check made before a screen opens (see auth/Rights.h for the rules).
    using RightsCheck = std::function<bool(const SectionRightsTable &)>;

    virtual ~ScreenHost() = default;

    // Whether a screen or command of this name is registered.
    virtual bool isAvailable(const QString &name) const = 0;
    // Opens a screen once: an open one is brought to the front. A `tab` of 0 or more is
    // passed to the screen's `selectTab(int)`. Returns the screen, or nullptr when it is
    // not registered or could not be made.
    virtual QWidget *openScreen(const QString &name, int tab = -1) = 0;
    // The open instance of a screen, or nullptr.
    virtual QWidget *openedScreen(const QString &name) const = 0;
    // Opens a screen as openScreen does and hands it a party: the screen shows the party
    // of that code (its `showParty(qint64)`), as a document's accounts button opens the
    // party's account screen. Returns the screen, or nullptr.
    virtual QWidget *openScreenOnParty(const QString &name, qint64 party) = 0;
    // Shows the statement of a party in a preview beside the screens, with the asking
    // screen's heading flag; nothing happens for a code that no party has. A document
    // screen asks the host, which knows the account screens.
    virtual void showPartyStatement(QWidget *screen, PartySide side, qint64 party,
                                    bool withHeading) = 0;
    // Whether the signed-in user passes `rule`; when not, says "User rights restrictions."
    // under `title`: "Rights?" for a screen or command, a screen's own title for an
    // action inside it.
    virtual bool checkRights(const RightsCheck &rule, const QString &title) = 0;
    bool checkRights(const RightsCheck &rule)
    {
        return checkRights(rule, QStringLiteral("Rights?"));
    }

    // The counter's receipt printer and cash drawer, which the host knows. A printing
    // goes to the current printer when it is a receipt printer (nothing otherwise: the
    // screen previews it as any other), the drawer's pulse with it for an invoice whose
    // cash still owes an opening. The drawer opens for `reason` and the opening is
    // recorded; nothing when no drawer is marked. See shell/report/ReceiptPrinter.h.
    virtual std::optional<ReceiptOutcome> printReceipt(const ReportRequest &request,
                                                       int invoiceNo) = 0;
    virtual std::optional<ReceiptOutcome> openCashDrawer(const QString &reason,
                                                         int invoiceNo = 0) = 0;
    // The drawer for an invoice whose cash came in, unless it opened for it already.
    virtual std::optional<ReceiptOutcome> openCashDrawerForInvoice(int invoiceNo) = 0;

    // The navigation (menus and toolbar) on and off.
    virtual void EnableMenu() = 0;
    virtual void DisableMenu() = 0;
    // Ends the program at once, nothing saved; only lines not saved are asked about.
    virtual void endProgram() = 0;

protected:
    ScreenHost() = default;
    ScreenHost(const ScreenHost &) = default;
    ScreenHost &operator=(const ScreenHost &) = default;
};

} // namespace celvano
