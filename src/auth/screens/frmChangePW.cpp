/*
 * Lets the signed-in user replace the password, in a window that places itself once and keeps its
 * size. The three masked boxes share an event filter that selects their content on entry. save
 * hands their text to changeUserPassword: a refusal goes to refuse, which returns the user to the
 * box concerned, and a success updates the password hash held in the shared AppState.
 */
#include "auth/screens/frmChangePW.h"

#include "auth/Users.h"
#include "foundation/AppState.h"
#include "foundation/screens/FirstFocus.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ScreenConventions.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace celvano {

frmChangePW::frmChangePW(AppState &state) : m_state(state)
{
    setObjectName("frmChangePW");
    setWindowTitle(QStringLiteral("Change User Password"));
    setWindowIcon(glyphIcon(Glyph::Administrator));

    auto *title = new QLabel(QStringLiteral("Change User Password"), this);
    title->setObjectName("Label1");
    title->setStyleSheet("font-size: 14pt; font-weight: 700; color: #0f3d63;");
    auto *login = new QLabel(m_state.CurrentLogin, this);
    login->setObjectName("Label6");
    login->setStyleSheet("font-weight: 600;");
    login->setTextInteractionFlags(Qt::NoTextInteraction);

    // Installing the filter is what makes eventFilter see the focus events of these boxes; a box
    // created without it would not select its content on entry.
    auto masked = [this](const char *name) {
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        box->setEchoMode(QLineEdit::Password);
        box->setMinimumWidth(200);
        box->installEventFilter(this);
        return box;
    };
    m_previous = masked("Text3");
    m_new = masked("Text1");
    m_confirmation = masked("Text2");
    auto *save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName("Command1");
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName("Command2");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("User Name:"), login);
    form->addRow(QStringLiteral("Enter Previous Password"), m_previous);
    form->addRow(QStringLiteral("Enter New Password"), m_new);
    form->addRow(QStringLiteral("Confirm New Password"), m_confirmation);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    setTabOrder(m_previous, m_new);
    setTabOrder(m_new, m_confirmation);
    setTabOrder(m_confirmation, save);
    setTabOrder(save, close);
    screen::applyConventions(this); // Enter moves on through the boxes to Save
    connect(save, &QPushButton::clicked, this, &frmChangePW::save);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Must follow the filling of the layout, because sizeHint is worked out from what the layout
    // holds.
    setFixedSize(sizeHint());
    screen::focusWhenShown(this, m_previous);
}

void frmChangePW::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    // Set on the first showing, so that later ones leave the window where the user has moved it.
    m_placed = true;
    // A fixed little window: no minimise or maximise button.
    if (QWindow *window = windowHandle())
        window->setFlags(window->flags() &
                         ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        // Leaves a third of the free space to the left and above. On a 1920 by 1040 area starting
        // at 0, 0, a window of 420 by 260 goes to x = 1500 / 3 = 500 and y = 780 / 3 = 260. Adding
        // the area's own origin keeps it on the right screen when there are several.
        move(area.x() + (area.width() - width()) / 3, area.y() + (area.height() - height()) / 3);
    }
}

// The selection is put off to the next turn of the event loop, since the mouse press that gave the
// focus would otherwise clear it again. With the box as context, the call is dropped if the box is
// gone by then.
bool frmChangePW::eventFilter(QObject *watched, QEvent *event)
{
    // Entering a box selects its whole content, however it was entered.
    if (event->type() == QEvent::FocusIn)
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    return QWidget::eventFilter(watched, event);
}

void frmChangePW::save()
{
    runReportingErrors(this, [this] {
        QString hash;
        const Check refused =
            changeUserPassword(*m_state.db, m_state.CurrentUserId, m_previous->text(),
                               m_new->text(), m_confirmation->text(), &hash);
        if (refused) {
            refuse(*refused);
            return;
        }
        // Reached only after a change that was not refused, so the state keeps the old hash on a
        // refusal.
        m_state.CurrentPasswordHash = hash;
        showInformation(this, QStringLiteral("Password changed sucessfully"),
                        QStringLiteral("Password"));
    });
}

// Looks for line edits alone; if no box has the refusal's name, the message is all that happens.
void frmChangePW::refuse(const Refusal &refusal)
{
    showRefusal(this, refusal);
    if (auto *box = findChild<QLineEdit *>(refusal.focus)) {
        box->setFocus();
        box->selectAll();
    }
}

} // namespace celvano
