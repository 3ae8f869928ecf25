// Window class library: the ActiveX-style control container's view of a hosted control.
// A window hosts a control under a control id and a label name; the control raises events by
// name, and the window library delivers each as a call of the owning window's method named
// label + event name (label HTML, event TitleChange: HTMLTITLECHANGE). Events for which the
// window has no method are ignored.
#pragma once

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <utility>

class QPrinter;
class QWidget;

namespace corvanth::wcl {

class HostedControl {
public:
    using EventSink = std::function<void(const QString& event, const QVariantList& args)>;

    virtual ~HostedControl() = default;
    virtual QWidget* widget() = 0;
    // The form window's print and copy ask the control first: true when it printed its own
    // content; the text selected in it (empty when none).
    virtual bool print(QPrinter&) { return false; }
    virtual QString selectedText() const { return {}; }

    // Set by the container when the control is placed in a window.
    void setEventSink(EventSink sink) { sink_ = std::move(sink); }

protected:
    // Event names are upper case, as the owning window's methods are named ("TITLECHANGE").
    void raiseEvent(const QString& event, const QVariantList& args = {}) const {
        if (sink_)
            sink_(event, args);
    }

private:
    EventSink sink_;
};

// What a control gets when it is created: the working folder (its stored state lives there)
// and the parent widget it is placed in.
struct ControlContext {
    QString workingFolder;
    QWidget* parent = nullptr;
};

using ControlFactory = std::function<std::unique_ptr<HostedControl>(const ControlContext&)>;

} // namespace corvanth::wcl
