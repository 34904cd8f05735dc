/*
 * Manages the folder for database copies, makes copies on demand, and runs typed statements behind
 * the administrator password. m_folder mirrors the stored copy folder and is empty when none is
 * known; showLocation derives the label and the enabled buttons from it and from the user's
 * rights, so it must run after each change. The query tab starts with a password row, which
 * openStatementBox swaps for the statement row. execute then passes the text to runTypedStatement
 * and shows its rows or its count. Actions check their rights or visibility again and do not rely
 * on the state of the buttons alone.
 */
#include "maintenance/screens/frmDataSetting.h"

#include "auth/AdminPassword.h"
#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ScreenConventions.h"
#include "maintenance/DataCopies.h"
#include "maintenance/StatementBox.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace celvano {

namespace {
// Also makes Enter press the button, so buttons built here need no further keyboard setup.
QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumWidth(120);
    screen::clickOnEnter(b);
    return b;
}
} // namespace

frmDataSetting::frmDataSetting(AppState &state) : m_state(state)
{
    setObjectName("frmDataSetting");
    setWindowTitle(QStringLiteral("Data Settings and Copy"));
    setWindowIcon(glyphIcon(Glyph::Database));

    auto *frame = new QFrame(this);
    frame->setObjectName("Frame0");
    frame->setStyleSheet("QGroupBox { font-weight: 600; color: #0f3d63; }");
    m_tabs = new QTabWidget(frame);
    m_tabs->setObjectName("SSTab1");
    // The order of these three calls fixes the tab numbers that the handler below tests: 0 for
    // copying, 2 for the query.
    m_tabs->addTab(buildCopyTab(), QStringLiteral("Data Location and  Copy"));
    m_tabs->addTab(new QWidget, QStringLiteral("Extra"));
    m_tabs->addTab(buildQueryTab(), QStringLiteral("Query"));
    auto *close = button(QStringLiteral("Close"), "cmdClose", frame);
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(close);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(m_tabs);
    layout->addLayout(closeRow);
    frame->setMinimumSize(720, 440);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Puts the cursor where work continues. On the query tab that is the statement once the
    // password has been accepted, and the password box before that.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 2)
            (m_statementFrame->isVisible() ? m_statement : m_adminPassword)->setFocus();
        else if (tab == 0)
            m_copy->setFocus();
    });

    // If reading the folder fails, m_folder stays empty, and the screen still opens with copying
    // governed by that empty folder. Old copies are cleared here, when the screen is built, and
    // not after a new copy is made.
    runReportingErrors(this, [this] {
        m_folder = copyFolder(*m_state.db);
        // Copies made 7 to 60 days ago go; the last six days' stay.
        if (!m_folder.isEmpty())
            removeOldCopies(m_folder, QDate::currentDate(), m_state.db->engine());
    });
    // Must come before the focus is set below, because it decides whether the copy button is
    // enabled and can take it.
    showLocation();
    frame->adjustSize();
    screen::centreFrame(frame, Qt::Horizontal | Qt::Vertical);
    (m_copy->isEnabled() ? m_copy : close)->setFocus();
}

// Returns a page without a parent, which addTab then takes into the tab widget. It fills in
// m_location, m_change and m_copy, so it has to run before showLocation.
QWidget *frmDataSetting::buildCopyTab()
{
    auto *tab = new QWidget;
    auto *where = new QGroupBox(QStringLiteral("Set Data Copy Location"), tab);
    where->setObjectName("Frame1");
    m_location = new QLabel(where);
    m_location->setObjectName("Label2");
    m_location->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_location->setMinimumWidth(420);
    m_change = button(QStringLiteral("Change Location"), "cmdChange", where);
    auto *whereLayout = new QGridLayout(where);
    whereLayout->addWidget(new QLabel(QStringLiteral("Present Location:"), where), 0, 0);
    whereLayout->addWidget(m_location, 0, 1);
    whereLayout->addWidget(m_change, 1, 1, Qt::AlignLeft);
    whereLayout->setColumnStretch(1, 1);

    m_copy = button(QStringLiteral("Copy Database"), "cmdCopy", tab);
    m_copy->setMinimumHeight(40);
    m_lastCopy = new QLabel(tab);
    m_lastCopy->setObjectName("lblCopy");
    m_lastCopy->setWordWrap(true);
    m_lastCopy->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *picture = new QLabel(tab);
    picture->setPixmap(glyphIcon(Glyph::Database).pixmap(96, 96));

    auto *row = new QHBoxLayout;
    row->addWidget(m_copy);
    row->addStretch();
    row->addWidget(picture);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(where);
    layout->addLayout(row);
    layout->addWidget(m_lastCopy);
    layout->addStretch();
    connect(m_change, &QPushButton::clicked, this, &frmDataSetting::changeLocation);
    connect(m_copy, &QPushButton::clicked, this, &frmDataSetting::copyDatabase);
    return tab;
}

