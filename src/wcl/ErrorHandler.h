// Window class library: the one entry point of run-time error reports. Everything that fails
// at run time (a table operation, a damaged state file, an exception escaping an event handler)
// is reported here; the installed handler decides whether the failing operation is retried,
// ignored or the program aborted. The default handler is the message box of the error handler
// (title "ERROR" or "WARNING", the description, the call stack), which also appends the report
// to the error log CORVANTH.ERR in the working folder. Abort runs the registered abort actions
// (the application closes its tables there) and ends the program.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace corvanth::wcl {

struct ErrorReport {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    QString description;
    bool canRetry = false;
    bool canIgnore = true;
    // Filled by reportError from the dispatch call stack when left empty.
    QStringList callStack;
};

enum class ErrorAnswer { Retry, Ignore, Abort };

using ErrorHandlerFunction = std::function<ErrorAnswer(const ErrorReport&)>;

// Reports through the installed handler. Abort never returns to the caller: the abort actions
// run and the program ends.
ErrorAnswer reportError(const ErrorReport& report);
inline void reportWarning(const QString& description) {
    ErrorReport report;
    report.severity = ErrorReport::Severity::Warning;
    report.description = description;
    reportError(report);
}

// Replaces the handler (tests install one that records and answers); an empty function
// restores the default. Returns the previous handler.
ErrorHandlerFunction setErrorHandler(ErrorHandlerFunction handler);

// The default handler itself: appends the report to the error log, shows the box and returns
// the answer (through the message hook, so tests can answer it).
ErrorAnswer defaultErrorHandler(const ErrorReport& report);

// The error log's file name, in the working folder.
inline constexpr const char* kErrorLogName = "CORVANTH.ERR";
// Appends an entry (the time, the title, the text) to the error log in `folder`, the working
// folder when empty. A log that cannot be written is passed over.
void appendToErrorLog(const QString& title, const QString& text, const QString& folder = {});
// The text of a report as shown in the box and written to the log.
QString reportText(const ErrorReport& report);

// Actions run, in the order added, before the program ends on abort.
void addAbortAction(std::function<void()> action);
void clearAbortActions();
// The exit code of a program ended by abort.
inline constexpr int kAbortExitCode = 3;

} // namespace corvanth::wcl
