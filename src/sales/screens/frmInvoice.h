#pragma once

#include "foundation/ReceiptOutcome.h"
#include "foundation/screens/PickingScreen.h"
#include "sales/InvoiceLines.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace celvano {

// The sale invoice screen: a customer, devices found in stock by IMEI, code or name,
// priced line by line as this computer's scratch lines; Save, the amount received and
// printing.
class frmInvoice : public PickingScreen
{
    Q_OBJECT
public:
    frmInvoice(AppState &state, ScreenHost &main);

    // Brings a saved invoice back onto the screen for correction.
    Q_INVOKABLE void EditInv(int number);
    int invoiceNumber() const { return m_number; }
    // Called again from the menu or toolbar: a saved invoice makes way for a new one.
    Q_INVOKABLE void broughtToFront();

private:
    // frmInvoice.cpp: the screen, its header, the totals and the posting
    void buildEntryRow();
    Rows findParties(const QString &typed) override;
    void partyTaken(bool fromList) override;
    void clearEntry() override;
    void balancesChanged() override;
    void applyOwnRights() override;
    void save();
    void postReceipt();
    void print();
    // The cash drawer: its own key, and what an opening said when it failed.
    void openDrawerByKey();
    void drawerOutcome(const std::optional<ReceiptOutcome> &outcome);
    // A new invoice after a saved one, for the same walk-in customer if it was one.
    void startNextInvoice();

    // frmInvoiceEntry.cpp: the entry row
    void fillKeyFlow();
    void stockSearch();
    bool pick(const PickedItem &device, bool anyComputer);
    void nothingInStock();
    void itemChosen(int row) override;
    void storeLine();
    void rowEmptied() override;
    void lineBroughtBack() override;

    QPushButton *m_report, *m_accounts;
    QLineEdit *m_sale; // the row's price
    QLabel *m_costHint;
    double m_oldQty = 0; // of the line brought back
};

} // namespace celvano
