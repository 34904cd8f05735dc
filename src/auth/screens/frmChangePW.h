#pragma once

#include "foundation/Refusal.h"

#include <QWidget>

class QLineEdit;

namespace celvano {

struct AppState;

// The signed-in user changes his or her own password. A small window of its own at
// a fixed size; the previous password is checked against the stored hash.
class frmChangePW : public QWidget
{
    Q_OBJECT
public:
    explicit frmChangePW(AppState &state);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void save();
    void refuse(const Refusal &refusal);

    AppState &m_state;
    QLineEdit *m_previous = nullptr;     // Text3
    QLineEdit *m_new = nullptr;          // Text1
    QLineEdit *m_confirmation = nullptr; // Text2
    bool m_placed = false;
};

} // namespace celvano
