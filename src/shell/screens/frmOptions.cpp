/*
 * Builds the three tabs of options and ties their boxes to the options store. The constructor
 * makes the widgets, then load() fills them, and only then does connectChanges() attach the
 * writers, so filling the boxes writes nothing back. From then on a toggled box or a changed
 * number passes through change() and is stored at once, while the text of the end note waits for
 * its own Save button.
 */
#include "shell/screens/frmOptions.h"

#include "auth/Rights.h"
#include "foundation/AppState.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/FirstFocus.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ScreenConventions.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace celvano {

namespace {

QCheckBox *checkBox(const QString &caption, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// The order is shared: entry i captions m_headings[i], which is filled from options.headings[i]
// and written as Heading(i + 1). Moving a caption here alone would make its box switch the heading
// of another area.
const char *const HeadingCaptions[6] = {"Master  Reports",         "Stock Purchase/Return",
                                        "Stock Sale /Sale Return", "Supplier Accounts",
                                        "Customer Accounts",       "Other Reports"};

} // namespace

// state.db is dereferenced here, so it must be set before the screen is made. m_state is a
// reference, so the state must also outlive the screen.
frmOptions::frmOptions(AppState &state) : m_state(state), m_options(*state.db, state)
{
    setObjectName("frmOptions");
    setWindowTitle(QStringLiteral("Options"));
    setWindowIcon(glyphIcon(Glyph::Settings));

    auto *frame = new QFrame(this);
    frame->setObjectName("Frame1");
    frame->setStyleSheet("QGroupBox { font-weight: 600; color: #0f3d63; }");
    m_tabs = new QTabWidget(frame);
    m_tabs->setObjectName("SSTab1");
    // The order of these calls gives the tab numbers 0, 1 and 2, which selectTab() and firstOf()
    // rely on.
    m_tabs->addTab(buildPrintTab(), QStringLiteral("Print"));
    m_tabs->addTab(buildHeadingsTab(), QStringLiteral("Report Headings"));
    m_tabs->addTab(buildExtraTab(), QStringLiteral("Extra"));
    auto *close = entry::button(frame, QStringLiteral("Close"), "cmdClose");
    close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(close);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(m_tabs);
    layout->addLayout(closeRow);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    load();
    connectChanges();
    screen::applyConventions(this);
    frame->setMinimumWidth(640);
    frame->adjustSize();
    screen::centreFrame(frame);
    m_tabs->setCurrentIndex(0);
    // The lambda asks for the current tab when it is called, not now, so a tab chosen in between
    // gets the focus on its own first box.
    screen::focusWhenShown(this, [this] { return firstOf(m_tabs->currentIndex()); });
}

QWidget *frmOptions::buildPrintTab()
{
    // Made without a parent: addTab() in the constructor takes ownership of the page.
    auto *tab = new QWidget;
    auto *size = new QGroupBox(QStringLiteral("Invoice print size (Related to Printer)"), tab);
    // The two radio buttons share the group box as parent, so Qt keeps them exclusive: checking
    // one unchecks the other.
    m_fullPage = new QRadioButton(QStringLiteral("Full Size Page Printer (A4/Legal/Letter)"), size);
    m_fullPage->setObjectName("Option1");
    m_thermal = new QRadioButton(QStringLiteral("Thermal Printer"), size);
    m_thermal->setObjectName("Option2");
    auto *sizeLayout = new QVBoxLayout(size);
    sizeLayout->addWidget(m_fullPage);
    sizeLayout->addWidget(m_thermal);

    auto *note = new QGroupBox(QStringLiteral("Invoice End Note"), tab);
    m_endNote = checkBox(QStringLiteral("Print End note "), "Check7", note);
    m_note = new QPlainTextEdit(note);
    m_note->setObjectName("Text2");
    m_note->setLayoutDirection(Qt::RightToLeft);
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of putting a tab character into the note.
    m_note->setTabChangesFocus(true);
    QFont urdu(QStringLiteral("Awami Nastaliq"));
    urdu.setPointSize(13);
    m_note->setFont(urdu);
    m_note->setFixedHeight(110);
    auto *save = entry::button(note, QStringLiteral("Save"), "CMD1");
    auto *noteLayout = new QVBoxLayout(note);
    noteLayout->addWidget(m_endNote);
    noteLayout->addWidget(m_note);
    noteLayout->addWidget(save, 0, Qt::AlignRight);
    connect(save, &QPushButton::clicked, this, &frmOptions::saveNote);

    auto *other = new QGroupBox(QStringLiteral("Other Options"), tab);
    m_previousBalance = checkBox(
        QStringLiteral("Print Customer Previous Balance at the end of Invoice"), "Check8", other);
    auto *otherLayout = new QVBoxLayout(other);
    otherLayout->addWidget(m_previousBalance);

    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(size);
    layout->addWidget(note);
    layout->addWidget(other);
    layout->addStretch();
    return tab;
}

QWidget *frmOptions::buildHeadingsTab()
{
    auto *tab = new QWidget;
    auto *box = new QGroupBox(QStringLiteral("Print Report Heading on"), tab);
    auto *boxLayout = new QVBoxLayout(box);
    for (int i = 0; i < 6; ++i) {
        // The object names count from 1 while the array counts from 0: i = 0 makes "Check1" and i
        // = 5 makes "Check6".
        const QByteArray name = "Check" + QByteArray::number(i + 1);
        m_headings[i] = checkBox(QString::fromLatin1(HeadingCaptions[i]), name.constData(), box);
        boxLayout->addWidget(m_headings[i]);
    }
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(box);
    layout->addStretch();
    return tab;
}

QWidget *frmOptions::buildExtraTab()
{
    auto *tab = new QWidget;
    auto *label = new QLabel(QStringLiteral("Maximum IMEI to be used:"), tab);
    m_maxImei = new QSpinBox(tab);
    m_maxImei->setObjectName("Text1");
    m_maxImei->setRange(1, 4);
    m_maxImei->setMinimumWidth(70);
    label->setBuddy(m_maxImei);
    m_askCheckDigit = checkBox(QStringLiteral("Ask when an IMEI check digit does not match"),
                               "chkImeiCheckDigit", tab);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_maxImei);
    row->addStretch();
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(row);
    layout->addWidget(m_askCheckDigit);
    layout->addStretch();
    return tab;
}

