/*
 * Draws the sign-in screen and takes a user from typed name and password to the main screen. The
 * constructor prepares the administrator password, the counter key and the proposed name, and
 * disables the menu. signIn then checks the password, claims the counter and fills the shared
 * AppState before it enables the menu and opens frmMain. Two labels act as buttons through
 * ClickFilter: one ends the program, the other opens the administrator screen.
 */
#include "auth/screens/frmLogin.h"

#include "auth/AdminPassword.h"
#include "auth/LastUser.h"
#include "auth/Rights.h"
#include "auth/SignIn.h"
#include "foundation/AppState.h"
#include "foundation/CounterHold.h"
#include "foundation/SystemInfo.h"
#include "foundation/screens/Brand.h"
#include "foundation/screens/FirstFocus.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/ScreenHost.h"
#include "foundation/screens/ScreenKeys.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace celvano {

namespace {

const QString AdministratorScreen = QStringLiteral("frmAdmin");

// Makes a label act on a left click.
class ClickFilter : public QObject
{
public:
    // The label becomes the filter's parent and deletes it, so callers create one with new and
    // need not keep the pointer.
    ClickFilter(QWidget *label, std::function<void()> action)
        : QObject(label), m_action(std::move(action))
    {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }

protected:
    // Acts on the release of the left button and reports that event as handled. Everything else
    // returns false and reaches the label as usual, so its painting and tooltip still work. The
    // watched object needs no check, as each filter is installed on a single label.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_action();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet("color: #c9d6e3; font-size: 10.5pt;");
    return label;
}

} // namespace

// lastUser may be null; the screen then creates a LastUserFile and owns it through m_ownStore. A
// store passed in stays the caller's and must outlive the screen. Either way m_lastUser is set
// from here on and is used without a check.
frmLogin::frmLogin(AppState &state, ScreenHost &main, LastUserStore *lastUser)
    : m_state(state), m_main(main), m_lastUser(lastUser)
{
    if (!m_lastUser) {
        m_ownStore = std::make_unique<LastUserFile>();
        m_lastUser = m_ownStore.get();
    }
    setObjectName("frmLogin");
    setWindowTitle(QStringLiteral("Login "));

    auto *frame = new QFrame(this);
    frame->setObjectName("Frame1");
    frame->setFixedWidth(420);
    frame->setStyleSheet(
        "#Frame1 { background: #1d2a38; border-radius: 14px; }"
        "QLineEdit { background: #f7f9fb; border: 1px solid #3c5166; border-radius: 6px;"
        "  padding: 7px 9px; font-size: 11.5pt; color: #1d2a38; }"
        "QLineEdit:focus { border: 2px solid #4aa3c8; }"
        "QPushButton { background: #2f8fb0; color: white; border: none; border-radius: 6px;"
        "  padding: 9px 18px; font-size: 11.5pt; font-weight: 600; }"
        "QPushButton:hover { background: #37a0c3; }"
        "QPushButton:focus { border: 2px solid #bfe6f5; }"
        "QPushButton:pressed { background: #24748f; }");
    auto *shadow = new QGraphicsDropShadowEffect(frame);
    shadow->setBlurRadius(40);
    shadow->setOffset(0, 10);
    shadow->setColor(QColor(0, 0, 0, 120));
    frame->setGraphicsEffect(shadow);

    auto *heading = new QLabel(QStringLiteral("Sign in"), frame);
    heading->setStyleSheet("color: white; font-size: 18pt; font-weight: 700;");
    auto *close = new QLabel(QStringLiteral("X"), frame);
    close->setObjectName("Label7");
    close->setToolTip(QStringLiteral("Close"));
    close->setStyleSheet("color: #c9d6e3; font-size: 13pt; font-weight: 700; padding: 0 4px;");
    new ClickFilter(close, [this] { m_main.endProgram(); });

    m_user = new QLineEdit(frame);
    m_user->setObjectName("Text2");
    m_password = new QLineEdit(frame);
    m_password->setObjectName("Text3");
    m_password->setEchoMode(QLineEdit::Password);
    m_login = new QPushButton(QStringLiteral("&Login"), frame);
    m_login->setObjectName("Command1");
    m_login->setCursor(Qt::PointingHandCursor);

    auto *admin = new QLabel(frame);
    admin->setObjectName("Image4");
    admin->setPixmap(glyphIcon(Glyph::Administrator).pixmap(30, 30));
    admin->setToolTip(QStringLiteral("Administrator"));
    new ClickFilter(admin, [this] { openAdministrator(); });

    auto *version = new QLabel(versionLabel(), frame);
    version->setObjectName("Label10");
    version->setAlignment(Qt::AlignRight);
    version->setStyleSheet("color: #8499ad; font-size: 9pt;");

    auto *top = new QHBoxLayout;
    top->addWidget(heading);
    top->addStretch();
    top->addWidget(close, 0, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_login, 1);
    buttons->addSpacing(10);
    buttons->addWidget(admin);

    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(32, 24, 28, 16);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addWidget(fieldLabel(QStringLiteral("User Name:"), frame));
    layout->addWidget(m_user);
    layout->addSpacing(8);
    layout->addWidget(fieldLabel(QStringLiteral("Password:"), frame));
    layout->addWidget(m_password);
    layout->addSpacing(18);
    layout->addLayout(buttons);
    layout->addSpacing(14);
    layout->addWidget(version);
    // The frame has a fixed width, so this settles its height from the finished layout before it
    // is centred below.
    frame->adjustSize();

    setTabOrder(m_user, m_password);
    setTabOrder(m_password, m_login);
    screen::enterMovesOn(m_user);
    screen::selectWhenEntered(m_user);
    screen::enterPresses(m_password, m_login);
    screen::clickOnEnter(m_login);
    screen::centreFrame(frame, Qt::Horizontal | Qt::Vertical);
    connect(m_login, &QPushButton::clicked, this, &frmLogin::signIn);

    // Loading: the administrator password has a value, the computer key is known, the
    // last user's name is shown and the navigation waits for the sign-in.
    ensureAdminPassword(*m_state.db, m_state.config.defaultAdminPassword);
    // signIn claims the counter under this key, so it has to be set before the first attempt.
    m_state.CompN = counterKey(m_state.config);
    m_user->setText(proposedLogin(*m_state.db, m_lastUser->read()));
    // The counterpart is EnableMenu in signIn, which is reached only after a successful check and
    // with a counter held.
    m_main.DisableMenu();
    // The focus goes to the password because the name box has just been given a proposal; often
    // only the password is left to type.
    screen::focusWhenShown(this, m_password);
}

