// Table engine, file layer for tests: a FileIO that passes every call to another one and makes
// one chosen call fail. Calls are counted over all files it opened (open, read, write,
// truncate, sync, size, rename, remove), so a test can fail call 1, 2, 3, ... of an operation in
// turn.
#pragma once

#include "FileIO.h"

#include <cstdint>
#include <memory>

namespace corvanth::table {

class FaultyFileIO : public FileIO {
public:
    enum class Fault {
        Fail,       // the call does nothing and fails
        ShortWrite, // a write stores the first half of its bytes, then fails
        DiskFull,   // from the chosen call on, every write that would grow a file fails
        Exit,       // the process ends at the chosen call, before it runs, as a kill would end
                    // it (with status kExitStatus); for trials in a child process
    };
    static constexpr int kExitStatus = 77;

    explicit FaultyFileIO(std::shared_ptr<FileIO> inner = defaultFileIO());

    // Fails call number `n` (1-based) counted from now; 0 disarms.
    void arm(std::uint64_t n, Fault fault = Fault::Fail);
    std::uint64_t calls() const { return state_->calls; }
    bool fired() const { return state_->fired; }

    std::unique_ptr<File> open(const std::string& path, bool create, OpenResult& result,
                               std::string& errorText) override;
    std::string findCaseInsensitive(const std::string& folder, const std::string& name) override;
    bool rename(const std::string& from, const std::string& to, std::string& errorText) override;
    bool remove(const std::string& path) override;

    struct State {
        std::uint64_t calls = 0;
        std::uint64_t failAt = 0;
        Fault fault = Fault::Fail;
        bool fired = false;
        // Counts one call; true when this call is the one to fail.
        bool hit();
    };

private:
    std::shared_ptr<FileIO> inner_;
    std::shared_ptr<State> state_;
};

} // namespace corvanth::table
