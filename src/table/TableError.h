// Table engine: errors and the one error hook through which every failing operation reports.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace corvanth::table {

struct TableError {
    enum class Kind {
        Io,       // a read, write, sync or truncate failed (disk full, ...)
        InUse,    // the table is held by another program
        NotFound, // the file does not exist
        Damaged,  // the file's content is not a sound table, memo or index
        Usage,    // the call makes no sense here (unknown field, no index attached, ...)
    };
    Kind kind;
    std::string file;      // the file concerned
    std::uint64_t offset;  // where in the file the fault was found (0 when not applicable)
    std::string message;   // what was wrong, one sentence, naming the file
    std::string operation; // the table operation that failed ("append", "seek", ...)
    bool canRetry;         // retrying may succeed (I/O faults, a table in use)
};

enum class ErrorAnswer { Retry, Ignore, Abort };

// The hook decides what a failed operation does: Retry runs it again, Ignore makes it give up
// with an empty result (the table stays as it was before the operation), Abort throws
// TableAbort. The default hook answers Abort, so errors surface as exceptions.
using ErrorHook = std::function<ErrorAnswer(const TableError&)>;
void setErrorHook(ErrorHook hook); // an empty hook restores the default
ErrorAnswer reportError(const TableError& error);

class TableAbort : public std::runtime_error {
public:
    explicit TableAbort(TableError e) : std::runtime_error(e.message), error(std::move(e)) {}
    TableError error;
};

} // namespace corvanth::table
