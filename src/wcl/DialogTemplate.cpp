// Window class library: the dialog-template parser and the dialog-unit conversion.
#include "DialogTemplate.h"

#include "ControlKinds.h"
#include "TextTokens.h"

#include <QFontMetrics>
#include <QHash>

#include <utility>

namespace corvanth::wcl {

namespace {

// Turns template text into a DialogTemplate and converts its dialog units to pixels.
// parseDialogTemplate goes line by line: the first statement must be the dialog header, and each
// control statement goes to parseControl, which checks kind, styles and keys against fixed sets.
// Whatever does not fit stops the parse with an error naming the template and line.
// loadDialogTemplate puts a cache in front of the parser and runs an optional edit on the result.
// Fonts and units are separate: the pixel size of a unit follows from the metrics of the font
// passed in.
const QSet<QString>& knownStyles() {
    static const QSet<QString> styles = {
        "multiple",     "sorted",   "vscroll",  "hscroll",   "border",  "readonly", "multiline",
        "autohscroll",  "default",  "disabled", "hidden",    "tabstop", "group",    "notify",
        "dropdownlist", "editable", "ticks",    "underline", "bold"};
    return styles;
}

const QSet<QString>& knownKeys() {
    static const QSet<QString> keys = {"tip", "description", "help", "font", "image", "progid"};
    return keys;
}

// Carries the template's name and the line number, so that each error raised while reading a
// statement can say where it happened.
class LineParser {
public:
    LineParser(const QString& name, int line) : name_(name), line_(line) {}
    [[noreturn]] void fail(const QString& what) const { failAt(name_, line_, what); }
    QVector<Token> tokenize(const QString& line) const { return tokenizeLine(line, name_, line_); }
    int number(const Token& token, const char* what) const {
        return tokenNumber(token, name_, line_, what);
    }

private:
    QString name_;
    int line_;
};

// Fills spec from the tokens of one statement, where t[0] is the word "control" itself. The first
// eight tokens have fixed places; after them come an optional quoted text, then styles and keys in
// any order.
void parseControl(const LineParser& p, const QVector<Token>& t, ControlSpec& spec) {
    if (t.size() < 8)
        p.fail(QStringLiteral("a control needs id, kind, label, x, y, width and height"));
    spec.id = p.number(t[1], "control id");
    spec.kind = t[2].text;
    if (!ControlKinds::isKnown(spec.kind))
        p.fail(QStringLiteral("unknown control kind %1").arg(spec.kind));
    spec.label = t[3].text;
    // The label is a bare word. A quoted token here usually means the label was left out and the
    // text slid into its place.
    if (spec.label.isEmpty() || t[3].quoted)
        p.fail(QStringLiteral("missing label name"));
    spec.place = QRect(p.number(t[4], "x"), p.number(t[5], "y"), p.number(t[6], "width"),
                       p.number(t[7], "height"));
    qsizetype i = 8;
    // The text counts only directly after the height; a quoted string without a key further on is
    // rejected as an unknown style.
    if (i < t.size() && t[i].quoted && t[i].key.isEmpty())
        spec.text = t[i++].text;
    for (; i < t.size(); ++i) {
        if (!t[i].key.isEmpty()) {
            if (!knownKeys().contains(t[i].key))
                p.fail(QStringLiteral("unknown key %1").arg(t[i].key));
            spec.keys.insert(t[i].key, t[i].text);
        } else if (!t[i].quoted && knownStyles().contains(t[i].text)) {
            spec.styles.insert(t[i].text);
        } else {
            p.fail(QStringLiteral("unknown style %1").arg(t[i].text));
        }
    }
}

} // namespace

// The pointer leads into the controls list, so it must not be kept across changes to that list.
// Null when no control has the id.
const ControlSpec* DialogTemplate::find(int id) const {
    for (const ControlSpec& spec : controls) {
        if (spec.id == id)
            return &spec;
    }
    return nullptr;
}

const ControlSpec* DialogTemplate::find(const QString& label) const {
    for (const ControlSpec& spec : controls) {
        if (spec.label == label)
            return &spec;
    }
    return nullptr;
}

DialogTemplate parseDialogTemplate(const QString& text, const QString& name) {
    DialogTemplate dialog;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool started = false;
    for (int n = 0; n < lines.size(); ++n) {
        // Lines are counted from 1 in messages, while the index n starts at 0.
        const LineParser p(name, n + 1);
        const QVector<Token> t = p.tokenize(lines.at(n));
        // Blank and comment lines are skipped even before the header.
        if (t.isEmpty() || t[0].text.startsWith(QLatin1Char('#')))
            continue;
        const QString& what = t[0].text;
        // Once the header is read, a second "dialog" line matches no branch below and ends as a
        // malformed statement.
        if (!started) {
            if (what != QLatin1String("dialog") || t.size() != 4)
                p.fail(QStringLiteral("expected: dialog <Name> <width> <height>"));
            dialog.name = t[1].text;
            dialog.size = QSize(p.number(t[2], "width"), p.number(t[3], "height"));
            started = true;
        } else if (what == QLatin1String("caption") && t.size() == 2 && t[1].quoted) {
            dialog.caption = t[1].text;
        } else if (what == QLatin1String("titlebar") && t.size() == 2 && !t[1].quoted &&
                   t[1].text == QLatin1String("none")) {
            dialog.titleBar = false;
        } else if (what == QLatin1String("font") && t.size() == 3 && t[1].quoted) {
            dialog.fontFace = t[1].text;
            dialog.fontPoints = p.number(t[2], "font size");
        } else if (what == QLatin1String("control")) {
            ControlSpec spec;
            spec.line = n + 1;
            parseControl(p, t, spec);
            // Both checks run before the append, so the control is not compared with itself. They
            // keep ids and labels unique, so either find gives one clear answer.
            if (dialog.find(spec.id))
                p.fail(QStringLiteral("control id %1 is used twice").arg(spec.id));
            if (dialog.find(spec.label))
                p.fail(QStringLiteral("label name %1 is used twice").arg(spec.label));
            dialog.controls.append(spec);
        } else {
            p.fail(QStringLiteral("malformed statement \"%1\"").arg(lines.at(n).trimmed()));
        }
    }
    // Reached without a header only when the text holds nothing but blank and comment lines, since
    // any other first statement has already failed.
    if (!started)
        throw ResourceError(QStringLiteral("%1: empty template").arg(name).toStdString());
    return dialog;
}

namespace {
TemplateEdit& templateEdit() {
    static TemplateEdit edit;
    return edit;
}
} // namespace

// Returns the edit that was in force, so a caller can put it back afterwards. An empty edit
// switches editing off.
TemplateEdit setTemplateEdit(TemplateEdit edit) {
    return std::exchange(templateEdit(), std::move(edit));
}

DialogTemplate loadDialogTemplate(const QString& nameOrPath) {
    // The program's own templates never change while it runs: each is read once. A template
    // named by its path is read again every time.
    static QHash<QString, DialogTemplate> builtIn;
    const bool isPath = nameOrPath.contains(QLatin1Char('/'));
    DialogTemplate dialog;
    // The lookup runs for paths too, but its result is used only for a plain name.
    if (const auto known = builtIn.constFind(nameOrPath); !isPath && known != builtIn.constEnd()) {
        dialog = *known;
    } else {
        QString name;
        const QString text = readResource(nameOrPath, "dialogs", "dlg", &name);
        dialog = parseDialogTemplate(text, name);
        // Stored before the edit below runs: the cache keeps the template as parsed, and each
        // caller gets an edited copy. A change of edit therefore takes effect at the next load,
        // and edits do not pile up.
        if (!isPath)
            builtIn.insert(nameOrPath, dialog);
    }
    if (templateEdit())
        templateEdit()(dialog);
    return dialog;
}

QFont dialogFont(const QString& face, int points) {
    QFont font;
    if (face.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
        font.setFamily(QStringLiteral("Sans Serif"));
        // The hint steers Qt to another sans serif face if the family is not found.
        font.setStyleHint(QFont::SansSerif);
    } else {
        font.setFamily(face);
    }
    // Qt requires a point size above zero, so a missing or unreadable size, which arrives as 0,
    // becomes 8.
    font.setPointSize(points > 0 ? points : 8);
    return font;
}

QSize dialogBaseUnits(const QFont& font) {
    // The average width of the 52 letters, as the platform's dialog manager measures it. Every
    // control of a window asks with the window's font, so the last answers are kept.
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    static QHash<QString, QSize> measured;
    const QString key = font.key();
    if (const auto known = measured.constFind(key); known != measured.constEnd())
        return *known;
    const QFontMetrics metrics(font);
    // Rounds the advance divided by 52 in whole numbers: 312 gives 12, then 13 / 2 = 6; 338 gives
    // 13, then 14 / 2 = 7, as 6.5 rounds up.
    const int width = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    // Neither unit falls below 1, so a font with empty metrics cannot shrink every control to
    // nothing.
    const QSize base(qMax(1, width), qMax(1, metrics.height()));
    measured.insert(key, base);
    return base;
}

QRect dialogUnitsToPixels(const QRect& units, const QFont& font) {
    const QSize base = dialogBaseUnits(font);
    // Four horizontal units make one base width and eight vertical units one base height; adding
    // half the divisor rounds to the nearest pixel. With a base of 6 by 13, a width of 50 gives
    // 302 / 4 = 75 and a height of 14 gives 186 / 8 = 23.
    auto x = [&](int v) { return (v * base.width() + 2) / 4; };
    auto y = [&](int v) { return (v * base.height() + 4) / 8; };
    // Position and size are rounded separately, so a right edge can differ by a pixel from the
    // same edge converted as a position: at base width 6, 1 + 1 units give 2 + 2 pixels, but 2
    // units give 3.
    return QRect(x(units.x()), y(units.y()), x(units.width()), y(units.height()));
}

QSize dialogUnitsToPixels(const QSize& units, const QFont& font) {
    return dialogUnitsToPixels(QRect(QPoint(0, 0), units), font).size();
}

} // namespace corvanth::wcl
