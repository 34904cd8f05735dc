#pragma once

#include "foundation/AppState.h"
#include "foundation/DocumentViews.h"
#include "foundation/Settings.h"

#include <QWidget>

#include <array>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace celvano {

class PopupList;
class ReportPreview;
class ScreenHost;

// A saved document's view: one document at a time, stepped through by number (or
// found by a device's IMEI), reprinted, or handed to its entry screen for correction.
// The purchases, invoices and both kinds of return are this one view, each given
// what it reads (ViewedDocument) and how it looks.
class DocumentView : public QWidget
{
    Q_OBJECT
public:
    struct Look
    {
        const char *objectName;    // frmStockInVw
        QString windowTitle;       // "Stock in View"
        QString title;             // "STOCK IN VIEW"
        QString partyCaption;      // "Supplier:"
        QString numberCaption;     // "P.No:"
        std::array<int, 9> widths; // of the grid's columns, in twips
        QList<int> centred;        // grid columns (from 1) shown centred
        QList<int> right;          // and right-aligned
        QString showCaption;       // "Show Purchase"
        QString editCaption;       // "Edit Invoice"
        QString entryScreen;       // frmStockIn
        const char *editRoutine;   // EditCard, a Q_INVOKABLE of the entry screen
        Section rights;            // whose Edit and Reports rights the buttons follow
        Heading heading;           // the print's heading flag
    };

    DocumentView(AppState &state, ScreenHost &main, const ViewedDocument &doc, Look look);

    // Empties the view (the party name stays), reads the heading flag and the largest
    // number again and applies the rights. Showing a document does the same.
    void ClearView();
    // Shows document `number`; a number without a document leaves the view empty.
    void ShowDocument(int number);

    int currentNumber() const { return m_current; }
    int lastNumber() const { return m_last; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildScreen();
    void buildImeiSearch(QWidget *frame, QGridLayout *header);
    void clearBoxes();
    void fillLines(int number);
    void applyRights();
    void step(int by);
    void numberEntered();
    void showNumber(int number);
    void searchImei();
    void editDocument();
    void print();

    AppState &m_state;
    ScreenHost &m_main;
    Database &m_db;
    const ViewedDocument &m_doc;
    Look m_look;

    QLineEdit *m_code, *m_name, *m_address, *m_cnic, *m_contact, *m_numberBox;
    QLineEdit *m_imei = nullptr;
    QLabel *m_number, *m_date, *m_time, *m_total;
    QToolButton *m_previous, *m_next;
    QTableView *m_grid;
    PopupList *m_found = nullptr;
    QPushButton *m_show, *m_edit, *m_print, *m_close;

    int m_current = 0;
    int m_last = 0;
    bool m_printHeading = true;
};

class GridModel;

// Document `number` read into the view's grid model with its header, total and the
// largest number: two indexed statements however long the history.
struct ViewedLoad
{
    std::optional<ViewedHeader> header; // nothing for a number without lines
    double total = 0;
    int last = 0; // 0 when no document is saved
};
ViewedLoad loadViewedLines(Database &db, const ViewedDocument &doc, int number, GridModel &lines);

// Opens a print in the preview beside the screens; a failing report is shown as a
// message. Returns the preview, or nullptr.
ReportPreview *showDocumentPrint(QWidget *owner, AppState &state, const ReportRequest &request);

} // namespace celvano
