// Window class library: dispatch of run-time error reports, the default error handler (the
// message box and the error log CORVANTH.ERR in the working folder) and the abort actions.
#include "ErrorHandler.h"

#include "MethodTable.h"
#include "UiHook.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdlib>
#include <vector>

namespace corvanth::wcl {

namespace {

// Passes each run-time error report to the installed handler, or to the default message box and
// log when none is set, and carries out the answer. reportError() fills in a missing call stack,
// asks the handler and corrects an answer the report does not permit. Abort then runs the abort
// actions and ends the process, so callers only ever get back Retry or Ignore. The handler and the
// actions live in function-local statics, created on first use.
ErrorHandlerFunction& installed() {
    static ErrorHandlerFunction handler;
    return handler;
}

std::vector<std::function<void()>>& abortActions() {
    static std::vector<std::function<void()>> actions;
    return actions;
}

const char* titleOf(const ErrorReport& report) {
    return report.severity == ErrorReport::Severity::Warning ? "WARNING" : "ERROR";
}

[[noreturn]] void abortProgram() {
    // Each action runs once even if one of them reports again.
    auto actions = std::exchange(abortActions(), {});
    for (auto& action : actions) {
        // An exception from one action is dropped so that the actions after it still run.
        try {
            action();
        } catch (...) {
        }
    }
    // std::exit does not unwind the stack: locals of the callers are not destroyed, so cleanup
    // that must happen on abort belongs in an abort action.
    std::exit(kAbortExitCode);
}

} // namespace

void appendToErrorLog(const QString& title, const QString& text, const QString& folder) {
    const QDir dir = folder.isEmpty() ? QDir::current() : QDir(folder);
    QFile log(dir.filePath(QLatin1String(kErrorLogName)));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return; // The box still shows the report; a log that cannot be written is no reason to
                // stop.
    QTextStream out(&log);
    out << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << title << '\n'
        << text << "\n\n";
}

QString reportText(const ErrorReport& report) {
    QString text = report.description;
    if (!report.callStack.isEmpty()) {
        text += QStringLiteral("\n\nCalled from:");
        // At most the first five entries are shown, also when the caller supplied a longer stack:
        // of eight, the last three are left out.
        for (const QString& entry : report.callStack.mid(0, 5))
            text += QStringLiteral("\n  ") + entry;
    }
    return text;
}

ErrorAnswer defaultErrorHandler(const ErrorReport& report) {
    // Logged before the box opens, so the entry is written whatever the answer is.
    appendToErrorLog(QString::fromLatin1(titleOf(report)), reportText(report));
    MessageBoxRequest request;
    request.title = QString::fromLatin1(titleOf(report));
    request.text = reportText(report);
    request.type = report.severity == ErrorReport::Severity::Warning ? 48 : 16;
    request.buttons = {BoxAbort};
    if (report.canRetry)
        request.buttons.append(BoxRetry);
    if (report.canIgnore)
        request.buttons.append(BoxIgnore);
    switch (askMessageBox(request)) {
    case BoxRetry:
        return ErrorAnswer::Retry;
    case BoxIgnore:
        return ErrorAnswer::Ignore;
    // Any result other than Retry or Ignore counts as Abort.
    default:
        return ErrorAnswer::Abort;
    }
}

ErrorAnswer reportError(const ErrorReport& given) {
    ErrorReport report = given;
    if (report.callStack.isEmpty())
        report.callStack = CallStack::innermost(5);
    const auto& handler = installed();
    ErrorAnswer answer = handler ? handler(report) : defaultErrorHandler(report);
    // A handler may answer what the report does not offer. With canRetry false, Retry becomes
    // Ignore if canIgnore is true, else Abort.
    if (answer == ErrorAnswer::Retry && !report.canRetry)
        answer = report.canIgnore ? ErrorAnswer::Ignore : ErrorAnswer::Abort;
    if (answer == ErrorAnswer::Ignore && !report.canIgnore)
        answer = ErrorAnswer::Abort;
    if (answer == ErrorAnswer::Abort)
        abortProgram();
    return answer;
}

ErrorHandlerFunction setErrorHandler(ErrorHandlerFunction handler) {
    auto previous = std::move(installed());
    installed() = std::move(handler);
    return previous;
}

void addAbortAction(std::function<void()> action) {
    abortActions().push_back(std::move(action));
}

void clearAbortActions() {
    abortActions().clear();
}

} // namespace corvanth::wcl
