#pragma once

#include "shell/Options.h"

#include <QWidget>

class QCheckBox;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace celvano {

// The Options screen: invoice print size, end note, previous balance, the heading of
// each area's reports and the IMEI boxes. Each change is written at once; without the
// Save right of the master tables the heading boxes cannot change.
class frmOptions : public QWidget
{
    Q_OBJECT
public:
    explicit frmOptions(AppState &state);

    Q_INVOKABLE void selectTab(int tab);

private:
    QWidget *buildPrintTab();
    QWidget *buildHeadingsTab();
    QWidget *buildExtraTab();
    void load();
    void connectChanges();
    void saveNote();
    // Where work starts on a tab.
    QWidget *firstOf(int tab) const;
    // Runs a change; a failing write shows the data layer's text.
    void change(const std::function<void()> &write);

    AppState &m_state;
    OptionsStore m_options;
    QTabWidget *m_tabs = nullptr;
    QRadioButton *m_fullPage = nullptr;     // Option1
    QRadioButton *m_thermal = nullptr;      // Option2
    QCheckBox *m_endNote = nullptr;         // Check7
    QPlainTextEdit *m_note = nullptr;       // Text2
    QCheckBox *m_previousBalance = nullptr; // Check8
    QCheckBox *m_headings[6] = {};          // Check1 to Check6
    QSpinBox *m_maxImei = nullptr;          // Text1 with its arrows
    QCheckBox *m_askCheckDigit = nullptr;
};

} // namespace celvano
