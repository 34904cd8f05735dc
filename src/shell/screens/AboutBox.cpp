/*
 * Builds the About dialog without showing it: a logo beside a rich-text label, a Close button
 * below them, then a fixed size and a position worked out from the primary screen. The caller
 * shows the returned window, which deletes itself when it is closed.
 */
#include "shell/screens/AboutBox.h"

#include "foundation/SystemInfo.h"
#include "foundation/screens/Icons.h"
#include "shell/DesktopPrograms.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace celvano {

QWidget *makeAboutBox(QWidget *parent, const QString &counterKey)
{
    auto *box = new QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box->setObjectName("frmAbout");
    box->setWindowTitle(QStringLiteral("About"));
    box->setAttribute(Qt::WA_DeleteOnClose);

    auto *logo = new QLabel(box);
    logo->setPixmap(glyphIcon(Glyph::Home).pixmap(64, 64));
    logo->setAlignment(Qt::AlignTop);

    auto *text = new QLabel(box);
    text->setObjectName("lblDetails");
    text->setTextFormat(Qt::RichText);
    text->setTextInteractionFlags(Qt::TextBrowserInteraction);
    text->setOpenExternalLinks(true);
    // All five markers are filled in a single pass, so a "%1" inside the counter key is not taken
    // for a marker. The key is escaped because the label renders its text as HTML.
    text->setText(QStringLiteral("<p style='font-size:16pt; font-weight:600; margin:0'>Celvano</p>"
                                 "<p style='color:#555; margin-top:2px'>%1</p>"
                                 "<p>Shop management for mobile handsets and accessories.</p>"
                                 "<p>Web: <a href='%2'>%3</a><br>E-mail: %4</p>"
                                 "<p>This counter's key: %5</p>")
                      .arg(versionLabel(), links::WebSite, links::WebSiteLabel, links::Email,
                           counterKey.toHtmlEscaped()));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, box);
    QObject::connect(buttons, &QDialogButtonBox::rejected, box, &QDialog::close);

    auto *row = new QHBoxLayout;
    row->setSpacing(18);
    row->addWidget(logo);
    row->addWidget(text, 1);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(22, 20, 22, 14);
    layout->addLayout(row);
    layout->addWidget(buttons);

    // expandedTo raises the width to at least 400; the 0 leaves the height at the hint's own.
    box->setFixedSize(box->sizeHint().expandedTo(QSize(400, 0)));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The screen's x and y are added because a primary screen need not start at 0,0. With a
        // 1920 wide screen at x 0 and a 400 wide box, x becomes 760.
        box->move(area.x() + (area.width() - box->width()) / 2,
                  area.y() + (area.height() - box->height()) / 2);
    }
    return box;
}

} // namespace celvano