// Builds the password row and the statement area in one page, with the second hidden. Their
// visibility is the only record of whether the password was accepted.
QWidget *frmDataSetting::buildQueryTab()
{
    auto *tab = new QWidget;
    auto *gate = new QWidget(tab);
    m_adminPassword = new QLineEdit(gate);
    m_adminPassword->setObjectName("txtAdmin");
    m_adminPassword->setEchoMode(QLineEdit::Password);
    auto *ok = button(QStringLiteral("OK"), "cmdAdmin", gate);
    auto *gateLayout = new QHBoxLayout(gate);
    gateLayout->setContentsMargins(0, 0, 0, 0);
    gateLayout->addWidget(new QLabel(QStringLiteral("Enter Admin Password"), gate));
    gateLayout->addWidget(m_adminPassword, 1);
    gateLayout->addWidget(ok);
    screen::enterPresses(m_adminPassword, ok);
    connect(ok, &QPushButton::clicked, this, &frmDataSetting::openStatementBox);

    m_statementFrame = new QWidget(tab);
    m_statement = new QLineEdit(m_statementFrame);
    m_statement->setObjectName("Text2");
    m_execute = button(QStringLiteral("Execute"), "cmdExecute", m_statementFrame);
    screen::enterPresses(m_statement, m_execute);
    m_outcome = new QLabel(m_statementFrame);
    m_outcome->setObjectName("lblOutcome");
    m_rows = new QTableView(m_statementFrame);
    m_rows->setObjectName("grdRows");
    // The view does not take ownership of a model given to setModel, so the view is made the
    // model's parent and deletes it.
    m_rowsModel = new QStandardItemModel(m_rows);
    m_rows->setModel(m_rowsModel);
    // The grid only displays results. An edit in it would change the model and not the database.
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *statementRow = new QHBoxLayout;
    statementRow->addWidget(new QLabel(QStringLiteral("Statement"), m_statementFrame));
    statementRow->addWidget(m_statement, 1);
    statementRow->addWidget(m_execute);
    auto *statementLayout = new QVBoxLayout(m_statementFrame);
    statementLayout->setContentsMargins(0, 0, 0, 0);
    statementLayout->addLayout(statementRow);
    statementLayout->addWidget(m_outcome);
    statementLayout->addWidget(m_rows, 1);
    m_statementFrame->hide();
    connect(m_execute, &QPushButton::clicked, this, &frmDataSetting::execute);

    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(gate);
    layout->addWidget(m_statementFrame, 1);
    return tab;
}

// Brings the label and both buttons into line with m_folder and the user's rights. Changing the
// folder depends on the rights alone, copying on the rights and the folder together.
void frmDataSetting::showLocation()
{
    m_location->setText(m_folder.isEmpty() ? QStringLiteral(" ")
                                           : QDir::toNativeSeparators(m_folder));
    m_change->setEnabled(mayChangeCopyLocation(m_state.SectionRights));
    m_copy->setEnabled(mayCopyDatabase(m_state.SectionRights, m_folder));
}

void frmDataSetting::changeLocation()
{
    // The dialog opens at the present folder, or at the home folder when none is set.
    const QString start = m_folder.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::HomeLocation)
                              : m_folder;
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Set Data Copy Location"), start);
    // A cancelled dialog returns an empty string, which leaves the stored folder as it is.
    if (!chosen.isEmpty())
        setLocation(chosen);
}

void frmDataSetting::setLocation(const QString &folder)
{
    // The right is tested again here, so a call that does not come through the button is held to
    // the same rule.
    if (!mayChangeCopyLocation(m_state.SectionRights))
        return;
    runReportingErrors(this, [&] {
        setCopyFolder(*m_state.db, folder);
        // The folder is read back from the database, so m_folder holds what was stored and not
        // merely what was asked for. If storing throws, this line is skipped and the former folder
        // stays in use.
        m_folder = copyFolder(*m_state.db);
    });
    showLocation();
    m_copy->setFocus();
}

