// Table engine: the one error hook. The default answers Abort, so that until the window
// library installs its handler every failure surfaces as a TableAbort exception.
#include "TableError.h"

#include <mutex>

namespace corvanth::table {

namespace {
std::mutex hookMutex;
ErrorHook& currentHook() {
    static ErrorHook hook;
    return hook;
}
} // namespace

void setErrorHook(ErrorHook hook) {
    std::lock_guard lock(hookMutex);
    currentHook() = std::move(hook);
}

ErrorAnswer reportError(const TableError& error) {
    ErrorHook hook;
    {
        std::lock_guard lock(hookMutex);
        hook = currentHook();
    }
    return hook ? hook(error) : ErrorAnswer::Abort;
}

} // namespace corvanth::table