void frmOptions::load()
{
    // The options are read into a local before the first box is touched, so a read that throws
    // leaves all the boxes as they were built.
    runReportingErrors(this, [this] {
        const PrintOptions options = m_options.load();
        (options.thermal ? m_thermal : m_fullPage)->setChecked(true);
        m_endNote->setChecked(options.endNote);
        m_note->setPlainText(options.note);
        m_previousBalance->setChecked(options.previousBalance);
        for (int i = 0; i < 6; ++i)
            m_headings[i]->setChecked(options.headings[i]);
        // The spin box holds its value within 1 to 4, so a stored 6 would show as 4. Nothing is
        // connected yet, so that adjustment is not written back.
        m_maxImei->setValue(options.maxImei);
        m_askCheckDigit->setChecked(options.askImeiCheckDigit);
    });
    // Stands outside the guarded read because it depends only on the user's rights. A disabled
    // heading box still shows its stored state.
    const bool mayChangeHeadings = hasRight(m_state.SectionRights, MasterTables, Right::Save);
    for (QCheckBox *box : m_headings)
        box->setEnabled(mayChangeHeadings);
}

// Must run after load(): setChecked() and setValue() emit the same signals as the user's own
// changes, so connecting earlier would write options back while they are being read.
void frmOptions::connectChanges()
{
    // One connection serves both radio buttons. Choosing the full page unchecks m_thermal, which
    // fires toggled(false) and stores setThermal(false); connecting m_fullPage as well would write
    // each choice twice.
    connect(m_thermal, &QRadioButton::toggled, this,
            [this](bool on) { change([&] { m_options.setThermal(on); }); });
    connect(m_endNote, &QCheckBox::toggled, this,
            [this](bool on) { change([&] { m_options.setEndNote(on); }); });
    connect(m_previousBalance, &QCheckBox::toggled, this,
            [this](bool on) { change([&] { m_options.setPreviousBalance(on); }); });
    // i is captured by value because the loop is over by the time a box is toggled. The store
    // numbers headings from 1, so m_headings[0] writes Heading(1) and m_headings[5] writes
    // Heading(6).
    for (int i = 0; i < 6; ++i)
        connect(m_headings[i], &QCheckBox::toggled, this,
                [this, i](bool on) { change([&] { m_options.setHeading(Heading(i + 1), on); }); });
    connect(m_maxImei, &QSpinBox::valueChanged, this,
            [this](int boxes) { change([&] { m_options.setMaxImei(boxes); }); });
    connect(m_askCheckDigit, &QCheckBox::toggled, this,
            [this](bool on) { change([&] { m_options.setAskImeiCheckDigit(on); }); });
}

// The callers' inner lambdas capture their values by reference, so write has to run before this
// returns and must not be kept for later.
void frmOptions::change(const std::function<void()> &write)
{
    runReportingErrors(this, write);
}

void frmOptions::saveNote()
{
    // A Check that holds a value is a refusal: its message is shown, the typed text stays in the
    // box and the focus returns there for correction. The "Print End note" tick is not part of
    // this save; its own toggle stores it.
    runReportingErrors(this, [this] {
        if (const Check refusal = m_options.saveNote(m_note->toPlainText())) {
            showRefusal(this, *refusal);
            m_note->setFocus();
        }
    });
}

void frmOptions::selectTab(int tab)
{
    // QTabWidget ignores an index it does not have. Reading currentIndex() back therefore focuses
    // the tab really on show: selectTab(7) stays on the present tab and goes to its first control.
    m_tabs->setCurrentIndex(tab);
    if (QWidget *first = firstOf(m_tabs->currentIndex()))
        first->setFocus();
}

QWidget *frmOptions::firstOf(int tab) const
{
    // The print tab starts on whichever radio button is checked, so arriving there by keyboard
    // does not alter the choice. The range test covers the -1 that a tab widget gives when it has
    // no current page.
    QWidget *first[] = {m_fullPage->isChecked() ? m_fullPage : m_thermal, m_headings[0], m_maxImei};
    return tab >= 0 && tab < 3 ? first[tab] : nullptr;
}

} // namespace celvano
