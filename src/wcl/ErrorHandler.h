// Window class library: the one entry point of run-time error reports. Everything that fails
// at run time (a table operation, a damaged state file, an exception escaping an event handler)
// is reported here; the installed handler decides whether the failing operation is retried,
// ignored or the program aborted. The default handler is the message box of the error handler
// (title "ERROR" or "WARNING", the description, the call stack), which also appends the report
// to the error log in the working folder.
#pragma once

#include <QString>

#include <functional>

namespace corvanth::wcl {

struct ErrorReport {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    QString description;
    bool canRetry = false;
    bool canIgnore = true;
};

enum class ErrorAnswer { Retry, Ignore, Abort };

using ErrorHandlerFunction = std::function<ErrorAnswer(const ErrorReport&)>;

// Reports through the installed handler.
ErrorAnswer reportError(const ErrorReport& report);
inline void reportWarning(const QString& description) {
    reportError({ErrorReport::Severity::Warning, description, false, true});
}

// Replaces the handler (tests install one that records and answers); an empty function
// restores the default. Returns the previous handler.
ErrorHandlerFunction setErrorHandler(ErrorHandlerFunction handler);

}  // namespace corvanth::wcl
