#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace celvano {

struct AppState;
class frmMDI;

// The Printer screen: the printers installed on this computer, and this counter's own
// list of them, one of which is current (shown in the main window's caption). A listed
// printer may be marked a receipt printer (ESC/POS) with its paper, cash drawer and
// network address.
class frmPrinter : public QWidget
{
    Q_OBJECT
public:
    frmPrinter(AppState &state, frmMDI &main);

private:
    void fillInstalled();
    void fillList();
    int selectedSno() const; // 0: no row selected
    void add();
    void remove();
    void setSelectedAsDefault();
    // The receipt printer box shows the selected row's setup; Save keeps it.
    void showReceiptSetup();
    void enableReceiptBoxes();
    void saveReceiptSetup();

    AppState &m_state;
    frmMDI &m_main;
    QListWidget *m_installed = nullptr; // List1
    QLabel *m_noPrinters = nullptr;     // says why the list is empty
    QTableView *m_list = nullptr;       // MSDP
    QStandardItemModel *m_model = nullptr;
    QGroupBox *m_receiptBox = nullptr;
    QCheckBox *m_escPos = nullptr;        // chkEscPos
    QComboBox *m_paper = nullptr;         // cboPaper: 80 or 58 mm
    QCheckBox *m_drawer = nullptr;        // chkDrawer
    QLineEdit *m_address = nullptr;       // txtAddress: host:port, or empty for the queue
    QPushButton *m_saveReceipt = nullptr; // cmdReceipt
};

// F6 "Change Default Printer": the next printer of this counter's list becomes current,
// the print service's default destination and the caption's printer.
void NextPrinter(AppState &state, frmMDI &main);

} // namespace celvano
