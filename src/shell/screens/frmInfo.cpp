/*
 * Edits the business details and the logo. The constructor builds the form, wires its buttons and
 * calls load, which fills the boxes, restores the logo file and sets the buttons from the user's
 * rights. Saving and choosing a logo go through functions that return a refusal to show instead of
 * throwing it, while thrown errors are left to runReportingErrors. The picture on screen is read
 * from the logo file each time, not kept from what was picked.
 */
#include "shell/screens/frmInfo.h"

#include "auth/Rights.h"
#include "foundation/AppState.h"
#include "foundation/Logo.h"
#include "foundation/Settings.h"
#include "foundation/report/ReportHeading.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/FirstFocus.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ScreenConventions.h"
#include "shell/Options.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace celvano {

frmInfo::frmInfo(AppState &state) : m_state(state)
{
    setObjectName("frmInfo");
    setWindowTitle(QStringLiteral("BUSINESS INFORMATION"));
    setWindowIcon(glyphIcon(Glyph::Settings));

    auto *frame = new QFrame(this);
    frame->setObjectName("Frame1");
    auto *title = new QLabel(QStringLiteral("BUSINESS INFORMATION"), frame);
    title->setStyleSheet("font-size: 16pt; font-weight: 700; color: #0f3d63;");
    title->setAlignment(Qt::AlignCenter);

    m_name = new QLineEdit(frame);
    m_name->setObjectName("Text1");
    m_address = new QLineEdit(frame);
    m_address->setObjectName("Text2");
    m_phone = new QLineEdit(frame);
    m_phone->setObjectName("Text3");
    for (QLineEdit *box : {m_name, m_address, m_phone})
        box->setMinimumWidth(420);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Business Name:"), m_name);
    form->addRow(QStringLiteral("Business Address:"), m_address);
    form->addRow(QStringLiteral("Contact Numbers:"), m_phone);

    auto *logoBox = new QGroupBox(QStringLiteral("Business Mono"), frame);
    m_logo = new QLabel(logoBox);
    m_logo->setObjectName("ImgMono");
    m_logo->setFixedSize(200, 130);
    m_logo->setScaledContents(true); // stretched to its frame
    m_logo->setFrameShape(QFrame::StyledPanel);
    m_browse = entry::button(logoBox, QStringLiteral("Browse.."), "Command1");
    auto *logoLayout = new QHBoxLayout(logoBox);
    logoLayout->addWidget(m_logo);
    logoLayout->addWidget(m_browse, 0, Qt::AlignBottom);
    logoLayout->addStretch();

    m_save = entry::button(frame, QStringLiteral("Save"), "cmdSave");
    m_save->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    auto *clear = entry::button(frame, QStringLiteral("Clear"), "cmdClear");
    auto *close = entry::button(frame, QStringLiteral("Close"), "cmdClose");
    close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {m_save, clear, close})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addWidget(logoBox);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &frmInfo::save);
    // Empties the three boxes only: the stored details stay until Save is pressed, and the logo is
    // not touched.
    connect(clear, &QPushButton::clicked, this, [this] {
        for (QLineEdit *box : {m_name, m_address, m_phone})
            box->clear();
        m_name->setFocus();
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_browse, &QPushButton::clicked, this, &frmInfo::browse);

    screen::enterPresses(m_phone, m_save);
    screen::applyConventions(this);
    // Comes after the widgets exist, since it writes into the boxes, the logo label and both
    // buttons.
    load();
    // Fits the frame to its contents before it is centred, so that the centring works with the
    // final size.
    frame->adjustSize();
    screen::centreFrame(frame);
    screen::focusWhenShown(this, [this] { return m_name; });
}

void frmInfo::load()
{
    // When a step throws, the steps after it are skipped, but the logo and the button states below
    // are still set.
    runReportingErrors(this, [this] {
        const BusinessDetails details = readBusinessDetails(*m_state.db);
        m_name->setText(details.name);
        m_address->setText(details.address);
        m_phone->setText(details.phone);
        SettingsStore(*m_state.db).defaultHeadingFlags();
        // A counter that has the logo only in the database gets its file here too.
        restoreLogoFile(*m_state.db, defaultLogoFile());
    });
    showLogo();
    // Without the right the details can be read but neither Save nor Browse can be pressed.
    const bool maySave = hasRight(m_state.SectionRights, MasterTables, Right::Save);
    m_save->setEnabled(maySave);
    m_browse->setEnabled(maySave);
}

void frmInfo::save()
{
    runReportingErrors(this, [this] {
        // An empty result means the details were saved. Otherwise the refusal carries the message
        // and the object name of the box to correct: "Text1", for instance, leads back to the name
        // box. A name that matches no box leaves the focus where it is.
        const Check refusal = saveBusinessDetails(
            *m_state.db, m_state, {m_name->text(), m_address->text(), m_phone->text()});
        if (refusal) {
            showRefusal(this, *refusal);
            if (auto *box = findChild<QLineEdit *>(refusal->focus))
                box->setFocus();
            return;
        }
        showInformation(this, QStringLiteral("Record Saved"), QStringLiteral("Saved"));
        m_name->setFocus();
    });
}

void frmInfo::browse()
{
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Business Mono"),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QStringLiteral("Graphics Files (*.jpg)"));
    // Cancelling the file dialog gives an empty name, and the present logo stays.
    if (!file.isEmpty())
        chooseLogo(file);
}

void frmInfo::chooseLogo(const QString &file)
{
    runReportingErrors(this, [&] {
        // The namespace is spelled out because the plain name would find this member, which takes
        // only the file.
        if (const Check refusal = celvano::chooseLogo(*m_state.db, file, defaultLogoFile()))
            showRefusal(this, *refusal);
    });
    // Runs after a refusal or an error too, so the label shows what the logo file holds now.
    showLogo();
}

void frmInfo::showLogo()
{
    QImageReader reader(defaultLogoFile());
    // The format is told from the file's bytes, so a picture under the wrong extension still
    // loads.
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    // A missing or unreadable file gives a null image, which empties the label instead of leaving
    // the old picture.
    m_logo->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

} // namespace celvano
