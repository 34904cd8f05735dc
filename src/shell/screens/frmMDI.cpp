#include "shell/screens/frmMDI.h"

#include "foundation/AppState.h"

#include <QMdiArea>

namespace celvano {

frmMDI::frmMDI(AppState &state, QWidget *parent) : QMainWindow(parent), m_state(state)
{
    setObjectName("frmMDI");
    setWindowTitle(QStringLiteral("Celvano software"));
    m_workspace = new QMdiArea(this);
    m_workspace->setObjectName("workspace");
    m_workspace->setBackground(QColor("#e9eef3"));
    setCentralWidget(m_workspace);
}

} // namespace celvano
