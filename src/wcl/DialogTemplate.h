// Window class library: dialog templates as data. A template is a small text file of our own,
// one per form window or dialog, shipped as :/dialogs/<Name>.dlg. Positions and sizes are in
// dialog units, as the window's description gives them; dialogUnitsToPixels() is the one place
// that turns them into pixels.
//
// Format (one statement a line; blank lines and lines starting with # are ignored; texts are in
// double quotes, with \" and \\ as the only escapes):
//
//   dialog <Name> <width> <height>           first statement: the template's name and size
//   caption "<text>"                          the window caption (optional)
//   titlebar none                             a window without a caption bar (optional): no
//                                             title bar, no frame; else it has a title bar,
//                                             with or without a caption
//   font "<face>" <points>                    the dialog font (optional; default "MS Sans Serif" 8)
//   control <id> <KIND> <LABEL> <x> <y> <w> <h> ["<text>"] [style ...] [key="value" ...]
//
// KIND is one of the library's control kinds (PUSHBUTTON, FIXEDTEXT, SINGLELINEEDIT,
// MULTILINEEDIT, LISTBOX, COMBOBOX, CHECKBOX, RADIOBUTTON, RADIOBUTTONGROUP, GROUPBOX,
// VERTICALSLIDER, TABCONTROL, FIXEDBITMAP, ANIMATIONCONTROL, RICHEDIT, AXCONTROL). LABEL is the
// control's label name: a push button calls the window method of that name.
// Styles: multiple (multiple selection), sorted, vscroll (vertical scroll bar always shown),
// hscroll, border, readonly, multiline, autohscroll, default (default button), disabled, hidden,
// tabstop, group (starts a group), notify, dropdownlist, editable, ticks, underline, bold.
// Keys: tip (tool tip), description (status-bar text), help (help context), font
// ("<face>,<points>"), image (picture resource name of a FIXEDBITMAP), progid (the hosted
// control of an AXCONTROL).
//
// Loading refuses, with the template's name and line: a malformed statement, an unknown kind,
// style or key, a repeated control id or label name.
#pragma once

#include "TextTokens.h"

#include <QFont>
#include <QHash>
#include <QRect>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>
#include <stdexcept>

namespace corvanth::wcl {

struct ControlSpec {
    int id = 0;
    QString kind;
    QString label;
    QRect place; // dialog units
    QString text;
    QSet<QString> styles;
    QHash<QString, QString> keys;
    int line = 0;

    bool has(const QString& style) const { return styles.contains(style); }
    QString key(const QString& name) const { return keys.value(name); }
};

struct DialogTemplate {
    QString name;
    QSize size; // dialog units
    QString caption{};
    bool titleBar = true; // false: "titlebar none"
    QString fontFace = QStringLiteral("MS Sans Serif");
    int fontPoints = 8;
    QVector<ControlSpec> controls{};

    const ControlSpec* find(int id) const;
    const ControlSpec* find(const QString& label) const;
};

using TemplateError = ResourceError;

// Parses template text; `name` is used in error messages ("Name, line 7: ...").
DialogTemplate parseDialogTemplate(const QString& text, const QString& name);
// Loads a file path, or a template name that is looked up as :/dialogs/<name>.dlg.
DialogTemplate loadDialogTemplate(const QString& nameOrPath);
// For tests: an edit made to every template as it is loaded (a control taken out, one added);
// an empty function ends it. Returns the previous edit.
using TemplateEdit = std::function<void(DialogTemplate&)>;
TemplateEdit setTemplateEdit(TemplateEdit edit);

// "MS Sans Serif" n points is the platform's sans-serif face at n points; other faces as named.
QFont dialogFont(const QString& face, int points);
// Horizontal and vertical dialog base units of a font (average character width, height).
QSize dialogBaseUnits(const QFont& font);
QRect dialogUnitsToPixels(const QRect& units, const QFont& font);
QSize dialogUnitsToPixels(const QSize& units, const QFont& font);

} // namespace corvanth::wcl
