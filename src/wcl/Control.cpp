// Window class library: what every control shares.
#include "Control.h"

#include "DialogTemplate.h"
#include "ShellWindow.h"
#include "Window.h"

#include <QEvent>
#include <QWidget>

namespace corvanth::wcl {

namespace {
// Shows a control's description in the shell's hint area while the mouse is over it.
class HoverHints : public QObject {
public:
    // Joins a Qt widget to its owning window: template data comes in through applySpec, and events
    // go out through raiseEvent to the window's deliver. The description travels by a widget
    // property: setHyperLabel writes it, and one event filter shared by all controls reads it when
    // the mouse enters or leaves. The remaining methods pass straight to the widget, with the text
    // going through virtual methods that the control kinds override.
    static HoverHints* instance() {
        static HoverHints hints;
        return &hints;
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            SHELLWINDOW* shell = SHELLWINDOW::current();
            const QVariant description = watched->property("wclDescription");
            // Without a description neither branch runs, so such a control leaves the present hint
            // as it is.
            if (shell && description.isValid()) {
                if (event->type() == QEvent::Enter)
                    shell->STATUSBAROBJ()->showControlHint(static_cast<QWidget*>(watched),
                                                           description.toString());
                else
                    shell->STATUSBAROBJ()->SETHINT(QString());
            }
        }
        // The event is just observed; returning true would keep it from the widget.
        return false;
    }
};
} // namespace

Control::Control(QWidget* widget, Window* window) : widget_(widget), window_(window) {
    widget_->installEventFilter(HoverHints::instance());
}

Control::~Control() = default;

void Control::setHyperLabel(const HYPERLABEL& label) {
    label_ = label;
    widget_->setObjectName(label.NAME);
    if (label.DESCRIPTION.isEmpty())
        widget_->setProperty("wclDescription", QVariant());
    else
        widget_->setProperty("wclDescription", label.DESCRIPTION);
}

QString Control::TEXTVALUE() const {
    return widget_->windowTitle();
}
void Control::setTEXTVALUE(const QString& text) {
    widget_->setWindowTitle(text);
}

void Control::ENABLE() {
    widget_->setEnabled(true);
}
void Control::DISABLE() {
    widget_->setEnabled(false);
}
bool Control::ENABLED() const {
    return widget_->isEnabled();
}
void Control::SHOW() {
    widget_->show();
}
void Control::HIDE() {
    widget_->hide();
}
bool Control::VISIBLE() const {
    // Asks for the control's own hidden state: a control in a window not yet shown still counts as
    // visible.
    return !widget_->isHidden();
}
void Control::SETFOCUS() {
    widget_->setFocus(Qt::OtherFocusReason);
}
void Control::setTOOLTIP(const QString& tip) {
    widget_->setToolTip(tip);
}

// Order matters: the font key comes before the underline and bold styles, which change the font
// the widget then has. Overrides prepare what setTEXTVALUE needs before they call this.
void Control::applySpec(const ControlSpec& spec) {
    id_ = spec.id;
    setHyperLabel({spec.label, spec.text, spec.key(QStringLiteral("description")),
                   spec.key(QStringLiteral("help"))});
    if (window_)
        widget_->setGeometry(window_->toPixels(spec.place));
    if (!spec.text.isEmpty())
        setTEXTVALUE(spec.text);
    // Tests for the key, not its value, so an empty tip clears the tool tip.
    if (spec.keys.contains(QStringLiteral("tip")))
        setTOOLTIP(spec.key(QStringLiteral("tip")));
    if (spec.keys.contains(QStringLiteral("font"))) {
        const QStringList parts = spec.key(QStringLiteral("font")).split(QLatin1Char(','));
        // "Arial, 10" gives Arial at 10 points; "Arial" alone gives size 0, which dialogFont turns
        // into 8.
        widget_->setFont(dialogFont(parts.value(0).trimmed(), parts.value(1).trimmed().toInt()));
    }
    if (spec.has(QStringLiteral("underline")) || spec.has(QStringLiteral("bold"))) {
        QFont font = widget_->font();
        font.setUnderline(spec.has(QStringLiteral("underline")));
        font.setBold(spec.has(QStringLiteral("bold")));
        widget_->setFont(font);
    }
    if (spec.has(QStringLiteral("tabstop")))
        widget_->setFocusPolicy(Qt::StrongFocus);
    if (spec.has(QStringLiteral("disabled")))
        DISABLE();
    if (spec.has(QStringLiteral("hidden")))
        HIDE();
}

QVariant Control::raiseEvent(const QString& name, const QVariantList& args) {
    // A control without a window drops the event and answers with an invalid value.
    if (!window_)
        return {};
    Event event;
    event.name = name;
    event.control = this;
    event.args = args;
    return window_->deliver(event);
}

} // namespace corvanth::wcl
