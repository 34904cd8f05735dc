/*
 * Gives controls their shared behaviour through event filters and a validator, with no subclassing
 * of the controls. Each helper object is a child of the control it serves and goes with it. What
 * Enter does is held in a named EnterRule under the control; setRule() replaces it, and
 * applyConventions() looks for it to leave controls alone that have one. A screen therefore sets
 * its special rules first.
 */
#include "foundation/screens/ScreenConventions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QValidator>

#include <algorithm>

namespace celvano::screen {

namespace {

// The keypad's Enter carries KeypadModifier, which is masked out so that it counts as well. With
// Ctrl, Shift or Alt held, the key is left to the control.
bool isEnter(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// What Enter does in one control. Kept as a child of the control, so that a later
// rule replaces an earlier one and the rule goes with the control.
class EnterRule : public QObject
{
public:
    enum Kind { MoveOn, Press };

    EnterRule(QWidget *control, Kind kind, QAbstractButton *button = nullptr)
        : QObject(control), m_kind(kind), m_button(button)
    {
        setObjectName(QStringLiteral("celvanoEnterRule"));
        watch(control);
        // Spin boxes and editable lists pass keys to their inner line edit.
        if (qobject_cast<QAbstractSpinBox *>(control) || qobject_cast<QComboBox *>(control))
            if (auto *inner = control->findChild<QLineEdit *>())
                watch(inner);
    }

    // Looks at direct children alone; a deeper search would find the rule of a control inside this
    // one and take it for its own.
    static EnterRule *of(QWidget *control)
    {
        return control->findChild<EnterRule *>(QStringLiteral("celvanoEnterRule"),
                                               Qt::FindDirectChildrenOnly);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent *>(event)))
            return false;
        // The parent is the control itself even when the key came through the inner line edit,
        // which is watched too.
        auto *control = static_cast<QWidget *>(parent());
        if (m_kind == MoveOn) {
            // A Tab given to the control's container moves on in tab order from the
            // focused control; the control itself might use Tab (a date's sections).
            QWidget *container = control->parentWidget() ? control->parentWidget() : control;
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(container, &tab);
        } else if (m_button && m_button->isEnabled()) {
            m_button->click();
        }
        // Enter is used up even when the button is disabled or already deleted, so it does nothing
        // else in the control.
        return true;
    }

private:
    void watch(QObject *object) { object->installEventFilter(this); }

    Kind m_kind;
    QPointer<QAbstractButton> m_button;
};

void setRule(QWidget *control, EnterRule::Kind kind, QAbstractButton *button = nullptr)
{
    // The old rule must go first, or both filters would stay on the control and of() could find
    // the wrong one. Deleting null is harmless when there was none.
    delete EnterRule::of(control);
    new EnterRule(control, kind, button);
}

// Strips everything but the digits from what is typed or pasted.
class DigitsValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Corrects the text in place instead of refusing it, so a paste with separators still leaves
    // its digits. The cursor stays behind the digits it had before it: "1a2b3" with the cursor at
    // 3 becomes "123" with the cursor at 2. An empty box is acceptable too.
    State validate(QString &input, int &pos) const override
    {
        QString kept;
        int keptBeforeCursor = 0;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                kept += c;
                if (i < pos)
                    ++keptBeforeCursor;
            }
        }
        input = kept;
        pos = keptBeforeCursor;
        return Acceptable;
    }
};

class ChooseOnlyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false; // shortcuts, and Alt+Down which opens the list
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Space: // opens the list; chooses nothing by itself
        case Qt::Key_F4:
            return false;
        // Swallows letters and digits, which would jump to a matching entry, and also Home, End,
        // Page Up and Page Down.
        default:
            return true;
        }
    }
};

class CentreFilter : public QObject
{
public:
    CentreFilter(QWidget *frame, Qt::Orientations orientations)
        : QObject(frame), m_frame(frame), m_orientations(orientations)
    {
        // Both are watched, as the place depends on the size of the parent and of the frame.
        // Moving the frame causes no Resize event, so place() does not set itself off again.
        frame->parentWidget()->installEventFilter(this);
        frame->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            place();
        return false;
    }

private:
    void place()
    {
        // In an area 1000 wide, a frame of 600 goes to 200; one of 1200 would go to -100 and is
        // held at 0. A direction not asked for keeps its present position.
        const QWidget *area = m_frame->parentWidget();
        int left = m_frame->x();
        int top = m_frame->y();
        // A frame wider than its window keeps its left edge in view.
        if (m_orientations & Qt::Horizontal)
            left = std::max(0, (area->width() - m_frame->width()) / 2);
        if (m_orientations & Qt::Vertical)
            top = std::max(0, (area->height() - m_frame->height()) / 2);
        m_frame->move(left, top);
    }

    QWidget *m_frame;
    Qt::Orientations m_orientations;
};

// The line edit inside a spin box or combo box is already watched by the outer control's rule.
// With a rule of its own it would send Tab to that outer control, where a date box may just change
// section.
bool isInnerEditor(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    return parent && (qobject_cast<const QAbstractSpinBox *>(parent) ||
                      qobject_cast<const QComboBox *>(parent));
}

} // namespace

void enterMovesOn(QWidget *box)
{
    setRule(box, EnterRule::MoveOn);
}

void enterPresses(QWidget *box, QAbstractButton *button)
{
    setRule(box, EnterRule::Press, button);
}

void clickOnEnter(QAbstractButton *button)
{
    setRule(button, EnterRule::Press, button);
}

void digitsOnly(QLineEdit *box)
{
    box->setValidator(new DigitsValidator(box));
    // The hint merely suggests a keyboard to an input method; the validator does the enforcing.
    box->setInputMethodHints(box->inputMethodHints() | Qt::ImhDigitsOnly);
}

void amountBox(QLineEdit *box)
{
    digitsOnly(box);
    box->setMaxLength(13); // 10^12 has thirteen digits
}

void quantityBox(QLineEdit *box)
{
    digitsOnly(box);
    box->setMaxLength(7); // a million units and more
}

void chooseOnly(QComboBox *list)
{
    list->setEditable(false);
    auto *filter = new ChooseOnlyFilter(list);
    list->installEventFilter(filter);
    // Typing into the open list would jump to a matching entry.
    list->view()->installEventFilter(filter);
}

void centreFrame(QWidget *frame, Qt::Orientations orientations)
{
    // CentreFilter uses the parent at once, so a frame without one is left alone.
    if (frame->parentWidget())
        new CentreFilter(frame, orientations);
}

void applyConventions(QWidget *screen)
{
    const auto widgets = screen->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // This check also makes a second call harmless: it adds rules just to controls that have
        // none yet.
        if (EnterRule::of(widget) || isInnerEditor(widget))
            continue;
        // Check boxes and radio buttons are buttons too, but fall to the branch below: Enter
        // passes over them without changing them.
        if (qobject_cast<QPushButton *>(widget) || qobject_cast<QToolButton *>(widget)) {
            clickOnEnter(static_cast<QAbstractButton *>(widget));
        } else if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget) ||
                   qobject_cast<QComboBox *>(widget) || qobject_cast<QCheckBox *>(widget) ||
                   qobject_cast<QRadioButton *>(widget)) {
            enterMovesOn(widget);
        }
    }
}

} // namespace celvano::screen
