// Window class library: dispatch by name, the call stack and the catching of escaped errors.
#include "MethodTable.h"

#include "ErrorHandler.h"

#include <exception>

namespace corvanth::wcl {

// Finds methods by name along a chain of class tables and runs them with their names on a shared
// call stack. invokeMethod builds the CLASS:METHOD name and leaves the rest to runGuarded, which
// pushes the frame, catches what escapes and repeats the call as long as the answer is Retry.
MethodTable::MethodTable(const char* className, const MethodTable* parent,
                         std::initializer_list<Entry> entries)
    : className_(QString::fromLatin1(className)), parent_(parent), entries_(entries) {}

const MethodTable::Entry* MethodTable::find(const QString& name) const {
    // A derived class's entry hides an inherited one of the same name; case matters.
    for (const MethodTable* table = this; table; table = table->parent_) {
        for (const Entry& entry : table->entries_) {
            if (entry.name == name)
                return &entry;
        }
    }
    return nullptr;
}

QStringList& CallStack::stack() {
    static QStringList calls;
    return calls;
}

QStringList CallStack::entries() {
    return stack();
}

QStringList CallStack::innermost(int count) {
    QStringList result;
    const QStringList& calls = stack();
    // With A, B, C on the stack and a count of 2 this gives C, B.
    for (qsizetype i = calls.size() - 1; i >= 0 && result.size() < count; --i)
        result.append(calls.at(i));
    return result;
}

QVariant runGuarded(const QString& frameName, const std::function<QVariant()>& fn) {
    // Outlives the whole loop, so the failed call is still on the stack while its error is
    // reported.
    const CallStackFrame frame(frameName);
    for (;;) {
        QString description;
        try {
            return fn();
        } catch (const CallAbandoned&) {
            // Caught ahead of the catch-all, which would report the fault a second time.
            return {};
        } catch (const std::exception& e) {
            description = QString::fromLocal8Bit(e.what());
        } catch (...) {
            description = QStringLiteral("Unknown error");
        }
        ErrorReport report;
        report.description = description;
        report.canRetry = true;
        report.canIgnore = true;
        if (reportError(report) != ErrorAnswer::Retry)
            return {};
    }
}

QVariant invokeMethod(Window& window, const QString& className, const MethodTable::Entry& entry,
                      const Event& event) {
    return runGuarded(className + QLatin1Char(':') + entry.name,
                      [&] { return entry.invoke(window, event); });
}

} // namespace corvanth::wcl
