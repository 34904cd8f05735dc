#pragma once

#include "reports/StockCard.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace celvano {

struct AppState;
class GridModel;

// "Stock Card": every item with its company, model, IMEIs, quantity in hand and prices,
// filtered by company (Combo1) and by a name's beginning or a whole IMEI (Text1); the
// Edit frame corrects the chosen item's company, model, name, category and prices.
// Saving needs the Save right of the master tables.
class frmStockCard : public QWidget
{
    Q_OBJECT
public:
    explicit frmStockCard(AppState &state, QWidget *parent = nullptr);
    ~frmStockCard() override;

    // Empties the boxes and the search (the list shows every item again), prices 0, and
    // enables Save by the user's right.
    void ClearAll();
    // Reads the list again by the company filter and the search text.
    void ShowList();
    // Puts the list's row into the Edit frame.
    void ShowItem(int row);
    void SaveItem();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    stockcard::ItemEdit edited() const;
    void fillModels();
    void showCurrentSoon();
    void updateRow(const stockcard::ItemEdit &edit);

    AppState &m_state;
    QComboBox *m_companyFilter = nullptr; // Combo1
    QLineEdit *m_search = nullptr;        // Text1
    QTableView *m_grid = nullptr;         // MSS
    GridModel *m_model = nullptr;
    QLabel *m_count = nullptr;
    QLineEdit *m_code = nullptr;                    // Text2
    QComboBox *m_company = nullptr;                 // Combo2
    QComboBox *m_modelList = nullptr;               // Combo3
    QLineEdit *m_name = nullptr;                    // Text3
    QComboBox *m_category = nullptr;                // Combo4
    QLineEdit *m_cost = nullptr, *m_sale = nullptr; // Text4, Text5
    QPushButton *m_save = nullptr;
    QTimer *m_searchPause = nullptr;
    int m_row = -1; // the list's row in the Edit frame
};

} // namespace celvano
