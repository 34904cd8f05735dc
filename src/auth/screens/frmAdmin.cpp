/*
 * Builds the administrator screen and joins its buttons to the user, rights and password functions
 * of the auth headers. openTabs checks the typed password and either calls showTabs or first shows
 * the group for choosing a new password, whose Save button ends in showTabs as well. m_editing
 * ties the grid, the entry boxes and Save together: showEditing sets it and ClearAll puts it back
 * to 0. The button handlers do their database work inside runReportingErrors, and a save that is
 * turned down goes through refuse, which moves the focus to the box the refusal names.
 */
#include "auth/screens/frmAdmin.h"

#include "auth/AdminPassword.h"
#include "auth/Rights.h"
#include "auth/Users.h"
#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Routines.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ScreenConventions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace celvano {

namespace {

// Indexed by section number, so entry 0 is a filler and section 1 is "Master Tables". The loops
// over sections run from 1 to 7 and use the same index for m_rightBoxes and SectionRightsTable; a
// further section means changing the loops and all three arrays together.
const std::array<QString, 8> SectionCaptions{
    QString(),
    QStringLiteral("Master Tables"),
    QStringLiteral("Purchase / P. Return"),
    QStringLiteral("Sale / S. Return"),
    QStringLiteral("Supplier Accounts"),
    QStringLiteral("Customer Accounts"),
    QStringLiteral("Bank"),
    QStringLiteral("Expenses"),
};

// Shown in the empty password box while an existing user is edited.
const QString KeepPasswordHint = QStringLiteral("(unchanged if empty)");

// The rights columns as the screen shows them.
enum RightColumn { SaveColumn, DeleteColumn, ReportsColumn, EditColumn };
// The order must match RightColumn: buildRightsTab labels the boxes by position, while showRights
// and saveRights reach them through the enum. Swapping two captions here alone would put a heading
// over boxes that hold a different right.
const std::array<QString, 4> RightCaptions{QStringLiteral("Save"), QStringLiteral("Delete"),
                                           QStringLiteral("Reports"), QStringLiteral("Edit")};

// The object name matters at run time: refuse() looks up the box to focus by it, so a refusal can
// reach a box only if its focus text equals the name given here.
QLineEdit *lineEdit(const char *name, QWidget *parent, bool masked)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    if (masked)
        box->setEchoMode(QLineEdit::Password);
    return box;
}

// The 84 pixels are a floor: "OK" and "Clear" come out equally wide, and a longer caption can
// still take more room.
QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumWidth(84);
    return b;
}

} // namespace

// Only a reference to the state is kept, so the AppState must outlive the screen. The build
// functions come first because they set the member pointers, which ClearAll, fillUsers and the
// handlers then use without a null check.
frmAdmin::frmAdmin(AppState &state) : m_state(state)
{
    setObjectName("frmAdmin");
    setWindowTitle(QStringLiteral("Administrator"));
    setWindowIcon(glyphIcon(Glyph::Administrator));

    auto *frame = new QFrame(this);
    frame->setObjectName("Frame1");
    frame->setStyleSheet(
        "#Frame1 { background: #f7f9fb; border: 1px solid #d5dde6; border-radius: 12px; }"
        "QGroupBox { font-weight: 600; color: #0f3d63; }"
        "QTableView { background: white; }");

    QWidget *gate = buildGate(frame);
    m_tabs = new QTabWidget(frame);
    m_tabs->setObjectName("SSTab1");
    // The pages are created without a parent; addTab hands them to m_tabs, which deletes them with
    // itself. "Users" has to stay first, as showTabs selects index 0.
    m_tabs->addTab(buildUsersTab(), QStringLiteral("Users"));
    m_tabs->addTab(buildAdminTab(), QStringLiteral("&Administrator Login"));
    m_tabs->addTab(buildRightsTab(), QStringLiteral("User Rights"));
    // The frame keeps its size while the tabs wait for the password.
    QSizePolicy policy = m_tabs->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_tabs->setSizePolicy(policy);
    m_tabs->hide();

    auto *left = new QVBoxLayout;
    left->addWidget(gate);
    left->addWidget(buildFirstPassword(frame));
    left->addStretch();
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(16);
    layout->addLayout(left);
    layout->addWidget(m_tabs, 1);

    screen::applyConventions(this);
    // Filling the rights list can change its current index and so run showRights at once, which
    // needs the complete m_rightBoxes. That is why this call stands after buildRightsTab.
    ClearAll();
    fillUsers();
    // Sized once the lists are filled and before centring. The hidden tabs count towards the size
    // through the policy set above, so opening them later does not push the frame out of place.
    frame->adjustSize();
    screen::centreFrame(frame);
    m_gatePassword->setFocus();
}

