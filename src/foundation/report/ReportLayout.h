#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>
#include <vector>

namespace celvano {

// A layout that cannot be read, a name that a layout does not have, or a query that
// does not fit the layout. `text()` is meant for the user.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text)
    {
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};

enum class ControlKind {
    Label,
    TextBox,
    Function,
    Rectangle,
    RoundedRectangle,
    Circle,
    Line,
    Picture,
    Barcode
};
enum class FunctionKind { None, Count, Sum, PrintDate };
// What a figure field must hold whole: an amount (up to -1,000,000,000,000.00), a total
// (100 times that) or a count (9,999,999). Such a field takes a smaller type when the
// figure is wider than its box, down to ReadablePointSize.
enum class FigureKind { None, Amount, Total, Count };
constexpr double ReadablePointSize = 6.0;
// What a function counts or sums: the rows of its group band or of the whole report.
enum class FunctionScope { Section, Report };

// One control of a section. Positions are twips within the section.
struct ReportControl
{
    ControlKind kind = ControlKind::Label;
    QString name;
    QRect rect;            // left, top, width, height; a line runs from topLeft by (width, height)
    QVariant value;        // a label's caption, or the value given at run time
    QString field;         // outside the detail: the column a box shows or a function sums
    int fieldPosition = 0; // the same as a 1-based column number, when the layout gives one
    QString format;
    Qt::Alignment align = Qt::AlignLeft;
    QFont font;
    bool wordWrap = false;
    bool fit = false; // a smaller type where the text is wider than its box
    FigureKind figure = FigureKind::None;
    bool rightToLeft = false;
    bool visible = true;
    FunctionKind function = FunctionKind::None;
    FunctionScope scope = FunctionScope::Section;
    double lineWidth = 15; // twips
    QColor color = Qt::black;
    QColor fill;      // invalid: not filled
    int radius = 144; // rounded rectangle corners, twips
    QImage picture;
    bool stretch = false; // picture fills its box instead of keeping its proportions

    int column = -1; // the bound column, set when data is given

    bool isBound() const { return kind == ControlKind::TextBox || kind == ControlKind::Barcode; }
};

struct ReportSection
{
    QString name;
    int height = 0;
    bool visible = true;
    std::vector<ReportControl> controls;

    bool prints() const { return visible && height > 0; }
};

// A group level: rows with equal key values share one header and one footer.
struct ReportGroup
{
    QString name;
    QStringList keys;
    std::vector<int> keyColumns; // set when data is given
    ReportSection header, footer;
};

struct PageSetup
{
    bool thermal = false; // 80 mm wide, one page as long as the content
    bool landscape = false;
    int width = 0; // the layout's printable width, twips
    // Least margins, twips; the layout is centred between the left and right ones.
    int marginLeft = 720, marginTop = 720, marginRight = 720, marginBottom = 720;
};

} // namespace celvano
