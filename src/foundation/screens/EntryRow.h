#pragma once

#include <QWidget>

#include <array>
#include <initializer_list>
#include <vector>

class QGridLayout;
class QLineEdit;

namespace celvano {

// The entry row of a document screen: captions over the boxes of the line being
// entered, the line's S.No. (Text10) first, the IMEI boxes IME1 to IME4 (Text11 to
// Text14) on a second row, and the yellow look of the boxes while a stored line is
// being changed.
class EntryRow : public QWidget
{
    Q_OBJECT
public:
    explicit EntryRow(QWidget *parent);

    QLineEdit *sno() const { return m_sno; }

    // The next column of the row: `caption` over `widget`.
    void add(const QString &caption, QWidget *widget);
    // A box as the next column; a read-only one for a value the row works out.
    QLineEdit *addBox(const QString &caption, const char *objectName, int width = 0,
                      bool readOnly = false);
    // A widget on the second row, at `row` 2 (captions) or 3 (boxes).
    void place(QWidget *widget, int row, int column);
    // The IMEI boxes under their captions from `column` on, two columns each.
    std::array<QLineEdit *, 4> addImeiBoxes(int column, int width = 0);

    // The boxes that turn yellow while a stored line is changed.
    void setEditedBoxes(std::initializer_list<QWidget *> boxes);
    void paintEditing(bool editing);
    bool editing() const { return m_editing; }

private:
    QGridLayout *m_grid;
    int m_columns = 0;
    QWidget *m_lastCaption = nullptr;
    int m_captionColumn = 0;
    QLineEdit *m_sno;
    std::vector<QWidget *> m_edited;
    bool m_editing = false;
};

} // namespace celvano
