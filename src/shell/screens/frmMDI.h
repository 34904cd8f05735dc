#pragma once

#include <QMainWindow>

class QMdiArea;

namespace celvano {

struct AppState;

// The main window: every screen opens in its workspace.
class frmMDI : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMDI(AppState &state, QWidget *parent = nullptr);
    QMdiArea *workspace() const { return m_workspace; }

private:
    AppState &m_state;
    QMdiArea *m_workspace = nullptr;
};

} // namespace celvano
