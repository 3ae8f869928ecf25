// Table engine, file layer for tests: a FileIO that passes every call to another one and makes
// one chosen call fail. Calls are counted over all files it opened (open, read, write,
// truncate, sync, size, rename, remove, folder sync), so a test can fail call 1, 2, 3, ... of
// an operation in turn.
//
// It can also model what reaches the disk: with the power model on, a sync is not passed on;
// the layer keeps, for every 512-byte sector written since its file's last sync, the bytes
// the disk holds, and when the power goes (at a chosen call) it puts the disk's bytes back as
// the disk might have them: every unsynced write kept, every one dropped, or torn (each sector
// kept or dropped at random). Opens, truncates, renames and removes count as on disk at once.
// From the cut on every call fails without effect, as if the machine had stopped.
#pragma once

#include "FileIO.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace corvanth::table {

class FaultyFileIO : public FileIO {
public:
    enum class Fault {
        Fail,       // the call does nothing and fails
        ShortWrite, // a write stores the first half of its bytes, then fails
        DiskFull,   // from the chosen call on, every write that would grow a file fails
        Exit,       // the process ends at the chosen call, before it runs, as a kill would end
                    // it (with status kExitStatus); for trials in a child process
        PowerCut,   // the power goes at the chosen call, before it runs (needs the power model)
    };
    enum class PowerLoss { KeepAll, DropAll, Tear };
    static constexpr int kExitStatus = 77;

    explicit FaultyFileIO(std::shared_ptr<FileIO> inner = defaultFileIO());

    // Fails call number `n` (1-based) counted from now; 0 disarms.
    void arm(std::uint64_t n, Fault fault = Fault::Fail);
    std::uint64_t calls() const { return state_->calls; }
    bool fired() const { return state_->fired; }

    // Turns the power model on for the files opened from now on; `loss` and `seed` say what
    // a cut leaves of the unsynced writes.
    void modelPower(PowerLoss loss, std::uint32_t seed = 1);
    // Cuts the power now (the same as a PowerCut at the next call).
    void cutPower();
    // Syncs of files whose name ends with `suffix` (any case) are taken but do nothing: the
    // writes stay unsynced. For showing that the trials catch a sync left out.
    void ignoreSyncsOf(const std::string& suffix) { state_->ignoredSuffix = suffix; }
    // Syncs are not passed on (a kill leaves what was written whether or not it was synced).
    void skipSyncs() { state_->skipSyncs = true; }

    std::unique_ptr<File> open(const std::string& path, bool create, OpenResult& result,
                               std::string& errorText) override;
    std::unique_ptr<File> openToRead(const std::string& path, OpenResult& result,
                                     std::string& errorText) override;
    std::string findCaseInsensitive(const std::string& folder, const std::string& name) override;
    bool rename(const std::string& from, const std::string& to, std::string& errorText) override;
    bool remove(const std::string& path) override;
    bool syncFolder(const std::string& folder, std::string& errorText) override;

    // What the power model keeps of one file: the disk's bytes of each sector written since
    // the last sync, and the size the disk gives it.
    struct Tracked {
        std::string path;
        std::shared_ptr<File> file;
        std::map<std::uint64_t, std::vector<unsigned char>> onDisk; // sector -> bytes
        std::uint64_t diskSize = 0;
        bool remember(std::uint64_t offset, std::size_t size);
        void truncated(std::uint64_t size);
        void synced();
        void powerOff(PowerLoss loss, std::mt19937& random);
    };

    struct State {
        std::uint64_t calls = 0;
        std::uint64_t failAt = 0;
        Fault fault = Fault::Fail;
        bool fired = false;
        bool powerModel = false;
        bool powerOff = false;
        bool skipSyncs = false;
        PowerLoss loss = PowerLoss::KeepAll;
        std::mt19937 random;
        std::string ignoredSuffix;
        std::vector<std::shared_ptr<Tracked>> tracked;
        // Counts one call; true when this call is to fail (also every call once the power
        // is off).
        bool hit();
        void cutPower();
    };

private:
    // An open as a call of its own (which may fail), its file wrapped and, with the power model
    // on, tracked.
    std::unique_ptr<File> track(const std::string& path, OpenResult& result, std::string& errorText,
                                const std::function<std::unique_ptr<File>()>& opening);
    std::shared_ptr<FileIO> inner_;
    std::shared_ptr<State> state_;
};

} // namespace corvanth::table
