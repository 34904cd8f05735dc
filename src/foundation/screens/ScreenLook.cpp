/*
 * Builds the widgets the framed screens share, keeps a frame fitted to the height of its parent,
 * sizes grid columns and puts reports on screen. The style sheet finds its targets by the object
 * name mainFrame and by the property total, so a widget made elsewhere gets the look once it
 * carries that name or property. The free functions keep no state between calls; the height
 * follower that placeFrame() starts lives on as a child of the frame.
 */
#include "foundation/screens/ScreenLook.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ReportPreview.h"
#include "foundation/screens/ScreenConventions.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace celvano::look {

namespace {
// Watches the frame's parent, since it is the parent's size that the frame has to follow. Being a
// child of the frame, it goes when the frame goes. The frame needs its parent before this is made,
// because the constructor uses the parent without a check.
class FollowHeight : public QObject
{
public:
    FollowHeight(QWidget *frame, int minimum) : QObject(frame), m_frame(frame), m_minimum(minimum)
    {
        frame->parentWidget()->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            follow();
        // False lets the parent handle its own resize or show as usual.
        return false;
    }

private:
    void follow()
    {
        // The 8 pixels are the gap of 4 above and 4 below. With a minimum of 600, a parent 700
        // high gives a frame of 692; a parent 500 high gives 600, which runs past its bottom edge.
        m_frame->setFixedHeight(std::max(m_minimum, m_frame->parentWidget()->height() - 8));
        m_frame->move(m_frame->x(), 4);
    }
    QWidget *m_frame;
    int m_minimum;
};
} // namespace

QString frameStyle()
{
    return QStringLiteral(
        "QFrame#mainFrame { background: #f7f9fb; border: 1px solid #d5dde6; border-radius: 8px; }"
        "QLabel { color: #1d2a38; }"
        "QLineEdit, QComboBox, QDateEdit, QPlainTextEdit { padding: 2px 4px; }"
        "QLineEdit[readOnly=\"true\"] { background: #e9eef3; color: #0f3d63; font-weight: 600; }"
        "QTableView { gridline-color: #d5dde6; selection-background-color: #2f6db5; }"
        "QLabel[total=\"true\"] { background: white; border: 1px solid #b8c4d0; padding: 2px 6px;"
        " font-weight: 700; color: #0f3d63; }"
        "QPushButton { min-width: 84px; min-height: 26px; }");
}

QLabel *headingLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: 700; color: #0f3d63;"));
    return label;
}

QLabel *totalLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("0.00"), parent);
    label->setObjectName(QString::fromLatin1(name));
    // The style sheet's QLabel[total="true"] rule matches on this property. Set here, before the
    // label is first shown, it needs no second polish.
    label->setProperty("total", true);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(110);
    return label;
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    screen::clickOnEnter(b);
    return b;
}

void placeFrame(QWidget *frame, int width, int minimumHeight)
{
    frame->setFixedWidth(width);
    new FollowHeight(frame, minimumHeight);
    screen::centreFrame(frame);
}

void showReport(QWidget *screen, const ReportRequest &request, AppState &state)
{
    try {
        ShowReport(request, *state.db, ReportHeading::of(state), screen->window());
    } catch (const DbError &e) {
        showError(screen, e.text(), QStringLiteral("Error"));
    } catch (const ReportError &e) {
        showError(screen, e.text(), QStringLiteral("Error"));
    }
}

void fitColumns(QTableView *grid, std::initializer_list<int> twips)
{
    // Column 0 is passed over and keeps its width.
    int column = 1;
    for (const int width : twips) {
        const int least = twipsToPixels(width, grid);
        // The cast is needed because QTableView makes sizeHintForColumn() protected while the base
        // class has it public. The hint measures rows in view, so fill the grid first.
        const int wanted =
            std::max(static_cast<QAbstractItemView *>(grid)->sizeHintForColumn(column),
                     grid->horizontalHeader()->sectionSizeHint(column));
        // With a least width of 100, a wanted 130 stays 130, 60 becomes 100 and 260 is cut to 200.
        grid->setColumnWidth(column++, std::clamp(wanted, least, 2 * least));
    }
}

QTableView *listGrid(const char *name, QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->verticalHeader()->hide();
    return grid;
}

} // namespace celvano::look
