// Window class library: dispatch by name. Every window class declares the methods that the
// library may call by name in one table; the library finds a method there (or in the table of
// the library class it derives from) and calls it through invoke(), which keeps the stack of
// dispatched CLASS:METHOD calls and reports any exception that escapes the method.
//
// Supported member shapes: void(), void(const Event&), bool(), bool(const Event&),
// long(const Event&) and QVariant(const Event&).
#pragma once

#include "Event.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace corvanth::wcl {

class Window;

class MethodTable {
public:
    using Invoker = std::function<QVariant(Window&, const Event&)>;

    struct Entry {
        QString name;
        Invoker invoke;

        // The name made from the member by WCL_METHOD(NAME).
        struct FromMember {};
        template <class W, class R>
        Entry(FromMember, const char* n, R (W::*fn)()) : name(QString::fromLatin1(n)) {
            invoke = [fn](Window& w, const Event&) {
                return wrap([&] { return (cast<W>(w).*fn)(); });
            };
        }
        template <class W, class R>
        Entry(FromMember, const char* n, R (W::*fn)(const Event&)) : name(QString::fromLatin1(n)) {
            invoke = [fn](Window& w, const Event& e) {
                return wrap([&] { return (cast<W>(w).*fn)(e); });
            };
        }

    private:
        template <class W> static W& cast(Window& w) { return static_cast<W&>(w); }
        template <class F> static QVariant wrap(F&& f) {
            using R = std::invoke_result_t<F>;
            if constexpr (std::is_void_v<R>) {
                f();
                return {};
            } else if constexpr (std::is_same_v<R, QVariant>) {
                return f();
            } else if constexpr (std::is_same_v<R, bool>) {
                return QVariant(f());
            } else {
                return QVariant::fromValue(static_cast<qlonglong>(f()));
            }
        }
    };

    // `parent` is the table of the class this one derives from (null for none).
    MethodTable(const char* className, const MethodTable* parent,
                std::initializer_list<Entry> entries);

    const QString& className() const { return className_; }
    const MethodTable* parent() const { return parent_; }
    // The entry of that name, own first, then inherited; null when none.
    const Entry* find(const QString& name) const;

private:
    QString className_;
    const MethodTable* parent_;
    std::vector<Entry> entries_;
};

// The stack of CLASS:METHOD calls that the library has dispatched and that are still running,
// innermost last.
class CallStack {
public:
    static QStringList entries();
    // Up to `count` entries, innermost first (as the error handler lists them).
    static QStringList innermost(int count);

private:
    friend class CallStackFrame;
    static QStringList& stack();
};

class CallStackFrame {
public:
    explicit CallStackFrame(const QString& entry) { CallStack::stack().append(entry); }
    ~CallStackFrame() { CallStack::stack().removeLast(); }
    CallStackFrame(const CallStackFrame&) = delete;
    CallStackFrame& operator=(const CallStackFrame&) = delete;
};

// Thrown once a fault of the window's own making has been reported (a control its template
// lacks): the dispatched call it happens in ends there, quietly, and the window goes on.
struct CallAbandoned {};

// Runs `fn` under the call-stack frame `frame` ("CLASS:METHOD"). An exception escaping it is
// reported to the error handler; retry runs it again, ignore returns an empty result.
QVariant runGuarded(const QString& frame, const std::function<QVariant()>& fn);

// Runs `entry` on `window` under a call-stack frame "CLASS:METHOD". An exception escaping the
// method is reported to the error handler; retry runs the method again, ignore returns an
// empty result, abort ends the program.
QVariant invokeMethod(Window& window, const QString& className, const MethodTable::Entry& entry,
                      const Event& event);

} // namespace corvanth::wcl
