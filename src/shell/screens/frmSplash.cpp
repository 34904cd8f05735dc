/*
 * Lays out a frameless start-up window of fixed size, with title, subtitle and version text over a
 * painted background, and centres it by the primary screen's size.
 */
#include "shell/screens/frmSplash.h"

#include "foundation/SystemInfo.h"
#include "foundation/screens/Brand.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace celvano {

frmSplash::frmSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("frmSplash");
    setFixedSize(600, 340);

    auto *title = new QLabel(QStringLiteral("Celvano"), this);
    title->setObjectName("lblTitle");
    QFont titleFont = font();
    titleFont.setPointSize(44);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet("color: white;");

    auto *subtitle = new QLabel(
        QStringLiteral("Mobile handsets and accessories: stock, sales and accounts"), this);
    subtitle->setStyleSheet("color: #dbe7f3;");
    QFont subFont = font();
    subFont.setPointSize(12);
    subtitle->setFont(subFont);

    m_version = new QLabel(versionLabel(), this);
    m_version->setObjectName("lblVersion");
    m_version->setStyleSheet("color: #dbe7f3;");
    m_version->setAlignment(Qt::AlignRight | Qt::AlignBottom);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 24, 18);
    // The spare height is shared 2 to 3 between this stretch and the one below the subtitle, which
    // puts the title a little above the middle.
    layout->addStretch(2);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addStretch(3);
    layout->addWidget(m_version);

    // There may be no screen to ask. On a 1920 by 1080 screen the window goes to (660, 370);
    // width() and height() are already final because of setFixedSize().
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    brand::paintBackground(painter, rect());
    painter.setPen(QPen(QColor(255, 255, 255, 60), 2));
    // The inset keeps the 2-pixel pen within the window: 600 by 340 becomes 597 by 337, starting
    // at (1, 1).
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

} // namespace celvano
