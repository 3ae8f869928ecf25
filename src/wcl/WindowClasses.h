// Window class library: the registry of window classes by name, used by command routing to
// open a window of the command's name. Registration is an explicit call (each subsystem has one
// registerWindowClasses() function):
//   wcl::WindowClasses::add<DRUMEVIEW>(windows::DRUMEVIEW, wcl::WindowKind::Modeless);
// with the name a constant of its subsystem's header in app/names/.
// The class's constructor takes the owner and builds the window (INIT).
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace corvanth::wcl {

class Window;

enum class WindowKind { Modal, Modeless, MdiChild };

// The name of a window class as a constant of its subsystem's names header, so that a
// misspelt name is a build error: `inline constexpr wcl::WindowClassName DRUMEVIEW{"DRUMEVIEW"};`
struct WindowClassName {
    const char* text;
    QString toString() const { return QString::fromLatin1(text); }
    operator QString() const { return toString(); }
};

class WindowClasses {
public:
    using Factory = std::function<Window*(Window* owner)>;

    static void add(const QString& name, WindowKind kind, Factory factory);
    template <class W> static void add(const QString& name, WindowKind kind) {
        add(name, kind, [](Window* owner) -> Window* { return new W(owner); });
    }
    static void remove(const QString& name);
    static bool contains(const QString& name);
    // Every registered name, sorted.
    static QStringList names();
    static WindowKind kind(const QString& name);
    // Creates a window of that class with `owner` and shows it by its kind; null when no class
    // of that name is registered. A modal window has ended when this returns.
    static Window* open(const QString& name, Window* owner);
};

} // namespace corvanth::wcl
