#pragma once

#include "accounts/PartyAccounts.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace celvano {

struct AppState;
class GridModel;
class PopupList;
class ScreenHost;

// The customer and the supplier accounts screens (frmCustAcc, frmSuppAcc): one party's
// ledger, manual entries (a receipt or a charge, never both) and its statement.
class PartyAccounts : public QWidget
{
    Q_OBJECT
public:
    PartyAccounts(AppState &state, ScreenHost &main, PartySide kind);

    void ClearAll();
    // Shows the party of that code, as Enter on its code does.
    Q_INVOKABLE void showParty(qint64 code);
    PartySide kind() const { return m_kind; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildScreen();
    void applyRights();
    void findParty();
    void searchWhileTyping();
    void fillParty(const Row &party);
    void emptyParty();
    void refreshLedger(qint64 party);
    void updateNewBalance();
    void loadEntry(int gridRow);
    void save();
    void print();

    AppState &m_state;
    ScreenHost &m_main;
    Database &m_db;
    const PartySide m_kind;

    QLineEdit *m_code, *m_details, *m_recovery, *m_payments, *m_newBalance;
    QLabel *m_sno, *m_name, *m_address, *m_prevBalance;
    QPushButton *m_save, *m_clear, *m_report, *m_close, *m_export;
    QCheckBox *m_period;
    QDateEdit *m_from, *m_to;
    QTableView *m_grid;
    GridModel *m_ledger = nullptr;
    PopupList *m_popup;
    bool m_printHeading = true;
    // The manual entry loaded from the ledger to be changed (none: the boxes make a new
    // entry), and whether the boxes hold an entry saved already: a second Save then
    // writes nothing, until Clear, another party or another loaded entry.
    std::optional<ManualEntry> m_loaded;
    qint64 m_loadedParty = 0;
    bool m_saved = false;
};

// Shows a party's statement in a preview beside the screens, with the calling screen's
// heading flag; nothing happens for a code that no party has.
void showStatement(QWidget *screen, AppState &state, PartySide kind, qint64 party, bool withHeading,
                   const StatementPeriod &period = {});

} // namespace celvano
