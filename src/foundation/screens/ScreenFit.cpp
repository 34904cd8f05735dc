#include "foundation/screens/ScreenFit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace celvano::screen {

namespace {

// Keeps the focused control of a scrolling body in view, however the focus got there:
// Enter moving on, a click, or a screen putting it where work goes on.
class FocusFollower : public QObject
{
public:
    explicit FocusFollower(QScrollArea *area) : QObject(area), m_area(area)
    {
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget *, QWidget *now) { follow(now); });
    }

private:
    static constexpr int Margin = 16;

    void follow(QWidget *now)
    {
        QWidget *body = m_area->widget();
        if (!now || !body || !body->isAncestorOf(now))
            return;
        // The whole box, not only its cursor; a grid larger than the window shows
        // where its cursor is.
        const QRect box(now->mapTo(body, QPoint(0, 0)), now->size());
        const QSize room = m_area->viewport()->size();
        if (box.width() + 2 * Margin > room.width() || box.height() + 2 * Margin > room.height())
            m_area->ensureWidgetVisible(now, Margin, Margin);
        else
            m_area->ensureVisible(box.center().x(), box.center().y(), box.width() / 2 + Margin,
                                  box.height() / 2 + Margin);
    }

    QScrollArea *m_area;
};

QVBoxLayout *screenLayout(QWidget *screen)
{
    if (auto *layout = qobject_cast<QVBoxLayout *>(screen->layout()))
        return layout;
    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

QScrollArea *scrollBody(QWidget *screen, QWidget *body)
{
    auto *area = new QScrollArea(screen);
    area->setObjectName("scrBody");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // Not a stop of its own in the Tab order: the focus goes to the boxes inside.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(body);
    // Below its own minimum the body scrolls; above it, it takes the whole window.
    area->setMinimumSize(0, 0);
    screenLayout(screen)->addWidget(area, 1);
    new FocusFollower(area);
    return area;
}

void keepInView(QWidget *screen, QWidget *band, Qt::Alignment align)
{
    QVBoxLayout *layout = screenLayout(screen);
    band->setParent(screen);
    // The band lines up with the body's frame above it.
    auto *holder = new QHBoxLayout;
    holder->setContentsMargins(9, 4, 9, 6);
    holder->addWidget(band, 0, align);
    layout->addLayout(holder);
    band->show();
}

void placeOnScreen(QWidget *window, double share)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize wanted = QSize(int(area.width() * share), int(area.height() * share))
                             .expandedTo(window->minimumSizeHint())
                             .expandedTo(window->minimumSize())
                             .boundedTo(area.size());
    window->resize(wanted);
    window->move(area.left() + std::max(0, (area.width() - wanted.width()) / 2),
                 area.top() + std::max(0, (area.height() - wanted.height()) / 2));
}

} // namespace celvano::screen
