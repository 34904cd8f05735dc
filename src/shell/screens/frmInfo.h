#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace celvano {

struct AppState;

// The business information screen: the name, address and contact numbers that head
// every report, and the logo printed beside them. Saving and choosing the logo need
// the Save right of the master tables.
class frmInfo : public QWidget
{
    Q_OBJECT
public:
    explicit frmInfo(AppState &state);

    // Chooses `file` as the logo, as "Browse.." does once the file is picked.
    void chooseLogo(const QString &file);

private:
    void load();
    void save();
    void browse();
    void showLogo();

    AppState &m_state;
    QLineEdit *m_name = nullptr;     // Text1
    QLineEdit *m_address = nullptr;  // Text2
    QLineEdit *m_phone = nullptr;    // Text3
    QLabel *m_logo = nullptr;        // ImgMono
    QPushButton *m_browse = nullptr; // Command1
    QPushButton *m_save = nullptr;
};

} // namespace celvano