// Makes the group that is open to use from the start. The password box is tied to OK, so Enter and
// a click both lead to openTabs.
QWidget *frmAdmin::buildGate(QWidget *frame)
{
    auto *gate = new QGroupBox(QStringLiteral("Admin"), frame);
    gate->setObjectName("Frame2");
    m_gatePassword = lineEdit("Text1", gate, true);
    auto *ok = button(QStringLiteral("OK"), "cmdOK", gate);
    auto *close = button(QStringLiteral("Close"), "cmdClose", gate);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(gate);
    layout->addWidget(new QLabel(QStringLiteral("Enter Password:"), gate));
    layout->addWidget(m_gatePassword);
    layout->addLayout(buttons);
    gate->setFixedWidth(220);

    screen::enterPresses(m_gatePassword, ok);
    connect(ok, &QPushButton::clicked, this, &frmAdmin::openTabs);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    return gate;
}

// The group starts hidden in the left column and is kept in m_firstPassword so that openTabs can
// show it and saveFirstPassword can hide it. It has the same fixed width of 220 as the gate, so
// its appearance does not widen the column.
QWidget *frmAdmin::buildFirstPassword(QWidget *frame)
{
    auto *box = new QGroupBox(QStringLiteral("New Admin Password"), frame);
    box->setObjectName("fraFirstPassword");
    auto *why = new QLabel(QStringLiteral("The administrator password is still the one the "
                                          "program came with, which anyone can read in "
                                          "Celvano.ini. Choose your own (at least %1 "
                                          "characters) to go on.")
                               .arg(MinAdminPasswordLength),
                           box);
    why->setWordWrap(true);
    m_firstNew = lineEdit("txtFirstNew", box, true);
    m_firstConfirm = lineEdit("txtFirstConfirm", box, true);
    auto *save = button(QStringLiteral("Save"), "cmdFirstSave", box);

    auto *layout = new QVBoxLayout(box);
    layout->addWidget(why);
    layout->addWidget(new QLabel(QStringLiteral("New Password:"), box));
    layout->addWidget(m_firstNew);
    layout->addWidget(new QLabel(QStringLiteral("Confirm Password :"), box));
    layout->addWidget(m_firstConfirm);
    layout->addWidget(save, 0, Qt::AlignRight);
    box->setFixedWidth(220);
    box->hide();

    screen::enterPresses(m_firstConfirm, save);
    connect(save, &QPushButton::clicked, this, &frmAdmin::saveFirstPassword);
    m_firstPassword = box;
    return box;
}

