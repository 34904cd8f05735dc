/*
 * Shows check boxes for groups of data and deletes the ticked groups. The path runs from
 * checkPassword, which reveals the boxes and enables the button, through boxToggled, which keeps
 * dependent groups in step with the ticks, to proceed, which copies the database and then empties
 * it. The visibility of the box frame doubles as the record that the password was accepted. The
 * ticks themselves are the only store of the choice, and choice() reads them afresh each time.
 */
#include "maintenance/screens/frmDataClear.h"

#include "auth/AdminPassword.h"
#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ScreenConventions.h"
#include "maintenance/DataCopies.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace celvano {

frmDataClear::frmDataClear(AppState &state) : m_state(state)
{
    setObjectName("frmDataClear");
    setWindowTitle(QStringLiteral("Emptify Data Base"));
    setWindowIcon(glyphIcon(Glyph::Database));

    auto *main = new QFrame(this);
    main->setObjectName("Frame0");
    main->setStyleSheet(
        "#Frame0 { background: #f7f9fb; border: 1px solid #d5dde6; border-radius: 12px; }"
        "QGroupBox { font-weight: 600; color: #0f3d63; }");

    auto *admin = new QGroupBox(QStringLiteral("Admin"), main);
    admin->setObjectName("Frame1");
    m_password = new QLineEdit(admin);
    m_password->setObjectName("Text1");
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMinimumWidth(220);
    auto *adminLayout = new QHBoxLayout(admin);
    adminLayout->addWidget(new QLabel(QStringLiteral("Enter Admin Pssword"), admin));
    adminLayout->addWidget(m_password, 1);

    m_frame = new QGroupBox(main);
    m_frame->setObjectName("Frame2");
    auto *grid = new QGridLayout(m_frame);
    grid->setHorizontalSpacing(28);
    // The four leading groups in the first column, the groups they lock beside them.
    const int leading = 4;
    for (int g = 0; g < ClearGroupCount; ++g) {
        auto *check = new QCheckBox(clearGroupCaption(ClearGroup(g)), m_frame);
        check->setObjectName(QStringLiteral("Check%1").arg(g + 1));
        // The array is indexed by group number, which box() and choice() rely on. Object names
        // count from 1, so group 0 is Check1.
        m_boxes[size_t(g)] = check;
        // Groups from 4 on fill the further columns four at a time: group 4 goes to row 0 of
        // column 1, group 7 to row 3 of column 1, and group 8 to row 0 of column 2.
        if (g < leading)
            grid->addWidget(check, g, 0);
        else
            grid->addWidget(check, (g - leading) % 4, 1 + (g - leading) / 4);
        connect(check, &QCheckBox::toggled, this,
                [this, g](bool ticked) { boxToggled(ClearGroup(g), ticked); });
    }
    // The hidden frame keeps its space in the layout, so the size computed by adjustSize below
    // still fits once the password reveals the boxes.
    QSizePolicy keep = m_frame->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_frame->setSizePolicy(keep);
    m_frame->hide();

    m_copyNote = new QLabel(main);
    m_copyNote->setObjectName("lblCopy");
    m_copyNote->setWordWrap(true);
    m_copyNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_proceed = new QPushButton(QStringLiteral("Proceed"), main);
    m_proceed->setObjectName("cmdProceed");
    m_proceed->setEnabled(false);
    auto *close = new QPushButton(QStringLiteral("Close"), main);
    close->setObjectName("cmdClose");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_proceed);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->addWidget(admin);
    layout->addWidget(m_frame);
    layout->addWidget(m_copyNote);
    layout->addLayout(buttons);
    main->setMinimumWidth(560);

    // Each call links just one pair of widgets, so the chain is built link by link from the
    // password to the Close button.
    setTabOrder(m_password, box(ClearGroup::Customer));
    for (int g = 0; g + 1 < ClearGroupCount; ++g)
        setTabOrder(m_boxes[size_t(g)], m_boxes[size_t(g + 1)]);
    setTabOrder(box(ClearGroup::Company), m_proceed);
    setTabOrder(m_proceed, close);

    // Enter in the password box checks it; it does not move on.
    connect(m_password, &QLineEdit::returnPressed, this, &frmDataClear::checkPassword);
    connect(m_proceed, &QPushButton::clicked, this, &frmDataClear::proceed);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    screen::clickOnEnter(m_proceed);
    screen::clickOnEnter(close);
    for (QCheckBox *check : m_boxes)
        screen::enterMovesOn(check);

    main->adjustSize();
    screen::centreFrame(main, Qt::Horizontal | Qt::Vertical);
    m_password->setFocus();
}

