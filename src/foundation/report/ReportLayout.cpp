/*
 * Reads a report layout from JSON into a ReportLayout and walks its sections. parseLayout makes a
 * LayoutReader for one text; read takes the page and the default font first, then the five fixed
 * sections and the groups, and each section reads its own controls. The first error ends the
 * reading with a ReportError that names the layout and the place, so a caller gets a whole layout
 * or none. Binding columns to data is not done here: the layout carries only field names,
 * positions and group keys.
 */
#include "foundation/report/Report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

namespace celvano {

namespace {

// Reads one layout file. Every key is checked, so that a misspelt property is an
// error rather than a control that silently looks wrong.
class LayoutReader
{
public:
    explicit LayoutReader(QString origin) : m_origin(std::move(origin)) {}

    ReportLayout read(const QByteArray &json)
    {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            const int line = int(json.left(parseError.offset).count('\n')) + 1;
            fail(QStringLiteral("line %1: %2").arg(line).arg(parseError.errorString()));
        }
        if (!doc.isObject())
            fail(QStringLiteral("the layout is not a JSON object"));
        const QJsonObject root = doc.object();
        checkKeys(root, {"report", "caption", "page", "font", "sections", "groups"},
                  QStringLiteral("the layout"));

        ReportLayout layout;
        layout.name = root.value("report").toString();
        if (layout.name.isEmpty())
            fail(QStringLiteral("the layout has no \"report\" name"));
        // A caption that is absent or not a string falls back to the report's name, which is known
        // to be non-empty by now.
        layout.caption = root.value("caption").toString(layout.name);
        // A missing "page" or "font" reads as an empty object, which passes the key check and
        // leaves the defaults in place.
        layout.page = readPage(root.value("page").toObject());
        // Must come before the sections, because readControl starts every control's font from this
        // one.
        m_defaultFont =
            readFont(root.value("font").toObject(), QFont(QStringLiteral("DejaVu Sans"), 9));

        const QJsonObject sections = root.value("sections").toObject();
        checkKeys(sections, {"Section1", "Section2", "Section3", "Section4", "Section5"},
                  QStringLiteral("\"sections\""));
        for (ReportSection *section : {&layout.reportHeader, &layout.pageHeader, &layout.detail,
                                       &layout.pageFooter, &layout.reportFooter}) {
            // The section's own name is the key looked up. Only the detail passes true, which
            // turns on the rule against "field" in its boxes. A section that is absent from the
            // file keeps what it was constructed with.
            if (sections.contains(section->name))
                readSection(sections.value(section->name), *section, section == &layout.detail);
        }
        for (const QJsonValue &value : root.value("groups").toArray())
            layout.groups.push_back(readGroup(value.toObject()));
        // A width that is missing, a string or a fraction reads as 0, so this one test catches
        // those as well as negative widths.
        if (layout.page.width <= 0)
            fail(QStringLiteral("\"page\" needs a \"width\" in twips"));
        return layout;
    }

private:
    // It never returns, so code after a failed check may rely on what was checked, such as an
    // iterator that is not end().
    [[noreturn]] void fail(const QString &text) const
    {
        throw ReportError(
            QStringLiteral("The report layout %1 cannot be read: %2.").arg(m_origin, text));
    }

    // Only the names of properties are checked, not the types of their values: a value of the
    // wrong type mostly reads as the default given where it is used.
    void checkKeys(const QJsonObject &object, std::initializer_list<const char *> allowed,
                   const QString &where) const
    {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (const char *key : allowed)
                known = known || it.key() == QLatin1String(key);
            if (!known)
                fail(QStringLiteral("%1 has an unknown property \"%2\"").arg(where, it.key()));
        }
    }