void frmDataSetting::copyDatabase()
{
    // Applies the same test that enables the button, before the user is asked anything.
    if (!mayCopyDatabase(m_state.SectionRights, m_folder))
        return;
    if (!askQuestion(this, QStringLiteral("Do you want to Copy database?"), QStringLiteral("Copy"),
                     true))
        return;
    QString made;
    // The copy is made from the connection's specification and dated today. On failure the method
    // ends here, so the label keeps its former text and no success message appears.
    if (!runReportingErrors(this, [&] {
            made = makeDatedCopy(m_state.db->spec(), m_folder, QDate::currentDate());
        }))
        return;
    m_lastCopy->setText(QStringLiteral("Today's copy: %1").arg(QDir::toNativeSeparators(made)));
    showInformation(this, QStringLiteral("Data copy completed successfully."),
                    QStringLiteral("Copy"));
}

void frmDataSetting::openStatementBox()
{
    // A statement can give any user every right: while the administrator password is
    // the default, the box is the owner's alone, as the administrator screen is.
    AdminGate gate;
    runReportingErrors(this, [&] {
        gate = openAdminGate(*m_state.db, m_adminPassword->text(), m_state.CurrentUserId,
                             m_state.config.defaultAdminPassword);
    });
    // Cleared whatever the result, so the password does not stay in the box after an accepted or a
    // refused attempt.
    m_adminPassword->clear();
    if (!gate.open()) {
        if (gate.notOwner)
            showRefusal(this, *gate.notOwner);
        else
            showError(this, QStringLiteral("Admin password is invalid. Cannot proceed."),
                      QStringLiteral("Invalid"));
        m_adminPassword->setFocus();
        return;
    }
    // The parent is the row that holds the label, the box and its OK button, so all three go
    // together. Nothing here shows the row again: the statement box stays open for as long as this
    // screen exists.
    m_adminPassword->parentWidget()->hide();
    m_statementFrame->show();
    m_statement->setFocus();
}

void frmDataSetting::execute()
{
    // The visible frame stands for an accepted password, so no statement runs before
    // openStatementBox has shown it.
    if (!m_statementFrame->isVisible())
        return;
    const QString text = m_statement->text().trimmed();
    if (text.isEmpty())
        return;
    StatementOutcome outcome;
    // The former result goes before the statement runs. If it fails, no old rows or counts are
    // left to be read as its answer.
    m_rowsModel->clear();
    m_outcome->clear();
    // Only the database's own errors are handled here. The text stays in the box, so the statement
    // can be corrected and run again.
    try {
        outcome = runTypedStatement(*m_state.db, text);
    } catch (const DbError &e) {
        // The statement's transaction was rolled back: nothing it did stays.
        messageBoxes().show(this, MessageIcon::NoIcon, e.text(), QApplication::applicationName());
        m_statement->setFocus();
        return;
    }
    if (outcome.returnedRows) {
        // clear() above removed the headers too, so they are set anew for each result, and an
        // empty result still shows its column names.
        m_rowsModel->setHorizontalHeaderLabels(outcome.columns);
        for (const QVariantList &row : outcome.rows) {
            QList<QStandardItem *> items;
            // A null is shown as an empty cell, so in the grid it looks the same as an empty text.
            for (const QVariant &value : row)
                items << new QStandardItem(value.isNull() ? QString() : toText(value));
            m_rowsModel->appendRow(items);
        }
        // With the default limit of 5000, a query with 5001 rows reads "The first 5000 rows." and
        // one with exactly 5000 reads "5000 rows."
        m_outcome->setText(outcome.moreRows
                               ? QStringLiteral("The first %1 rows.").arg(outcome.rows.size())
                               : QStringLiteral("%1 rows.").arg(outcome.rows.size()));
        m_rows->resizeColumnsToContents();
        m_rows->setFocus();
        return;
    }
    // A negative count means the engine cannot tell how many rows were touched, so no number is
    // shown. Zero is a real count and reads "0 rows changed."
    m_outcome->setText(outcome.changed < 0
                           ? QStringLiteral("Done.")
                           : QStringLiteral("%1 rows changed.").arg(outcome.changed));
    showInformation(this, QStringLiteral("Updated"), QStringLiteral("Data Set"));
    m_statement->setFocus();
}

} // namespace celvano