QString frmDataClear::fallbackCopyFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("Copies"));
}

// Sets the frame and the button from the result of this attempt alone, so a wrong password typed
// after a right one hides the boxes again.
void frmDataClear::checkPassword()
{
    // While the administrator password is the default, emptying is the owner's alone.
    AdminGate gate;
    runReportingErrors(this, [&] {
        gate = openAdminGate(*m_state.db, m_password->text(), m_state.CurrentUserId,
                             m_state.config.defaultAdminPassword);
    });
    const bool accepted = gate.open();
    m_frame->setVisible(accepted);
    m_proceed->setEnabled(accepted);
    if (accepted) {
        box(ClearGroup::Customer)->setFocus();
        return;
    }
    // notOwner is set when there is a reason of its own to show. Without it the refusal is
    // reported as a wrong password.
    if (gate.notOwner)
        showRefusal(this, *gate.notOwner);
    else
        showError(this, QStringLiteral("Admin password is invalid. Cannot proceed."),
                  QStringLiteral("Invalid"));
    m_password->setFocus();
    m_password->selectAll();
}

// Follows a tick through to the groups that depend on it. If two groups both lock a third, ticking
// either one ticks and disables the third. Unticking one of them changes nothing while the other
// is ticked, and unticking the second clears and frees it.
void frmDataClear::boxToggled(ClearGroup group, bool ticked)
{
    const std::vector<ClearGroup> locks = lockedWith(group);
    if (locks.empty())
        return;
    // toggled is emitted after the box has changed, so this choice already includes the new state
    // of the group.
    const ClearChoice now = choice();
    for (ClearGroup dependent : locks) {
        // A box stays ticked and locked while any ticked group needs it.
        const bool locked = isLocked(now, dependent);
        QCheckBox *check = box(dependent);
        // Without the blocker, setChecked would call boxToggled again for the dependent box in the
        // middle of this loop.
        const QSignalBlocker quiet(check);
        if (ticked || locked)
            check->setChecked(true);
        else
            check->setChecked(false);
        check->setEnabled(!locked);
    }
}

ClearChoice frmDataClear::choice() const
{
    // The braces start each entry as false.
    ClearChoice chosen{};
    for (int g = 0; g < ClearGroupCount; ++g)
        chosen[size_t(g)] = m_boxes[size_t(g)]->isChecked();
    return chosen;
}

void frmDataClear::proceed()
{
    // Nothing is deleted unless the password check has shown the boxes, even if this slot is
    // reached by another way than the enabled button.
    if (!m_frame->isVisible())
        return;
    const ClearChoice chosen = choice();
    const bool ran = runReportingErrors(this, [&] {
        // A choice that yields no statements needs no copy. Copying and emptying share one guarded
        // block, so an exception from the copy skips emptyDatabase.
        if (!clearStatements(chosen).isEmpty()) {
            // Nothing is deleted unless a copy to go back to was made first.
            const QString copy =
                copyBeforeEmptying(*m_state.db, fallbackCopyFolder(), QDateTime::currentDateTime());
            // Set before the emptying starts, so the user can still read where the copy is if the
            // emptying fails.
            m_copyNote->setText(QStringLiteral("A copy of the data as it was before emptying: %1")
                                    .arg(QDir::toNativeSeparators(copy)));
        }
        emptyDatabase(*m_state.db, chosen);
    });
    if (ran)
        showInformation(this, QStringLiteral("Database Emptified."), QStringLiteral("Database"));
}

} // namespace celvano
