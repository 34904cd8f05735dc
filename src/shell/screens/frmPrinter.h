#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QStandardItemModel;
class QTableView;

namespace celvano {

struct AppState;
class frmMDI;

// The Printer screen: the printers installed on this computer, and this counter's own
// list of them, one of which is current (shown in the main window's caption).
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

    AppState &m_state;
    frmMDI &m_main;
    QListWidget *m_installed = nullptr; // List1
    QLabel *m_noPrinters = nullptr;     // says why the list is empty
    QTableView *m_list = nullptr;       // MSDP
    QStandardItemModel *m_model = nullptr;
};

// F6 "Change Default Printer": the next printer of this counter's list becomes current,
// the print service's default destination and the caption's printer.
void NextPrinter(AppState &state, frmMDI &main);

} // namespace celvano
