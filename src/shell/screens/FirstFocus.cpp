/*
 * Gives a screen its starting focus once, through an event filter that removes itself at the first
 * Show event.
 */
#include "shell/screens/FirstFocus.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace celvano {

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
            // The zero timer runs after the events already pending. With the screen as its context
            // it is dropped if the screen is destroyed first.
            QTimer::singleShot(0, screen, [screen, target = m_target] {
                screen->activateWindow();
                if (QWidget *control = target())
                    control->setFocus();
            });
        }
        return false;
    }

private:
    std::function<QWidget *()> m_target;
};

} // namespace

void focusWhenShown(QWidget *screen, std::function<QWidget *()> target)
{
    // Owned by the screen, so nothing else has to delete it.
    new FirstShow(screen, std::move(target));
}

} // namespace celvano
