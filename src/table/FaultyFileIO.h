// Table engine, file layer for tests: a FileIO that passes every call to another one and makes
// one chosen call fail. Calls are counted over all files it opened (open, read, write,
// truncate, sync, size, rename, remove, folder sync), so a test can fail call 1, 2, 3, ... of
// an operation in turn.
//
// It can also model what reaches the disk: with the power model on, a sync is not passed on;
// the layer keeps, for every 512-byte sector written since its file's last sync, the bytes
// the disk holds, and when the power goes (at a chosen call) it puts the disk's bytes back as
// the disk might have them: every unsynced write kept, every one dropped, or torn (each sector
// kept or dropped at random). Truncates count as on disk at once. A file's name is on disk only
// once its folder is synced: a file created, a rename and a removal made since then are kept
// at a cut, all undone, or (torn) kept up to one of them at random and undone from there on,
// the last first, as a file system that writes its folder changes in order might leave them.
// From the cut on every call fails without effect, as if the machine had stopped. After a cut,
// a new layer over the same files is the machine started again: a repair it makes can be cut
// in turn.
#pragma once

#include "FileIO.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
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
    // "unsynced writes kept", "... dropped", "... torn": for the trials' reports.
    static const char* describe(PowerLoss loss);
    static constexpr int kExitStatus = 77;

    explicit FaultyFileIO(std::shared_ptr<FileIO> inner = defaultFileIO());

    // Fails call number `n` (1-based) counted from now; 0 disarms.
    void arm(std::uint64_t n, Fault fault = Fault::Fail);
    std::uint64_t calls() const { return state_->calls; }
    // The number of the first call since arm() that may change a file (a write, truncate,
    // sync, create, rename, removal or folder sync), 0 before there is one: cuts before it
    // find the files as they were.
    std::uint64_t firstChange() const { return state_->firstChange; }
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
    // Folder syncs are taken but do nothing: with the power model on, names created, changed
    // or removed stay off the disk until the cut. For showing that a folder sync left out is
    // caught.
    void ignoreFolderSyncs() { state_->ignoreFolderSyncs = true; }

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

    // A change to a folder's names that the power model can undo until the folder is synced.
    // A name that a rename replaced or a removal took is kept as a second link to its file
    // (`kept`, a hidden name in the same folder) until then.
    struct NameChange {
        enum class Kind { Created, Renamed, Removed };
        Kind kind;
        std::string folder; // the folder whose sync puts it on disk
        std::string path;   // the name created, removed, or given by the rename
        std::string from;   // Renamed: the name before
        std::string kept;   // the file that had `path` before, or empty
        void undo() const;
        void settle() const; // on disk: the second link goes
    };

    struct State {
        ~State();
        std::uint64_t calls = 0;
        std::uint64_t firstChange = 0;
        std::uint64_t failAt = 0;
        Fault fault = Fault::Fail;
        bool fired = false;
        bool powerModel = false;
        bool powerOff = false;
        bool skipSyncs = false;
        bool ignoreFolderSyncs = false;
        PowerLoss loss = PowerLoss::KeepAll;
        std::mt19937 random;
        std::string ignoredSuffix;
        std::vector<std::shared_ptr<Tracked>> tracked;
        std::vector<NameChange> names; // in the order they were made
        // Counts one call (`changes`: one that may change a file); true when this call is to
        // fail (also every call once the power is off).
        bool hit(bool changes = false);
        void cutPower();
    };

private:
    // An open as a call of its own (which may fail), its file wrapped and, with the power model
    // on, tracked.
    std::unique_ptr<File> track(const std::string& path, bool create, OpenResult& result,
                                std::string& errorText,
                                const std::function<std::unique_ptr<File>()>& opening);
    // With the power model on: a second link to the file `path` names, in its folder, or
    // empty when there is no such file.
    std::string keepLink(const std::string& path);
    std::shared_ptr<FileIO> inner_;
    std::shared_ptr<State> state_;
};

} // namespace corvanth::table
