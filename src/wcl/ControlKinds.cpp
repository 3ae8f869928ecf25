// Window class library: the one registry of control kinds.
#include "ControlKinds.h"

#include "ButtonControls.h"
#include "DialogTemplate.h"
#include "ListControls.h"
#include "OtherControls.h"
#include "TextControls.h"

#include <QMap>
#include <QWidget>

namespace corvanth::wcl {

namespace {
template <class C> ControlKinds::Factory make() {
    return [](Window* window, QWidget* parent) -> Control* { return new C(window, parent); };
}

const QMap<QString, ControlKinds::Factory>& kinds() {
    static const QMap<QString, ControlKinds::Factory> registered = {
        {QStringLiteral("PUSHBUTTON"), make<PUSHBUTTON>()},
        {QStringLiteral("FIXEDTEXT"), make<FIXEDTEXT>()},
        {QStringLiteral("SINGLELINEEDIT"), make<SINGLELINEEDIT>()},
        {QStringLiteral("MULTILINEEDIT"), make<MULTILINEEDIT>()},
        {QStringLiteral("LISTBOX"), make<LISTBOX>()},
        {QStringLiteral("COMBOBOX"), make<COMBOBOX>()},
        {QStringLiteral("CHECKBOX"), make<CHECKBOX>()},
        {QStringLiteral("RADIOBUTTON"), make<RADIOBUTTON>()},
        {QStringLiteral("RADIOBUTTONGROUP"), make<RADIOBUTTONGROUP>()},
        {QStringLiteral("GROUPBOX"), make<GROUPBOX>()},
        {QStringLiteral("VERTICALSLIDER"), make<VERTICALSLIDER>()},
        {QStringLiteral("TABCONTROL"), make<TABCONTROL>()},
        {QStringLiteral("FIXEDBITMAP"), make<FIXEDBITMAP>()},
        {QStringLiteral("ANIMATIONCONTROL"), make<ANIMATIONCONTROL>()},
        {QStringLiteral("RICHEDIT"), make<RICHEDIT>()},
        {QStringLiteral("AXCONTROL"), make<AXCONTROL>()},
    };
    return registered;
}

// Frames drawn around other controls: they take no mouse input and lie below every control,
// whichever order the template declares them in, so that what they frame gets the clicks and
// shows its tool tip.
bool isFrameOnly(const QString& kind) {
    return kind == QLatin1String("GROUPBOX") || kind == QLatin1String("RADIOBUTTONGROUP");
}
} // namespace

bool ControlKinds::isKnown(const QString& kind) {
    return kinds().contains(kind);
}

Control* ControlKinds::create(const ControlSpec& spec, Window* window, QWidget* parent) {
    auto it = kinds().constFind(spec.kind);
    if (it == kinds().constEnd())
        return nullptr;
    Control* control = (*it)(window, parent);
    control->applySpec(spec);
    if (isFrameOnly(spec.kind)) {
        QWidget* frame = control->asWidget();
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        frame->lower();
    }
    return control;
}

} // namespace corvanth::wcl
