#pragma once

#include "foundation/Database.h"

#include <QDate>
#include <QWidget>

#include <array>
#include <functional>
#include <tuple>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace celvano {

class PopupList;

// The party's boxes as typed on a document.
struct PartyText
{
    QString code, name, address, cnic, contact;
};

// The header of a document screen (purchase, sale and their returns): the party's code,
// name, address, CNIC and contact (Text1 to Text5) on the left, the document's number,
// date, clock and the party's balance on the right, and the party type in a hidden
// label. It takes parties from the rows of a supplier or customer look-up.
class PartyHeader : public QWidget
{
    Q_OBJECT
public:
    struct Kind
    {
        QString party;           // "Supplier:"
        QString number;          // "P.No:"
        const char *numberLabel; // lblPNo
        const char *typeLabel;   // the hidden party type: Label13
        QString balance;         // the balance caption before a save: "Balance:"
        const char *clockLabel;  // lblTime, or none when the document shows no time
        int listCodeTwips;       // the pick list's code column
        int listNameTwips;       // and name column
        std::function<double(qint64)> ledgerBalance; // the party's balance now
    };
    PartyHeader(const Kind &kind, QWidget *parent);

    QLineEdit *code() const { return m_code; }
    QLineEdit *name() const { return m_details[0]; }
    // Code, name, address, CNIC and contact.
    std::tuple<QLineEdit *, QLineEdit *, QLineEdit *, QLineEdit *, QLineEdit *> boxes() const
    {
        return {m_code, m_details[0], m_details[1], m_details[2], m_details[3]};
    }
    // A button beside the boxes.
    QPushButton *addButton(const QString &text, const char *objectName, int row, int column);

    // A new document: its number, today, balance 0 under the first caption, no party
    // taken, every box unlocked, the clock going.
    void clear(int number);
    void setNumber(int number);
    QDate date() const;
    void setDate(const QDate &date);
    // A saved document's time stops the clock.
    void setTime(const QTime &time);
    void stopClock();
    QString timeText() const;
    QString dateText() const;
    QString numberText() const;

    // Typ of the party taken: 1 the walk-in party, 0 an account party, -99 none.
    int partyType() const;
    bool walkIn() const { return partyType() == 1; }
    void setPartyType(int type);
    void setBalance(double balance, bool afterSave);

    PartyText text() const;
    void setText(const PartyText &party);
    // The name, address, CNIC and contact into a document's header.
    template <class Header> void copyDetailsTo(Header &header) const
    {
        const PartyText party = text();
        header.name = party.name;
        header.address = party.address;
        header.cnic = party.cnic;
        header.contact = party.contact;
    }

    // The party's balance before this document, as taken with the party.
    double previousBalance() const { return m_previous; }
    void setPreviousBalance(double balance) { m_previous = balance; }

    // Enter in the code box with the rows of the look-up: a single row is taken;
    // none empties the details (a new party is typed in) with balance 0; several are
    // listed in `list`, to be taken from there.
    enum class Found { One, None, Several };
    Found lookedUp(const Rows &rows, PopupList &list);
    // Takes a party row of the look-up. The walk-in party has no previous balance and
    // its details become editable: the defaults "General", "Local", "000", "000" with
    // `walkInDefaults`, otherwise empty.
    void take(const Row &row, bool walkInDefaults);

    // The keyboard flow through the boxes: Enter moves down the details and from the
    // contact to `next`; Left in the name goes to the code, Up to the box above.
    // Returns whether the key was taken.
    bool moveFocus(QWidget *box, int key, QWidget *next);

    // Each detail box is locked when it holds text (with `lockFilled`), or all unlocked.
    void lockDetails(bool lockFilled);
    // After a save: nothing on the party may change.
    void lockAll();

private:
    Kind m_kind;
    QGridLayout *m_grid;
    QLineEdit *m_code;
    std::array<QLineEdit *, 4> m_details;
    QLabel *m_number, *m_date, *m_time = nullptr, *m_balanceCaption, *m_balance, *m_type;
    QTimer *m_clock = nullptr;
    double m_previous = 0;
};

} // namespace celvano
