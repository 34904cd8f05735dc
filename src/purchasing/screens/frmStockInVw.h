#pragma once

#include "purchasing/PurchaseVoucher.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace celvano {

struct AppState;
class Database;
class ScreenHost;
class ReportPreview;

// The purchase view: saved purchases one at a time, stepped through by number,
// reprinted, or handed to the purchase screen for correction.
class frmStockInVw : public QWidget
{
    Q_OBJECT
public:
    frmStockInVw(AppState &state, ScreenHost &main);

    // Empties the view (the supplier name stays), reads the heading flag and the
    // largest number again and applies the rights.
    void ClearView();
    // Shows purchase `number`; a number without a purchase leaves the view empty.
    void ShowPurchase(int number);

    int currentNumber() const { return m_current; }
    int lastNumber() const { return m_last; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildScreen();
    void applyRights();
    void step(int by);
    void numberEntered();
    void editInvoice();
    void print();

    AppState &m_state;
    ScreenHost &m_main;
    Database &m_db;

    QLineEdit *m_code, *m_name, *m_address, *m_cnic, *m_contact, *m_numberBox;
    QLabel *m_number, *m_date, *m_time, *m_total;
    QToolButton *m_previous, *m_next;
    QTableView *m_grid;
    QPushButton *m_show, *m_edit, *m_print, *m_close;

    int m_current = 0;
    int m_last = 0;
    bool m_printHeading = true;
};

// Opens the voucher in the preview beside the screens; a failing report is shown as
// a message. Returns the preview, or nullptr.
ReportPreview *showPurchaseVoucher(QWidget *owner, AppState &state, const ReportRequest &request);

// The purchase screen's Print: refuses while its lines are not saved, does nothing
// without lines, otherwise shows the saved purchase's voucher with the screen's texts.
void printPurchaseFromScreen(QWidget *screen, AppState &state, int saveState,
                             const VoucherTexts &texts, int number, bool withHeading);

} // namespace celvano
