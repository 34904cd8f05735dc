/*
 * Builds a document's header and carries a party between look-up rows and its boxes. The number,
 * date, time and party type are kept as label text and read back from there; the previous balance
 * has a field of its own. Look-up rows arrive in lookedUp, which passes a single row straight to
 * take or opens the list when there are several. How take fills and locks the details depends on
 * the party type, and clear brings the header back to the state of a new document.
 */
#include "foundation/screens/PartyHeader.h"

#include "foundation/Display.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/PopupList.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace celvano {

using namespace entry;

namespace {
QString clockText(const QTime &time)
{
    return celvano::timeText(time);
}
} // namespace

PartyHeader::PartyHeader(const Kind &kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_code = box(this, "Text1", 110);
    m_details = {box(this, "Text2", 320), box(this, "Text3", 320), box(this, "Text4", 200),
                 box(this, "Text5", 200)};
    m_grid->addWidget(caption(this, kind.party), 0, 0);
    m_grid->addWidget(m_code, 0, 1);
    m_grid->addWidget(m_details[0], 0, 2, 1, 2);
    m_grid->addWidget(caption(this, "Address:"), 1, 0);
    m_grid->addWidget(m_details[1], 1, 1, 1, 3);
    m_grid->addWidget(caption(this, "CNIC:"), 2, 0);
    m_grid->addWidget(m_details[2], 2, 1, 1, 2);
    m_grid->addWidget(caption(this, "Contact#"), 3, 0);
    m_grid->addWidget(m_details[3], 3, 1, 1, 2);

    m_number = figure(this, kind.numberLabel);
    m_date = figure(this, "lblDate");
    m_balanceCaption = caption(this, kind.balance, "lblBalanceCaption");
    m_balance = figure(this, "lblBalance");
    // This hidden label is the store of the party type: setPartyType writes the number into it and
    // partyType parses it back.
    m_type = caption(this, "-99", kind.typeLabel);
    m_type->hide();
    // The running row closes the gap when there is no clock: with one, number, date, time and
    // balance stand in rows 0 to 3; without it the balance moves up to row 2.
    int row = 0;
    m_grid->addWidget(caption(this, kind.number), row, 7);
    m_grid->addWidget(m_number, row++, 8);
    m_grid->addWidget(caption(this, "Date:"), row, 7);
    m_grid->addWidget(m_date, row++, 8);
    // Without a clock label m_time and m_clock stay null, so the methods that use them test them
    // first.
    if (kind.clockLabel) {
        m_time = figure(this, kind.clockLabel);
        m_grid->addWidget(caption(this, "Time:"), row, 7);
        m_grid->addWidget(m_time, row++, 8);
        m_clock = new QTimer(this);
        m_clock->setObjectName("Timer1");
        m_clock->setInterval(1000);
        connect(m_clock, &QTimer::timeout, this,
                [this] { m_time->setText(clockText(QTime::currentTime())); });
        // The first tick comes a second after the timer starts, so the label is filled at once.
        // The timer itself is not started here but in clear.
        m_time->setText(clockText(QTime::currentTime()));
    }
    m_grid->addWidget(m_balanceCaption, row, 7);
    m_grid->addWidget(m_balance, row, 8);
    m_grid->setColumnStretch(6, 1);
}

QPushButton *PartyHeader::addButton(const QString &text, const char *objectName, int row,
                                    int column)
{
    QPushButton *b = button(this, text, objectName);
    m_grid->addWidget(b, row, column);
    return b;
}

// Resets the figures, the clock and the locks; the text in the party's boxes is left as it is.
void PartyHeader::clear(int number)
{
    setNumber(number);
    setDate(QDate::currentDate());
    setBalance(0, false);
    setPartyType(-99);
    m_previous = 0;
    if (m_clock)
        m_clock->start();
    m_code->setReadOnly(false);
    lockDetails(false);
}

void PartyHeader::setNumber(int number)
{
    m_number->setText(QString::number(number));
}

QDate PartyHeader::date() const
{
    // The label is the only store of the date, so its text must follow DateFormat; text that does
    // not parse gives an invalid QDate.
    return QDate::fromString(m_date->text(), DateFormat);
}

void PartyHeader::setDate(const QDate &date)
{
    m_date->setText(celvano::dateText(date));
}

void PartyHeader::setTime(const QTime &time)
{
    // The clock has to stop first, or its next tick would write the current time over the one set
    // here.
    stopClock();
    if (m_time)
        m_time->setText(clockText(time));
}

void PartyHeader::stopClock()
{
    if (m_clock)
        m_clock->stop();
}

QString PartyHeader::timeText() const
{
    return m_time ? m_time->text() : QString();
}