// The number box is read-only because its text comes from the program: the next number from
// ClearAll or the number of a stored user from showEditing. deleteUser reads it back from there.
QWidget *frmAdmin::buildUsersTab()
{
    auto *tab = new QWidget;
    m_grid = new QTableView(tab);
    m_grid->setObjectName("GRD");
    m_grid->setMinimumSize(300, 320);

    auto *entry = new QGroupBox(QStringLiteral("Add /Edit Users"), tab);
    entry->setObjectName("Frame3");
    m_number = lineEdit("Text2", entry, false);
    m_number->setReadOnly(true);
    m_login = lineEdit("Text3", entry, false);
    m_password = lineEdit("Text6", entry, true);
    m_login->setMinimumWidth(200);
    m_seeCharacters = new QCheckBox(QStringLiteral("See Characters"), entry);
    m_seeCharacters->setObjectName("Check1");
    auto *save = button(QStringLiteral("Save"), "cmdSave", entry);
    auto *remove = button(QStringLiteral("Delete"), "cmdDelete", entry);
    auto *clear = button(QStringLiteral("Clear"), "cmdClear", entry);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("SNO:"), m_number);
    form->addRow(QStringLiteral("Login Name:"), m_login);
    form->addRow(QStringLiteral("Password:"), m_password);
    form->addRow(QString(), m_seeCharacters);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(remove);
    buttons->addWidget(clear);
    auto *entryLayout = new QVBoxLayout(entry);
    entryLayout->addLayout(form);
    entryLayout->addSpacing(8);
    entryLayout->addLayout(buttons);
    entryLayout->addStretch();

    auto *layout = new QHBoxLayout(tab);
    layout->addWidget(m_grid, 1);
    layout->addWidget(entry);

    setTabOrder(m_number, m_login);
    setTabOrder(m_login, m_password);
    setTabOrder(m_password, m_seeCharacters);
    setTabOrder(m_seeCharacters, save);
    // Affects what is being typed now; a stored password is not in the box, so ticking this
    // reveals nothing of it.
    connect(m_seeCharacters, &QCheckBox::toggled, this, [this](bool see) {
        m_password->setEchoMode(see ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(m_grid, &QTableView::doubleClicked, this, &frmAdmin::editUser);
    connect(save, &QPushButton::clicked, this, &frmAdmin::saveUser);
    connect(remove, &QPushButton::clicked, this, &frmAdmin::deleteUser);
    connect(clear, &QPushButton::clicked, this, &frmAdmin::ClearAll);
    return tab;
}

// Here the old password has to be typed again, although the gate has already asked for it. The
// first-password group has no such box: saveFirstPassword passes the configured default instead.
QWidget *frmAdmin::buildAdminTab()
{
    auto *tab = new QWidget;
    m_adminOld = lineEdit("Text7", tab, true);
    m_adminNew = lineEdit("Text8", tab, true);
    m_adminConfirm = lineEdit("Text9", tab, true);
    auto *save = button(QStringLiteral("Save"), "cmdSaveAdmin", tab);
    auto *clear = button(QStringLiteral("Clear"), "cmdClearAdmin", tab);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Admin  Password:"), m_adminOld);
    form->addRow(QStringLiteral("New Password:"), m_adminNew);
    form->addRow(QStringLiteral("Confirm Password :"), m_adminConfirm);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(clear);
    auto *column = new QVBoxLayout;
    column->addLayout(form);
    column->addSpacing(8);
    column->addLayout(buttons);
    column->addStretch();
    auto *layout = new QHBoxLayout(tab);
    layout->addLayout(column);
    layout->addStretch();
    for (QLineEdit *box : {m_adminOld, m_adminNew, m_adminConfirm})
        box->setMinimumWidth(220);

    connect(save, &QPushButton::clicked, this, &frmAdmin::saveAdminPassword);
    // ClearAll empties the line edits of the whole screen, so a half-typed user on the "Users" tab
    // is dropped too. The focus is then set to the first box of this tab.
    connect(clear, &QPushButton::clicked, this, [this] {
        ClearAll();
        m_adminOld->setFocus();
    });
    return tab;
}

// Grid position and array index go together: the row is the section and the column is c + 1, with
// row 0 for the headings and column 0 for the section names. Section 3 with c = 1 is the Delete
// box of "Sale / S. Return", at row 3, column 2.
QWidget *frmAdmin::buildRightsTab()
{
    auto *tab = new QWidget;
    auto *info = new QGroupBox(QStringLiteral("User Information"), tab);
    info->setObjectName("Frame4");
    m_users = new QComboBox(info);
    m_users->setObjectName("Combo1");
    m_users->setMinimumWidth(220);
    screen::chooseOnly(m_users);

    auto *table = new QGridLayout;
    table->setHorizontalSpacing(22);
    auto *heading = new QLabel(QStringLiteral("Sections"), info);
    heading->setStyleSheet("font-weight: 600;");
    table->addWidget(heading, 0, 0);
    for (int c = 0; c < 4; ++c) {
        auto *label = new QLabel(RightCaptions[size_t(c)], info);
        label->setStyleSheet("font-weight: 600;");
        table->addWidget(label, 0, c + 1, Qt::AlignHCenter);
    }
    for (int section = 1; section <= 7; ++section) {
        table->addWidget(new QLabel(SectionCaptions[size_t(section)], info), section, 0);
        for (int c = 0; c < 4; ++c) {
            auto *box = new QCheckBox(info);
            // Caption and section number together make each name unique, for example chkDelete3
            // for c = 1 in section 3.
            box->setObjectName(
                QStringLiteral("chk%1%2").arg(RightCaptions[size_t(c)]).arg(section));
            box->setToolTip(SectionCaptions[size_t(section)] + ": " + RightCaptions[size_t(c)]);
            m_rightBoxes[size_t(section)][size_t(c)] = box;
            table->addWidget(box, section, c + 1, Qt::AlignHCenter);
        }
    }
    auto *save = button(QStringLiteral("Save"), "cmdSaveRights", info);

    auto *user = new QHBoxLayout;
    user->addWidget(new QLabel(QStringLiteral("User Name:"), info));
    user->addWidget(m_users);
    user->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    auto *infoLayout = new QVBoxLayout(info);
    infoLayout->addLayout(user);
    infoLayout->addSpacing(8);
    infoLayout->addLayout(table);
    infoLayout->addSpacing(8);
    infoLayout->addLayout(buttons);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(info);
    layout->addStretch();

    // The signal's index is dropped, as showRights finds the user from the list's text. The signal
    // also comes when code changes the index, not just when somebody picks a name.
    connect(m_users, &QComboBox::currentIndexChanged, this, &frmAdmin::showRights);
    connect(save, &QPushButton::clicked, this, &frmAdmin::saveRights);
    return tab;
}

// Goes through three checks and returns early from each: a wrong password, a refusal for the
// current user, and a password that is still the default. The tabs open at once when none of them
// applies.
void frmAdmin::openTabs()
{
    runReportingErrors(this, [this] {
        if (!checkAdminGate(*m_state.db, m_gatePassword->text())) {
            showError(this, QStringLiteral("Password Invalid. Can not login"),
                      QStringLiteral("Login"));
            m_gatePassword->setFocus();
            m_gatePassword->selectAll();
            return;
        }
        // Stands between the password check and the test for the default, so a user refused here
        // is not offered the group for choosing a password. The box is emptied in this case, while
        // a wrong password stays selected for retyping.
        if (const Check refused = refuseDefaultToNonOwner(*m_state.db, m_state.CurrentUserId,
                                                          m_state.config.defaultAdminPassword)) {
            m_gatePassword->clear();
            showRefusal(this, *refused);
            m_gatePassword->setFocus();
            return;
        }
        // The typed password was right but is still the default, so the tabs stay hidden. The gate
        // is disabled, which leaves the new group as the way on; saveFirstPassword goes straight
        // to showTabs without asking at the gate again.
        if (adminPasswordIsDefault(*m_state.db, m_state.config.defaultAdminPassword)) {
            m_gatePassword->clear();
            m_gatePassword->setEnabled(false);
            m_firstPassword->show();
            m_firstNew->setFocus();
            return;
        }
        showTabs();
    });
}

// Reached from openTabs and from saveFirstPassword. The page is selected before the focus is set
// because m_login lies on page 0.
void frmAdmin::showTabs()
{
    m_tabs->show();
    m_tabs->setCurrentIndex(0);
    m_login->setFocus();
}

// A refusal returns before anything is hidden, so the group stays open with its text for another
// try.
void frmAdmin::saveFirstPassword()
{
    runReportingErrors(this, [this] {
        const Check refused = chooseAdminPassword(*m_state.db, m_state.CurrentUserId,
                                                  m_state.config.defaultAdminPassword,
                                                  m_firstNew->text(), m_firstConfirm->text());
        if (refused) {
            refuse(*refused);
            return;
        }
        // Both boxes are emptied as well as hidden, so the new password does not stay behind in
        // them while the screen is open.
        m_firstPassword->hide();
        m_firstNew->clear();
        m_firstConfirm->clear();
        showInformation(this, QStringLiteral("Login Changed"), QStringLiteral("Login"));
        showTabs();
    });
}

// Returns the boxes to the state for entering a new user. findChildren searches the whole widget
// tree, so the gate and the administrator password boxes are emptied along with the user's. The
// loop also wipes m_number, hence the next number is set after it.
void frmAdmin::ClearAll()
{
    runReportingErrors(this, [this] {
        for (QLineEdit *box : findChildren<QLineEdit *>())
            box->clear();
        m_editing = 0;
        m_password->setPlaceholderText(QString());
        // For a new user this number is for display: saveUser sends m_editing, which is 0 now, and
        // not this text.
        m_number->setText(QString::number(NextNo(*m_state.db, "USR", "UsrID")));
        FillCombo(*m_state.db, usersListQuery(), m_users, true, false);
    });
}

// The column order is relied on elsewhere: editUser takes the number from column 1 and the login
// from column 2. The same query feeds the rights list, where chosenUser expects the number first,
// so a change to the query touches all three.
void frmAdmin::fillUsers()
{
    FillGrid(*m_state.db, usersListQuery(), m_grid);
    // A twip is 1/1440 inch, so 500 is about a third of an inch and 3000 a little over two inches.
    setColumnWidthTwips(m_grid, 1, 500);
    setColumnWidthTwips(m_grid, 2, 3000);
    // The number column is narrow; its heading must still be readable.
    m_grid->setColumnWidth(
        1, std::max(m_grid->columnWidth(1), m_grid->horizontalHeader()->sectionSizeHint(1)));
    m_grid->horizontalHeader()->setStretchLastSection(true);
}

// Only the row of the index counts, so a double-click on any cell of a user will do. Without a
// GridModel or a valid index the boxes keep what they hold.
void frmAdmin::editUser(const QModelIndex &index)
{
    const auto *model = qobject_cast<GridModel *>(m_grid->model());
    if (!model || !index.isValid())
        return;
    showEditing(int(toWhole(model->value(index.row(), 1))), toText(model->value(index.row(), 2)));
    m_login->setFocus();
}

// Used by editUser and after a successful save, so a user just saved is left in the boxes as if
// picked from the grid. The hint is visible only while the password box is empty, which is why the
// box is cleared here.
void frmAdmin::showEditing(int user, const QString &login)
{
    m_editing = user;
    m_number->setText(QString::number(user));
    m_login->setText(login);
    // No password is read back: an empty box keeps the stored one.
    m_password->clear();
    m_password->setPlaceholderText(KeepPasswordHint);
}

void frmAdmin::saveUser()
{
    runReportingErrors(this, [this] {
        UserEntry entry{m_editing, m_login->text(), m_password->text()};
        // The celvano:: prefix is required: inside the class the member saveUser hides the free
        // function of the same name.
        if (const Check refused = celvano::saveUser(*m_state.db, entry)) {
            refuse(*refused);
            return;
        }
        // The entry is read again after the call and its id becomes m_editing, so a further Save
        // concerns that user. The login is shown trimmed: " ali " becomes "ali".
        showEditing(entry.id, entry.login.trimmed());
        fillUsers();
    });
}

// Takes the user from the number box. isNumber tells text that is not a number from a real 0,
// since toInt returns 0 for both. The question comes before any database work, so answering no
// changes nothing.
void frmAdmin::deleteUser()
{
    bool isNumber = false;
    const int user = m_number->text().trimmed().toInt(&isNumber);
    if (!isNumber)
        return;
    if (!askQuestion(this, QStringLiteral("Are you sure to delete this user?"),
                     QStringLiteral("Delete"), false))
        return;
    runReportingErrors(this, [&] {
        celvano::deleteUser(*m_state.db, user);
        fillUsers();
        // The boxes and the rights list must not offer the user any more.
        ClearAll();
    });
}

// Takes the first word of the item and turns it into a number. "12 ali" gives "12" and so 12;
// leading blanks are skipped, and an empty list or a first word that is not a number gives 0.
int frmAdmin::chosenUser() const
{
    return m_users->currentText()
        .section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty)
        .toInt();
}

// The table is created afresh on each call. With no user chosen, UserRights is skipped and the
// boxes take the table's initial values, so the ticks of the user shown before do not linger.
void frmAdmin::showRights()
{
    runReportingErrors(this, [this] {
        SectionRightsTable rights{};
        if (const int user = chosenUser())
            UserRights(*m_state.db, user, rights);
        for (int section = 1; section <= 7; ++section) {
            const Rights &r = rights[size_t(section)];
            auto &boxes = m_rightBoxes[size_t(section)];
            boxes[SaveColumn]->setChecked(r.save);
            boxes[DeleteColumn]->setChecked(r.remove);
            boxes[ReportsColumn]->setChecked(r.reports);
            boxes[EditColumn]->setChecked(r.edit);
        }
    });
}

// Reads all 28 boxes and passes the table on in one call, for the user the list shows at that
// moment. Entry 0 of the table keeps its initial value, as no section has that number.
void frmAdmin::saveRights()
{
    runReportingErrors(this, [this] {
        SectionRightsTable rights{};
        for (int section = 1; section <= 7; ++section) {
            const auto &boxes = m_rightBoxes[size_t(section)];
            // The values are listed as save, edit, delete, reports, which differs from the column
            // order Save, Delete, Reports, Edit. Picking the boxes through the enum keeps the two
            // apart; copying them by position would mix up the rights.
            rights[size_t(section)] =
                Rights{boxes[SaveColumn]->isChecked(), boxes[EditColumn]->isChecked(),
                       boxes[DeleteColumn]->isChecked(), boxes[ReportsColumn]->isChecked()};
        }
        if (const Check refused = saveUserRights(*m_state.db, chosenUser(), rights)) {
            refuse(*refused);
            return;
        }
        showInformation(this, QStringLiteral("Record saved"), QStringLiteral("Save"));
    });
}

// The three texts go on as typed, without trimming; comparing them is left to changeAdminPassword,
// and its answer decides between refuse and the message.
void frmAdmin::saveAdminPassword()
{
    runReportingErrors(this, [this] {
        const Check refused = changeAdminPassword(*m_state.db, m_adminOld->text(),
                                                  m_adminNew->text(), m_adminConfirm->text());
        if (refused) {
            refuse(*refused);
            return;
        }
        showInformation(this, QStringLiteral("Login Changed"), QStringLiteral("Login"));
    });
}

// refusal.focus is an object name, searched for among all descendants of the screen. If nothing
// matches, the message is still shown and the focus stays where it is.
void frmAdmin::refuse(const Refusal &refusal)
{
    showRefusal(this, refusal);
    if (auto *target = findChild<QWidget *>(refusal.focus)) {
        target->setFocus();
        // The target may be another kind of widget, which then just gets the focus; in a line edit
        // the text is selected too, so that typing replaces it.
        if (auto *box = qobject_cast<QLineEdit *>(target))
            box->selectAll();
    }
}

} // namespace celvano
