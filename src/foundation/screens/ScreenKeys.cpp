#include "foundation/screens/ScreenKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace celvano::screen {

namespace {

// The button keeps its caption, the key's letter underlined in it (or the key bound
// beside it when the caption lacks the letter).
void bind(QPushButton *button, QChar letter, const QString &more = {})
{
    if (!button)
        return;
    QString text = button->text().remove('&');
    const QString key = QStringLiteral("Alt+") + letter.toUpper();
    const int at = text.indexOf(letter, 0, Qt::CaseInsensitive);
    if (at >= 0) {
        button->setText(text.insert(at, '&'));
    } else {
        button->setShortcut(QKeySequence(key));
    }
    button->setToolTip(QString(text).remove('&') + " (" + key + more + ")");
}

// Escape reaches the screen only when the control that has the focus leaves it alone.
class EscapeCloses : public QObject
{
public:
    static constexpr char Name[] = "celvanoEscapeCloses";
    explicit EscapeCloses(QWidget *screen) : QObject(screen)
    {
        setObjectName(QLatin1String(Name));
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape ||
            static_cast<QKeyEvent *>(event)->modifiers() != Qt::NoModifier)
            return false;
        static_cast<QWidget *>(watched)->close();
        return true;
    }
};

class HomeFilter : public QObject
{
public:
    HomeFilter(QWidget *screen, QLineEdit *amount) : QObject(screen), m_amount(amount) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Home || key->modifiers() != Qt::NoModifier || !m_amount ||
            watched == m_amount || !m_amount->isEnabled() || !m_amount->isVisible())
            return false;
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            if (edit->cursorPosition() > 0 || edit->hasSelectedText())
                return false; // Home still takes the caret to the start first
        m_amount->setFocus(Qt::ShortcutFocusReason);
        m_amount->selectAll();
        return true;
    }

private:
    QPointer<QLineEdit> m_amount;
};

class SelectOnFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // After the focus event: a click would otherwise place the caret over it.
        if (event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(static_cast<QLineEdit *>(watched), &QLineEdit::selectAll,
                                      Qt::QueuedConnection);
        return false;
    }
};

} // namespace

void selectWhenEntered(QLineEdit *box)
{
    box->installEventFilter(new SelectOnFocus(box));
}

void stepKeys(QWidget *screen, const StepButtons &buttons)
{
    bind(buttons.save, 's');
    bind(buttons.print, 'p');
    bind(buttons.clear, 'c');
    bind(buttons.close, 'o', QStringLiteral(" or Esc"));
    escapeCloses(screen);
}

void escapeCloses(QWidget *screen)
{
    if (!screen->findChild<QObject *>(QLatin1String(EscapeCloses::Name),
                                      Qt::FindDirectChildrenOnly))
        new EscapeCloses(screen);
}

void homeLeadsTo(QWidget *screen, QLineEdit *amount)
{
    auto *filter = new HomeFilter(screen, amount);
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        // Lists keep Home for their first row.
        if (qobject_cast<QAbstractItemView *>(w) || qobject_cast<QAbstractItemView *>(w->parent()))
            continue;
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(filter);
    }
}

void giveFocusBack(QWidget *window)
{
    if (!window)
        return;
    window = window->window();
    if (!window->isVisible())
        return;
    // The window remembers the control that had the focus (or the one a screen chose
    // since); activating it hands the focus there.
    window->activateWindow();
    if (QWidget *last = window->focusWidget())
        last->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace celvano::screen