// Defined here and not inline, because destroying what m_ownStore holds needs the complete type,
// which this file includes.
frmLogin::~frmLogin() = default;

// The order is the stacking: background first, the band over it, then icon and text on the band.
// The icon is centred in the band, with 12 pixels above and below its 40 in a height of 64; the
// title starts at 72, which is 12 pixels past the icon's right edge at 60.
void frmLogin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    brand::paintBackground(painter, rect());
    // A white band across the top carries the product's name.
    const QRect band(0, 0, width(), 64);
    painter.fillRect(band, brand::Paper);
    glyphIcon(Glyph::Home).paint(&painter, QRect(20, 12, 40, 40));
    QFont title = font();
    title.setPointSize(20);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(brand::Deep);
    painter.drawText(band.adjusted(72, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("Celvano"));
    QFont tagline = font();
    tagline.setPointSize(10);
    painter.setFont(tagline);
    painter.setPen(QColor("#5a6b7c"));
    painter.drawText(band.adjusted(0, 0, -24, 0), Qt::AlignVCenter | Qt::AlignRight,
                     QStringLiteral("Mobile handsets and accessories: stock, sales and accounts"));
}

// The steps depend on their order. A wrong password or a refused counter returns early, before the
// user's login, rights and number are stored, and the screen stays open for another try.
void frmLogin::signIn()
{
    runReportingErrors(this, [this] {
        Database &db = *m_state.db;
        const std::optional<SignedInUser> user =
            checkSignIn(db, m_user->text(), m_password->text());
        // The login and hash of an earlier sign-in are removed from the state, so a failed attempt
        // does not leave them standing as the current user.
        if (!user) {
            m_state.CurrentLogin.clear();
            m_state.CurrentPasswordHash.clear();
            showError(this, QStringLiteral("User Name or Password is incorrect. Can not login."),
                      QStringLiteral("Login"));
            m_password->setFocus();
            m_password->selectAll();
            return;
        }
        // Two programs under one key would clear each other's scratch lines: only one
        // signs in under it at a time.
        if (!m_state.counterHold) {
            // Skipped when the state already has a hold, so signing in again within the same run
            // keeps the claim it has. A claim without a hold carries the text to show in its
            // refusal.
            CounterClaim claim = claimCounter(db, m_state.CompN);
            if (!claim.hold) {
                showError(this, claim.refusal, QStringLiteral("Login"));
                m_password->setFocus();
                return;
            }
            // The hold outlives this screen: the main window answers its loss.
            ScreenHost *host = &m_main;
            // A QPointer turns null when the window is destroyed, so the handler does not use a
            // dangling parent if the loss is reported much later.
            QPointer<QWidget> top = window();
            // The hold is both sender and context, and the handler captures host and top instead
            // of this. The connection therefore lasts as long as the hold and still works after
            // the login screen has been deleted.
            connect(claim.hold.get(), &CounterHold::lost, claim.hold.get(),
                    [host, top](const QString &message) {
                        showError(top, message, QStringLiteral("Celvano"));
                        host->endProgram();
                    });
            // Moving hands over the ownership while the CounterHold object stays the same, so the
            // connection made just before remains in force.
            m_state.counterHold = std::move(claim.hold);
        }
        m_state.CurrentLogin = user->login;
        m_state.CurrentPasswordHash = user->passwordHash;
        // Rights and user number are in the state before the menu is enabled and frmMain is
        // opened, so that what opens next finds the new user's values and not those of the one
        // before.
        UserRights(db, user->id, m_state.SectionRights);
        m_state.CurrentUserId = user->id;

        m_main.EnableMenu();
        // Stores the name as typed, without outer blanks. The constructor reads it back next time
        // and passes it through proposedLogin.
        m_lastUser->write(m_user->text().trimmed());
        m_main.openScreen(QStringLiteral("frmMain"));
        close();
    });
}

// Needs no sign-in here, as frmAdmin asks for its own password. If the host says the screen is not
// available, the click has no effect.
void frmLogin::openAdministrator()
{
    if (m_main.isAvailable(AdministratorScreen))
        m_main.openScreen(AdministratorScreen);
}

} // namespace celvano