    PageSetup readPage(const QJsonObject &object) const
    {
        checkKeys(object, {"kind", "orientation", "width", "margins"}, QStringLiteral("\"page\""));
        PageSetup page;
        const QString kind = object.value("kind").toString(QStringLiteral("full"));
        if (kind != QLatin1String("full") && kind != QLatin1String("thermal"))
            fail(QStringLiteral("\"page\" kind must be \"full\" or \"thermal\""));
        page.thermal = kind == QLatin1String("thermal");
        const QString orientation =
            object.value("orientation").toString(QStringLiteral("portrait"));
        if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
            fail(QStringLiteral("\"page\" orientation must be \"portrait\" or \"landscape\""));
        page.landscape = orientation == QLatin1String("landscape");
        page.width = object.value("width").toInt();
        // Thermal paper starts from narrower margins, 144 twips or a tenth of an inch against half
        // an inch for a full page. This stands before "margins" is read, so that margins given in
        // the file win.
        if (page.thermal)
            page.marginLeft = page.marginTop = page.marginRight = page.marginBottom = 144;
        if (object.contains("margins")) {
            const QJsonArray margins = object.value("margins").toArray();
            // Margins are given all together or not at all; there is no way to set one side alone.
            if (margins.size() != 4)
                fail(QStringLiteral("\"margins\" are [left, top, right, bottom] in twips"));
            page.marginLeft = margins.at(0).toInt();
            page.marginTop = margins.at(1).toInt();
            page.marginRight = margins.at(2).toInt();
            page.marginBottom = margins.at(3).toInt();
        }
        return page;
    }

    // The font comes in by value as the starting point, and only the properties present in the
    // object change it. An explicit "bold": false therefore undoes a bold default, while leaving
    // "bold" out keeps it.
    QFont readFont(const QJsonObject &object, QFont font) const
    {
        checkKeys(object, {"family", "size", "bold", "italic", "underline"},
                  QStringLiteral("a font"));
        if (object.contains("family"))
            font.setFamily(object.value("family").toString());
        if (object.contains("size"))
            font.setPointSizeF(object.value("size").toDouble());
        font.setBold(object.value("bold").toBool(font.bold()));
        font.setItalic(object.value("italic").toBool(font.italic()));
        font.setUnderline(object.value("underline").toBool(font.underline()));
        return font;
    }

    void readSection(const QJsonValue &value, ReportSection &section, bool detail) const
    {
        const QJsonObject object = value.toObject();
        const QString where = QStringLiteral("section %1").arg(section.name);
        checkKeys(object, {"height", "visible", "controls"}, where);
        // A missing height gives 0, and a section of height 0 does not print even when it is
        // visible.
        section.height = object.value("height").toInt();
        section.visible = object.value("visible").toBool(true);
        // Controls keep the order of the file. That order matters in the detail, where the boxes
        // take the query's columns in turn.
        for (const QJsonValue &control : object.value("controls").toArray())
            section.controls.push_back(readControl(control.toObject(), section.name, detail));
    }

    ReportGroup readGroup(const QJsonObject &object) const
    {
        checkKeys(object, {"name", "keys", "header", "footer"}, QStringLiteral("a group"));
        ReportGroup group;
        group.name = object.value("name").toString();
        if (group.name.isEmpty())
            fail(QStringLiteral("a group has no \"name\""));
        for (const QJsonValue &key : object.value("keys").toArray())
            group.keys << key.toString();
        // A key that is not a string reads as an empty one, so it is refused here together with
        // keys left empty.
        if (group.keys.isEmpty() || group.keys.contains(QString()))
            fail(QStringLiteral("group %1 needs \"keys\": the names of its columns")
                     .arg(group.name));
        // Named before reading, because readSection puts the section's name into its error
        // messages. For a group "Day" the names are "DayHeader" and "DayFooter". They are set even
        // when the file gives neither band, and such a band keeps height 0 and does not print.
        group.header.name = group.name + QStringLiteral("Header");
        group.footer.name = group.name + QStringLiteral("Footer");
        if (object.contains("header"))
            readSection(object.value("header"), group.header, false);
        if (object.contains("footer"))
            readSection(object.value("footer"), group.footer, false);
        return group;
    }