QString PartyHeader::dateText() const
{
    return m_date->text();
}

QString PartyHeader::numberText() const
{
    return m_number->text();
}

int PartyHeader::partyType() const
{
    return int(toWhole(m_type->text()));
}

void PartyHeader::setPartyType(int type)
{
    m_type->setText(QString::number(type));
}

void PartyHeader::setBalance(double balance, bool afterSave)
{
    m_balance->setText(amount(balance));
    m_balanceCaption->setText(afterSave ? "New Balance" : m_kind.balance);
}

PartyText PartyHeader::text() const
{
    return {m_code->text(), m_details[0]->text(), m_details[1]->text(), m_details[2]->text(),
            m_details[3]->text()};
}

void PartyHeader::setText(const PartyText &party)
{
    m_code->setText(party.code);
    m_details[0]->setText(party.name);
    m_details[1]->setText(party.address);
    m_details[2]->setText(party.cnic);
    m_details[3]->setText(party.contact);
}

// The list is closed when one row or none is found, so a list left open by an earlier search does
// not stay beside the new result.
PartyHeader::Found PartyHeader::lookedUp(const Rows &rows, PopupList &list)
{
    if (rows.size() == 1) {
        take(rows.front(), true);
        list.close();
        return Found::One;
    }
    if (rows.empty()) {
        // Only the details are emptied; the code box keeps what was typed.
        for (QLineEdit *detail : m_details)
            detail->clear();
        m_previous = 0;
        setBalance(0, false);
        list.close();
        return Found::None;
    }
    list.setGeometry(10, 150, 1250, 260);
    list.open(rows);
    // Code, name, address, CNIC, contact, balance, type.
    const int widths[] = {m_kind.listCodeTwips, m_kind.listNameTwips, 2000, 2000, 2800, 1680, 500};
    // The list counts its columns from 1 and the array from 0: widths[0] goes to column 1 and
    // widths[6] to column 7.
    for (int c = 0; c < 7; ++c)
        setColumnWidthTwips(&list, c + 1, widths[c]);
    return Found::Several;
}

void PartyHeader::take(const Row &row, bool walkInDefaults)
{
    // Party rows: code, name, address, CNIC, contact, balance, type.
    setText({toText(row.value(0)), toText(row.value(1)), toText(row.value(2)), toText(row.value(3)),
             toText(row.value(4))});
    // The type has to be written before walkIn() is asked below, since walkIn() reads it back from
    // the label.
    setPartyType(int(toWhole(row.value(6))));
    m_previous = 0;
    if (walkIn()) {
        // A walk-in party's details are typed over the defaults (or into empty boxes).
        const QStringList defaults{"General", "Local", "000", "000"};
        for (size_t i = 0; i < m_details.size(); ++i)
            m_details[i]->setText(walkInDefaults ? defaults[int(i)] : QString());
        lockDetails(false);
        // The name is selected whole, so the first character typed replaces a default such as
        // "General".
        name()->selectAll();
    } else {
        // The balance is asked of the ledger by party code; the balance column of the row is not
        // used, so an old row cannot bring in an old figure.
        m_previous = m_kind.ledgerBalance(toWhole(row.value(0)));
        // Runs after setText, because the lock depends on the text: a party with a name and
        // address but no CNIC keeps just the empty boxes open for typing.
        lockDetails(true);
    }
    setBalance(m_previous, false);
}

// Finds the target first and moves the focus only if there is one. Keys with no target return
// false and leave the focus alone; so does Enter in the contact box when next is null.
bool PartyHeader::moveFocus(QWidget *box, int key, QWidget *next)
{
    const auto &[name, address, cnic, contact] = m_details;
    QWidget *target = nullptr;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        target = box == name      ? address
                 : box == address ? cnic
                 : box == cnic    ? contact
                 : box == contact ? next
                                  : nullptr;
    else if (key == Qt::Key_Left && box == name)
        target = m_code;
    else if (key == Qt::Key_Up)
        target = box == address ? name : box == cnic ? address : box == contact ? cnic : nullptr;
    if (target)
        target->setFocus();
    return target;
}

// Sets the lock of each box anew, so a box locked for an earlier party opens again if it is empty
// now.
void PartyHeader::lockDetails(bool lockFilled)
{
    for (QLineEdit *detail : m_details)
        detail->setReadOnly(lockFilled && !detail->text().isEmpty());
}

// Locks empty boxes too, unlike lockDetails(true). The next clear opens them again.
void PartyHeader::lockAll()
{
    m_code->setReadOnly(true);
    for (QLineEdit *detail : m_details)
        detail->setReadOnly(true);
}

} // namespace celvano
