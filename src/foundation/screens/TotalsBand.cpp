/*
 * Lays out a document's figures in one grid and works out its balances. Row 0 holds the captions
 * over the figures, row 1 the values and row 2 the buttons. showLines() stores TOTAL as a number
 * and the balance methods calculate from it, so it has to run before them whenever the lines
 * change. The previous balance is not stored: the caller passes it in on both balance calls. A
 * band made without a payment caption has no balance widgets, and those calls then do nothing.
 */
#include "foundation/screens/TotalsBand.h"

#include "foundation/Routines.h"
#include "foundation/screens/EntryScreenParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace celvano {

using namespace entry;

namespace {
// Each caption over its value, from `firstColumn` on; label values get the figure look.
void totalsBand(QGridLayout *totals, int firstColumn, const QList<QPair<QString, QWidget *>> &block)
{
    const QString hint = "Press \"Home\" Button and enter the amount you received";
    for (int i = 0; i < block.size(); ++i) {
        // The caption is made in the value's own parent, so the value must have one already.
        QLabel *title = caption(block[i].second->parentWidget(), block[i].first);
        // The first caption's hint is written as the original screens wrote it.
        title->setToolTip(i == 0 ? "Press \"HOME\" Button and enter the amount you received"
                                 : hint);
        title->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        totals->addWidget(title, 0, firstColumn + i);
        block[i].second->setMinimumWidth(120);
        totals->addWidget(block[i].second, 1, firstColumn + i);
        if (auto *l = qobject_cast<QLabel *>(block[i].second)) {
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setFrameShape(QFrame::StyledPanel);
        } else {
            // Among the figures passed here, the one that is not a label is the payment box, so it
            // carries the hint itself.
            block[i].second->setToolTip(hint);
        }
    }
}
} // namespace

TotalsBand::TotalsBand(const QString &countCaption, const char *countLabel,
                       std::initializer_list<const char *> sumLabels, const QString &paymentCaption,
                       int paymentWidth, QWidget *parent)
    : QWidget(parent)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_count = caption(this, "0", countLabel);
    m_grid->addWidget(caption(this, countCaption), 1, 0);
    m_grid->addWidget(m_count, 1, 1);
    int column = 2;
    for (const char *name : sumLabels) {
        m_sums.push_back(caption(this, "0", name));
        m_grid->addWidget(m_sums.back(), 1, column++);
    }
    // An empty column takes the spare width and pushes the figures to the right. With two sums,
    // the sums stand in columns 2 and 3, this one is 4 and TOTAL is 5; five figures then end in
    // column 9 and m_columns is 10.
    m_grid->setColumnStretch(column++, 1);
    m_total = figure(this, "LbNet");
    QList<QPair<QString, QWidget *>> figures{{"TOTAL:", m_total}};
    // Without a caption these four pointers stay null, and m_payment is the one the balance
    // methods test.
    if (!paymentCaption.isEmpty()) {
        m_prev = figure(this, "LbPrev");
        m_grandTotal = figure(this, "LbGtl");
        m_payment = box(this, "LbRec", paymentWidth);
        m_payment->setMaxLength(9);
        m_netBalance = figure(this, "LbNBal");
        figures << QPair<QString, QWidget *>{"Prev. Bal:", m_prev}
                << QPair<QString, QWidget *>{"G.TOTAL:", m_grandTotal}
                << QPair<QString, QWidget *>{paymentCaption, m_payment}
                << QPair<QString, QWidget *>{"NET BAL:", m_netBalance};
    }
    totalsBand(m_grid, column, figures);
    m_columns = column + int(figures.size());
}

void TotalsBand::addButtons(std::initializer_list<QPushButton *> buttons)
{
    buttonRow(m_grid, 2, m_columns, buttons);
}

void TotalsBand::showLines(int lines, std::initializer_list<double> sums, double total)
{
    m_count->setText(QString::number(lines));
    size_t i = 0;
    // Sums beyond the labels are dropped; a label that gets no sum keeps its earlier text.
    for (double sum : sums)
        if (i < m_sums.size())
            m_sums[i++]->setText(amount(sum));
    m_totalValue = total;
    m_total->setText(amount(total));
}

void TotalsBand::showBalance(double previous, bool walkIn, bool editingSaved)
{
    if (!m_payment)
        return;
    // The payment box is left as it stands here, even for a walk-in party.
    if (editingSaved) {
        m_prev->setText("-");
        m_grandTotal->setText(amount(m_totalValue));
        m_netBalance->setText("-");
        return;
    }
    const double grand = m_totalValue + previous;
    m_prev->setText(amount(previous));
    m_grandTotal->setText(amount(grand));
    // Setting the same text again would move the caret and drop the selection, so the box is
    // written when its text differs.
    if (walkIn && m_payment->text() != amount(m_totalValue))
        m_payment->setText(amount(m_totalValue));
    // Comes after the walk-in payment is filled in, because it reads the box back.
    showNetBalance(previous);
}

void TotalsBand::showNetBalance(double previous)
{
    // With TOTAL 500, a previous balance of 200 and 300 paid, NET BAL is 400.
    if (m_payment)
        m_netBalance->setText(amount(m_totalValue + previous - readNumber(m_payment->text())));
}

} // namespace celvano
