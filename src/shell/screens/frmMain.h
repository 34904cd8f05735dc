#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;

namespace celvano {

struct AppState;
class DayPanel;
class frmMDI;

// The dashboard: the business name and large buttons for the daily work. Each time it
// loads (after sign-in, and when opened again after being closed) it does the
// start-of-day work: business details, data update, menus, stock recount, current
// printer in the caption, printing options. A user who may print the sale reports also
// sees the day's figures beside the buttons.
class frmMain : public QWidget
{
    Q_OBJECT
public:
    frmMain(AppState &state, frmMDI &main);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildButtons(QGridLayout *grid);
    void load();

    AppState &m_state;
    frmMDI &m_main;
    QLabel *m_title = nullptr;
    QLabel *m_details = nullptr;
    DayPanel *m_panel = nullptr;
};

} // namespace celvano