    // Reads one control in two steps: first the properties common to all kinds, then the rules for
    // "field" and "function", which depend on the kind and the section. sectionName serves only
    // the error messages, while detail decides whether a bound box may name its column.
    ReportControl readControl(const QJsonObject &object, const QString &sectionName,
                              bool detail) const
    {
        static const std::map<QString, ControlKind> kinds = {
            {"label", ControlKind::Label},
            {"textbox", ControlKind::TextBox},
            {"function", ControlKind::Function},
            {"rectangle", ControlKind::Rectangle},
            {"roundrect", ControlKind::RoundedRectangle},
            {"circle", ControlKind::Circle},
            {"line", ControlKind::Line},
            {"picture", ControlKind::Picture},
            {"barcode", ControlKind::Barcode}};
        static const std::map<QString, FunctionKind> functions = {
            {"count", FunctionKind::Count},
            {"sum", FunctionKind::Sum},
            {"date", FunctionKind::PrintDate}};

        ReportControl control;
        control.name = object.value("name").toString();
        const QString where =
            QStringLiteral("control %1 of %2")
                .arg(control.name.isEmpty() ? QStringLiteral("(unnamed)") : control.name,
                     sectionName);
        // One list serves all kinds, so a property meant for another kind, such as "radius" on a
        // label, passes this check.
        checkKeys(object, {"type", "name",  "rect", "text",   "field",   "format",   "align",
                           "font", "wrap",  "fit",  "rtl",    "visible", "function", "over",
                           "line", "color", "fill", "radius", "image",   "stretch",  "figure"},
                  where);
        const auto kind = kinds.find(object.value("type").toString());
        if (kind == kinds.end())
            fail(QStringLiteral("%1 has no known \"type\"").arg(where));
        control.kind = kind->second;
        const QJsonArray rect = object.value("rect").toArray();
        if (rect.size() != 4)
            fail(QStringLiteral("%1 needs \"rect\": [left, top, width, height] in twips")
                     .arg(where));
        // The numbers are twips, 1440 to the inch: [720, 0, 2880, 240] starts half an inch from
        // the section's left edge and is two inches wide.
        control.rect =
            QRect(rect.at(0).toInt(), rect.at(1).toInt(), rect.at(2).toInt(), rect.at(3).toInt());
        // Without "text" the value stays an invalid QVariant, which keeps "no text given" apart
        // from a text that is given but empty.
        if (object.contains("text"))
            control.value = object.value("text").toString();
        control.format = object.value("format").toString();
        control.font = readFont(object.value("font").toObject(), m_defaultFont);
        control.wordWrap = object.value("wrap").toBool();
        control.fit = object.value("fit").toBool();
        if (object.contains("figure")) {
            static const std::map<QString, FigureKind> figures = {{"amount", FigureKind::Amount},
                                                                  {"total", FigureKind::Total},
                                                                  {"count", FigureKind::Count}};
            // "figure" may be left out, but once present it must be one of the three names; the
            // kind then stays other than None.
            const auto figure = figures.find(object.value("figure").toString());
            if (figure == figures.end())
                fail(QStringLiteral("%1: \"figure\" is amount, total or count").arg(where));
            control.figure = figure->second;
        }
        control.rightToLeft = object.value("rtl").toBool();
        control.visible = object.value("visible").toBool(true);
        // Right-to-left text aligns right unless the file says otherwise, so "rtl" has to be read
        // before this line.
        const QString align =
            object.value("align").toString(control.rightToLeft ? "right" : "left");
        // "left" needs no assignment because it is the control's initial alignment; the last
        // branch only refuses unknown words.
        if (align == QLatin1String("center"))
            control.align = Qt::AlignHCenter;
        else if (align == QLatin1String("right"))
            control.align = Qt::AlignRight;
        else if (align != QLatin1String("left"))
            fail(QStringLiteral("%1: \"align\" is left, center or right").arg(where));
        // Left out, the line keeps the control's initial 15 twips, which is 0.75 point.
        control.lineWidth = object.value("line").toDouble(control.lineWidth);
        if (object.contains("color"))
            control.color = QColor(object.value("color").toString());
        if (object.contains("fill"))
            control.fill = QColor(object.value("fill").toString());
        // The line colour starts as black, so it can only be invalid through a bad "color". An
        // invalid fill is the normal sign for "not filled" and is an error only when the file gave
        // one.
        if (!control.color.isValid() || (object.contains("fill") && !control.fill.isValid()))
            fail(QStringLiteral("%1 has a colour that is not #rrggbb or a colour name").arg(where));
        control.radius = object.value("radius").toInt(control.radius);
        control.stretch = object.value("stretch").toBool();
        if (object.contains("image")) {
            // The picture is loaded while the layout is read, so an image that cannot be read
            // stops the report here and not when a page is drawn.
            control.picture = QImage(object.value("image").toString());
            if (control.picture.isNull())
                fail(QStringLiteral("%1: the image %2 cannot be read")
                         .arg(where, object.value("image").toString()));
        }

        // A JSON number is a 1-based column position and a string is a column name, so "field": 3
        // and "field": "3" mean different things. An absent field reads as an empty name.
        const QJsonValue field = object.value("field");
        if (field.isDouble())
            control.fieldPosition = field.toInt();
        else
            control.field = field.toString();
        // Positions start at 1, so 0 or a negative number counts as no field.
        const bool hasField = !control.field.isEmpty() || control.fieldPosition > 0;
        // The rule covers text boxes and barcodes only, the kinds for which isBound() holds; a sum
        // in the detail still names its field.
        if (detail && control.isBound() && hasField)
            fail(QStringLiteral("%1: the detail's boxes take the query's columns in their order, "
                                "without \"field\"")
                     .arg(where));

        if (control.kind == ControlKind::Function) {
            const auto function = functions.find(object.value("function").toString());
            if (function == functions.end())
                fail(QStringLiteral("%1: \"function\" is count, sum, date, page or pages")
                         .arg(where));
            control.function = function->second;
            // Only a sum needs a column; a count goes by rows and the date uses no data.
            if (control.function == FunctionKind::Sum && !hasField)
                fail(QStringLiteral("%1: a sum needs the \"field\" it adds up").arg(where));
            const QString over = object.value("over").toString(QStringLiteral("group"));
            if (over != QLatin1String("group") && over != QLatin1String("report"))
                fail(QStringLiteral("%1: \"over\" is group or report").arg(where));
            // Left out, "over" means the group, stored as FunctionScope::Section.
            control.scope =
                over == QLatin1String("report") ? FunctionScope::Report : FunctionScope::Section;
        }
        return control;
    }

    QString m_origin;
    QFont m_defaultFont;
};

} // namespace

// Each call gets a reader of its own, so no default font carries over from one layout to the next.
// The origin is used only to name the layout in errors.
ReportLayout parseLayout(const QByteArray &json, const QString &origin)
{
    return LayoutReader(origin).read(json);
}

// Visits the five fixed sections first and then each group's header and footer, in the order of
// the groups. This is not the order in which bands print. The visitor gets references into the
// layout and may change the sections.
void ReportLayout::forEachSection(const std::function<void(ReportSection &)> &visit)
{
    for (ReportSection *section : {&reportHeader, &pageHeader, &detail, &pageFooter, &reportFooter})
        visit(*section);
    for (ReportGroup &group : groups) {
        visit(group.header);
        visit(group.footer);
    }
}

void ReportLayout::forEachSection(const std::function<void(const ReportSection &)> &visit) const
{
    // Borrows the walk above so that the order is kept in one place. The cast changes nothing,
    // since the visitor sees each section as const. The lambda's non-const parameter also selects
    // the non-const overload; with a const one the call could match this method as well.
    const_cast<ReportLayout *>(this)->forEachSection(
        [&](ReportSection &section) { visit(section); });
}

} // namespace celvano
