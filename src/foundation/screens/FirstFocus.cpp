/*
 * Puts the focus on a chosen control the first time a screen is shown. A filter object owned by
 * the screen waits for the Show event, sets the focus at once and again from the event loop, then
 * removes itself.
 */
#include "foundation/screens/FirstFocus.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace celvano::screen {

namespace {

class FirstShow : public QObject
{
public:
    FirstShow(QWidget *screen, std::function<QWidget *()> target)
        : QObject(screen), m_target(std::move(target))
    {
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *screen = static_cast<QWidget *>(watched);
            screen->removeEventFilter(this);
            if (QWidget *control = m_target())
                control->setFocus();
            // Runs after FirstShow may be gone, so it holds its own copy of the target; with the
            // screen as context it is dropped if the screen is destroyed.
            QTimer::singleShot(0, screen, [screen, target = m_target] {
                if (!screen->isVisible())
                    return;
                screen->activateWindow();
                if (QWidget *control = target())
                    control->setFocus();
            });
            deleteLater(); // the first showing only
        }
        return false;
    }

private:
    std::function<QWidget *()> m_target;
};

} // namespace

void focusWhenShown(QWidget *screen, std::function<QWidget *()> target)
{
    new FirstShow(screen, std::move(target));
}

void focusWhenShown(QWidget *screen, QWidget *target)
{
    // Becomes null if the control is destroyed before the showing, and the focus is then left
    // alone.
    QPointer<QWidget> guarded(target);
    focusWhenShown(screen, [guarded]() -> QWidget * { return guarded.data(); });
}

} // namespace celvano::screen
