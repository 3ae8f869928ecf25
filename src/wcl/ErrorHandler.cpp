// Window class library: dispatch of run-time error reports to the installed handler.
#include "ErrorHandler.h"

#include <cstdio>

namespace corvanth::wcl {

namespace {

ErrorAnswer plainHandler(const ErrorReport& report) {
    const char* title = report.severity == ErrorReport::Severity::Warning ? "WARNING" : "ERROR";
    std::fprintf(stderr, "%s: %s\n", title, report.description.toLocal8Bit().constData());
    return report.severity == ErrorReport::Severity::Warning ? ErrorAnswer::Ignore
                                                            : ErrorAnswer::Abort;
}

ErrorHandlerFunction& installed() {
    static ErrorHandlerFunction handler;
    return handler;
}

}  // namespace

ErrorAnswer reportError(const ErrorReport& report) {
    const auto& handler = installed();
    return handler ? handler(report) : plainHandler(report);
}

ErrorHandlerFunction setErrorHandler(ErrorHandlerFunction handler) {
    auto previous = std::move(installed());
    installed() = std::move(handler);
    return previous;
}

}  // namespace corvanth::wcl
