#pragma once

#include "maintenance/DataClear.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace celvano {

struct AppState;

// The emptying screen: chosen groups of data are deleted once the administrator
// password has been typed. A copy of the database is taken first, so an emptying can
// be undone by restoring it; the screen says where the copy went.
class frmDataClear : public QWidget
{
    Q_OBJECT
public:
    explicit frmDataClear(AppState &state);

    // The folder for the copy taken before emptying when no copy folder is set.
    static QString fallbackCopyFolder();

private:
    void checkPassword();
    void boxToggled(ClearGroup group, bool ticked);
    void proceed();
    ClearChoice choice() const;
    QCheckBox *box(ClearGroup group) const { return m_boxes[size_t(group)]; }

    AppState &m_state;
    QLineEdit *m_password = nullptr; // Text1
    QGroupBox *m_frame = nullptr;    // Frame2, the check boxes
    QPushButton *m_proceed = nullptr;
    QLabel *m_copyNote = nullptr; // where the copy before emptying went
    std::array<QCheckBox *, ClearGroupCount> m_boxes{};
};

} // namespace celvano
