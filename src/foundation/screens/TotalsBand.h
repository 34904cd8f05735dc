#pragma once

#include <QWidget>

#include <initializer_list>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace celvano {

// The band under a document's lines: the line count and column sums on the left; on
// the right each figure's caption over its value: TOTAL, and for a document that
// settles with its party the previous balance, the grand total, the amount paid or
// received (a box) and the net balance; the document's buttons in a row below.
class TotalsBand : public QWidget
{
    Q_OBJECT
public:
    // `countCaption` ("TOTAL:") before the line count label `countLabel` and the sum
    // labels; `paymentCaption` ("Payment:") names the amount box LbRec, or none for a
    // document with TOTAL alone.
    TotalsBand(const QString &countCaption, const char *countLabel,
               std::initializer_list<const char *> sumLabels, const QString &paymentCaption,
               int paymentWidth, QWidget *parent);

    // The buttons, centred in a row under the figures.
    void addButtons(std::initializer_list<QPushButton *> buttons);

    QLineEdit *payment() const { return m_payment; }
    double total() const { return m_totalValue; }

    // The lines' count, their column sums (in the order of the sum labels) and TOTAL.
    void showLines(int lines, std::initializer_list<double> sums, double total);
    // Prev. Bal, G.TOTAL and NET BAL from TOTAL and the party's previous balance; a
    // walk-in party pays the whole TOTAL. While a saved document is edited, its old
    // balance is not known: G.TOTAL is TOTAL, and the balances show "-".
    void showBalance(double previous, bool walkIn, bool editingSaved = false);
    // NET BAL alone, after the amount paid was posted.
    void showNetBalance(double previous);

private:
    QGridLayout *m_grid;
    int m_columns = 0;
    QLabel *m_count;
    std::vector<QLabel *> m_sums;
    QLabel *m_total, *m_prev = nullptr, *m_grandTotal = nullptr, *m_netBalance = nullptr;
    QLineEdit *m_payment = nullptr;
    double m_totalValue = 0;
};

} // namespace celvano
