// Table engine, file layer for tests: the fault-injecting FileIO and its power model.
#include "FaultyFileIO.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <strings.h>
#include <system_error>
#include <unistd.h>

namespace corvanth::table {

namespace {

// Wraps another FileIO, counting the calls made through it and its files against one shared State,
// which decides whether a call fails. Opening a file goes through track(), which hands back a
// FaultyFile that asks State::hit() before it touches the inner file. With the power model on,
// writes first save the disk's bytes in a Tracked record and name changes are listed in order;
// file and folder syncs then discard that undo data instead of reaching the inner layer. A cut
// uses what is left of it to rebuild a possible disk state, and leaves the shared State switched
// off.
constexpr std::uint64_t kSector = 512;

namespace fs = std::filesystem;

// A folder as one spelling, whichever way a caller names it.
std::string folderKey(const fs::path& folder) {
    // Changes are matched to a folder sync by comparing these strings, so both sides must go
    // through here. For "a.dbf" in /work the parent path is empty, becomes ".", then "/work/" and
    // finally "/work", the same key that "/work/" gives. Symbolic links are not resolved.
    std::error_code ec;
    fs::path p = fs::absolute(folder.empty() ? fs::path(".") : folder, ec).lexically_normal();
    if (!p.has_filename())
        p = p.parent_path(); // a trailing separator
    return p.string();
}

std::string folderOfFile(const std::string& path) {
    return folderKey(fs::path(path).parent_path());
}

bool exists(const std::string& path) {
    // Looks at the name itself and not at what it links to, so a dangling symbolic link counts as
    // existing.
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    // An empty suffix matches nothing; otherwise the default ignoredSuffix would match every path
    // and turn every file sync into a no-op.
    return !suffix.empty() && text.size() >= suffix.size() &&
           ::strcasecmp(text.c_str() + text.size() - suffix.size(), suffix.c_str()) == 0;
}

// One open file of the layer. It shares the State with the layer and its other files, so call
// numbers run across all of them; tracked_ is null when the power model was off at opening.
class FaultyFile : public File {
public:
    FaultyFile(std::shared_ptr<File> inner, std::shared_ptr<FaultyFileIO::State> state,
               std::shared_ptr<FaultyFileIO::Tracked> tracked, std::string path)
        : inner_(std::move(inner)), state_(std::move(state)), tracked_(std::move(tracked)),
          path_(std::move(path)) {}
    ~FaultyFile() override {
        // A file closed with writes not yet synced stays open in the power model, so that a
        // cut can still take them back; any other is let go.
        if (tracked_ && tracked_->onDisk.empty()) {
            // When this entry stays in the list, its Tracked still owns a reference to the inner
            // file, which keeps that file open after this wrapper is gone.
            auto& list = state_->tracked;
            list.erase(std::remove(list.begin(), list.end(), tracked_), list.end());
        }
    }

    bool read(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got) override {
        if (state_->hit())
            return injected("input/output error");
        return inner_->read(offset, buffer, size, got);
    }
    bool write(std::uint64_t offset, const void* data, std::size_t size) override {
        // The result is kept and not acted on at once, because each fault treats a write
        // differently. The power check must come next: hit() may just have cut the power, and a
        // cut releases the file that remember() reads through.
        bool hit = state_->hit(true);
        if (state_->powerOff)
            return injected("input/output error");
        // The old bytes have to be saved before any branch below overwrites them, including the
        // partial writes of a full disk or a short write. Size 0 is left out since remember()
        // computes offset + size - 1.
        if (tracked_ && size > 0 && !tracked_->remember(offset, size))
            return injected("input/output error");
        // Tests `fired` and not `hit`, because hit() is true for the chosen call alone while a
        // full disk stays full until the next arm(). Writes inside the current size still succeed.
        if (state_->fault == FaultyFileIO::Fault::DiskFull && state_->fired) {
            std::uint64_t current = 0;
            if (!inner_->size(current))
                return false;
            // With a file of 1000 bytes, a write of 200 at 900 stores the first 100 and then
            // fails; one that starts at or past 1000 stores nothing.
            if (offset + size > current) {
                // Fill what is left of the existing file, as a full disk would.
                if (offset < current)
                    inner_->write(offset, data, static_cast<std::size_t>(current - offset));
                return injected("no space left on device");
            }
            return inner_->write(offset, data, size);
        }
        if (!hit)
            return inner_->write(offset, data, size);
        // Half is rounded down: 5 bytes store 2. A write of one byte stores nothing.
        if (state_->fault == FaultyFileIO::Fault::ShortWrite && size > 1)
            inner_->write(offset, data, size / 2);
        return injected("input/output error");
    }
    bool truncate(std::uint64_t size) override {
        // A full disk does not stop this call, but hit() still runs first so that the call is
        // counted.
        if (state_->hit(true) && state_->fault != FaultyFileIO::Fault::DiskFull)
            return injected("input/output error");
        if (state_->powerOff)
            return injected("input/output error");
        if (!inner_->truncate(size))
            return false;
        // Told only after the inner truncate succeeded, as the record must follow the file's real
        // size.
        if (tracked_)
            tracked_->truncated(size);
        return true;
    }
    bool sync() override {
        if (state_->hit(true) && state_->fault != FaultyFileIO::Fault::DiskFull)
            return injected("input/output error");
        if (state_->powerOff)
            return injected("input/output error");
        // Comes before the tracked branch, so the saved sectors remain and a later cut can still
        // take those writes back.
        if (endsWithIgnoringCase(path_, state_->ignoredSuffix))
            return true;
        // With the power model a sync only moves the point a cut returns to; the inner file is not
        // synced.
        if (tracked_) {
            tracked_->synced();
            return true;
        }
        return state_->skipSyncs || inner_->sync();
    }
    bool size(std::uint64_t& size) override {
        if (state_->hit() && state_->fault != FaultyFileIO::Fault::DiskFull)
            return injected("input/output error");
        return inner_->size(size);
    }
    std::string errorText() const override { return error_.empty() ? inner_->errorText() : error_; }

private:
    bool injected(const char* text) {
        error_ = text;
        return false;
    }
    std::shared_ptr<File> inner_;
    std::shared_ptr<FaultyFileIO::State> state_;
    std::shared_ptr<FaultyFileIO::Tracked> tracked_;
    std::string path_;
    std::string error_;
};

} // namespace

bool FaultyFileIO::Tracked::remember(std::uint64_t offset, std::size_t size) {
    // A write of 20 bytes at 500 touches sectors 0 (500 / 512) to 1 (519 / 512). The size must not
    // be 0: at offset 0 the last sector would wrap around to a huge number.
    for (std::uint64_t s = offset / kSector; s <= (offset + size - 1) / kSector; ++s) {
        // Only the first write since the last sync saves a sector. Later ones would read unsynced
        // bytes and lose what the disk holds.
        if (onDisk.count(s))
            continue;
        std::vector<unsigned char> bytes;
        const std::uint64_t from = s * kSector;
        // A sector wholly past the disk's size is recorded with no bytes. One that straddles it
        // keeps the part on disk: with diskSize 1000, sector 1 keeps 488 bytes.
        if (from < diskSize) {
            bytes.resize(static_cast<std::size_t>(std::min(kSector, diskSize - from)));
            std::size_t got = 0;
            if (!file->read(from, bytes.data(), bytes.size(), got))
                return false;
            bytes.resize(got);
        }
        onDisk.emplace(s, std::move(bytes));
    }
    return true;
}

void FaultyFileIO::Tracked::truncated(std::uint64_t size) {
    // The new size counts as on disk at once, so saved bytes beyond it must go or a cut would
    // write them back. Cut to 700, sector 1 keeps 188 bytes and sector 2, which starts at 1024, is
    // erased.
    diskSize = size;
    for (auto it = onDisk.begin(); it != onDisk.end();) {
        const std::uint64_t from = it->first * kSector;
        if (from >= size) {
            it = onDisk.erase(it);
            continue;
        }
        if (from + it->second.size() > size)
            it->second.resize(static_cast<std::size_t>(size - from));
        ++it;
    }
}

void FaultyFileIO::Tracked::synced() {
    onDisk.clear();
    std::uint64_t size = 0;
    // If the size can't be read, the previous disk size stands.
    if (file->size(size))
        diskSize = size;
}

void FaultyFileIO::Tracked::powerOff(PowerLoss loss, std::mt19937& random) {
    std::uint64_t current = 0;
    if (onDisk.empty() || !file->size(current))
        return;
    // The fate of every sector is settled before anything is written, because the final size
    // depends on whether a kept sector reaches past the disk's size.
    std::map<std::uint64_t, bool> kept;
    bool keptPastDiskSize = false;
    for (const auto& [s, bytes] : onDisk) {
        const bool keep =
            loss == PowerLoss::KeepAll || (loss == PowerLoss::Tear && (random() & 1) != 0);
        kept[s] = keep;
        if (keep && (s + 1) * kSector > diskSize)
            keptPastDiskSize = true;
    }
    // Growth survives if a kept sector lies past the old size; if none does, DropAll takes the old
    // size and Tear picks either at random. So a torn file can keep its new length with its new
    // data lost.
    std::uint64_t finalSize = current;
    if (current > diskSize && !keptPastDiskSize &&
        (loss == PowerLoss::DropAll || (random() & 1) != 0))
        finalSize = diskSize;
    for (const auto& [s, bytes] : onDisk) {
        if (kept[s])
            continue;
        const std::uint64_t from = s * kSector;
        if (!bytes.empty())
            file->write(from, bytes.data(), bytes.size());
        // Where the file stays longer than the disk's bytes, the dropped part reads as zeros. With
        // diskSize 1000 and a final size of 3000, a dropped sector 1 gets its 488 bytes back, then
        // zeros from 1000 to 1024. If the final size is 1000, nothing is zeroed.
        const std::uint64_t zerosFrom = from + bytes.size();
        const std::uint64_t zerosTo = std::min(from + kSector, finalSize);
        if (zerosTo > zerosFrom) {
            std::vector<unsigned char> zeros(static_cast<std::size_t>(zerosTo - zerosFrom), 0);
            file->write(zerosFrom, zeros.data(), zeros.size());
        }
    }
    if (finalSize != current)
        file->truncate(finalSize);
    onDisk.clear();
}

bool FaultyFileIO::State::hit(bool changes) {
    // Counted before any test, so calls that fail and calls after a cut have numbers too.
    ++calls;
    if (changes && firstChange == 0)
        firstChange = calls;
    if (powerOff)
        return true;
    // Equality makes the fault strike one call: armed with 3, call 4 goes through again, unless
    // the fault was a full disk or a power cut, which last.
    if (failAt != 0 && calls == failAt) {
        if (fault == FaultyFileIO::Fault::Exit)
            ::_exit(FaultyFileIO::kExitStatus);
        fired = true;
        // The disk state is rebuilt here, before the caller goes on, so callers must not touch the
        // file once this returns true with the power off.
        if (fault == FaultyFileIO::Fault::PowerCut)
            cutPower();
        return true;
    }
    return false;
}

void FaultyFileIO::State::cutPower() {
    powerOff = true;
    for (const auto& t : tracked) {
        t->powerOff(loss, random);
        t->file.reset();
    }
    tracked.clear();
    // The folders' changes: the first `kept` of them reached the disk, the rest are undone,
    // the last first, so that each undo finds the names as its change left them.
    std::size_t kept = names.size();
    // With three changes a torn cut keeps 0 to 3 of them. If it keeps 1, the third is undone, then
    // the second, and the first is settled.
    if (loss == PowerLoss::DropAll)
        kept = 0;
    else if (loss == PowerLoss::Tear && !names.empty())
        kept = random() % (names.size() + 1);
    for (std::size_t i = names.size(); i > kept; --i)
        names[i - 1].undo();
    for (std::size_t i = 0; i < kept; ++i)
        names[i].settle();
    names.clear();
}

FaultyFileIO::State::~State() {
    // The power stayed on: every change is as it was made.
    for (const NameChange& c : names)
        c.settle();
}

void FaultyFileIO::NameChange::undo() const {
    std::error_code ec;
    switch (kind) {
    case Kind::Created:
        fs::remove(path, ec);
        break;
    case Kind::Renamed:
        // The renamed file has to move back first; restoring the kept link to `path` before that
        // would replace it.
        fs::rename(path, from, ec);
        if (!kept.empty())
            fs::rename(kept, path, ec);
        break;
    case Kind::Removed:
        if (!kept.empty())
            fs::rename(kept, path, ec);
        break;
    }
}

void FaultyFileIO::NameChange::settle() const {
    std::error_code ec;
    if (!kept.empty())
        fs::remove(kept, ec);
}

const char* FaultyFileIO::describe(PowerLoss loss) {
    return loss == PowerLoss::KeepAll   ? "unsynced writes kept"
           : loss == PowerLoss::DropAll ? "unsynced writes dropped"
                                        : "unsynced writes torn";
}

FaultyFileIO::FaultyFileIO(std::shared_ptr<FileIO> inner)
    : inner_(std::move(inner)), state_(std::make_shared<State>()) {}

void FaultyFileIO::arm(std::uint64_t n, Fault fault) {
    // Starts a new count but leaves the power model, unsynced sectors and pending name changes
    // alone. Nor does it bring the power back after a cut.
    state_->calls = 0;
    state_->firstChange = 0;
    state_->failAt = n;
    state_->fault = fault;
    state_->fired = false;
}

void FaultyFileIO::modelPower(PowerLoss loss, std::uint32_t seed) {
    state_->powerModel = true;
    state_->loss = loss;
    // Torn cuts draw from this one generator, so the same seed and the same sequence of calls give
    // the same outcome.
    state_->random.seed(seed);
}

void FaultyFileIO::cutPower() {
    state_->fired = true;
    state_->cutPower();
}

std::unique_ptr<File> FaultyFileIO::open(const std::string& path, bool create, OpenResult& result,
                                         std::string& errorText) {
    return track(path, create, result, errorText,
                 [&] { return inner_->open(path, create, result, errorText); });
}

std::unique_ptr<File> FaultyFileIO::openToRead(const std::string& path, OpenResult& result,
                                               std::string& errorText) {
    return track(path, false, result, errorText,
                 [&] { return inner_->openToRead(path, result, errorText); });
}

std::unique_ptr<File> FaultyFileIO::track(const std::string& path, bool create, OpenResult& result,
                                          std::string& errorText,
                                          const std::function<std::unique_ptr<File>()>& opening) {
    if (state_->hit(create) && state_->fault != Fault::DiskFull) {
        result = OpenResult::Failed;
        errorText = "input/output error";
        return nullptr;
    }
    // Must be asked before opening, since afterwards a created file can't be told from one that
    // was there.
    const bool isNew = state_->powerModel && !exists(path);
    std::shared_ptr<File> file = opening();
    // A create that failed part way may have left the name.
    if (isNew && exists(path))
        state_->names.push_back({NameChange::Kind::Created, folderOfFile(path), path, {}, {}});
    if (!file)
        return nullptr;
    std::shared_ptr<Tracked> tracked;
    if (state_->powerModel) {
        tracked = std::make_shared<Tracked>();
        tracked->path = path;
        tracked->file = file;
        // Asked of the inner file directly, so it takes no call number. What the file holds at
        // opening counts as on disk.
        file->size(tracked->diskSize);
        state_->tracked.push_back(tracked);
    }
    return std::make_unique<FaultyFile>(std::move(file), state_, std::move(tracked), path);
}

std::string FaultyFileIO::findCaseInsensitive(const std::string& folder, const std::string& name) {
    // Passed straight on: a lookup is not counted and no fault applies to it.
    return inner_->findCaseInsensitive(folder, name);
}

bool FaultyFileIO::rename(const std::string& from, const std::string& to, std::string& errorText) {
    if (state_->hit(true) && state_->fault != Fault::DiskFull) {
        errorText = "input/output error";
        return false;
    }
    if (!state_->powerModel)
        return inner_->rename(from, to, errorText);
    // The link to the file now at `to` must be made before the rename, which takes that name away
    // from it. If the rename fails, settle() removes the extra link and nothing is listed.
    NameChange change{NameChange::Kind::Renamed, folderOfFile(to), to, from, keepLink(to)};
    if (!inner_->rename(from, to, errorText)) {
        change.settle();
        return false;
    }
    state_->names.push_back(std::move(change));
    return true;
}

bool FaultyFileIO::remove(const std::string& path) {
    if (state_->hit(true) && state_->fault != Fault::DiskFull)
        return false;
    if (!state_->powerModel)
        return inner_->remove(path);
    NameChange change{NameChange::Kind::Removed, folderOfFile(path), path, {}, keepLink(path)};
    if (!inner_->remove(path)) {
        change.settle();
        return false;
    }
    state_->names.push_back(std::move(change));
    return true;
}

std::string FaultyFileIO::keepLink(const std::string& path) {
    if (!exists(path))
        return {};
    // The process id and a counter shared by all layers in the process keep these hidden names
    // apart. A hard link keeps the old file's contents reachable after its name is replaced or
    // removed.
    static std::atomic<unsigned> next{0};
    const fs::path link =
        fs::path(path).parent_path() /
        (".power-model-" + std::to_string(::getpid()) + "-" + std::to_string(next++) + ".kept");
    std::error_code ec;
    fs::create_hard_link(path, link, ec);
    return ec ? std::string() : link.string();
}

bool FaultyFileIO::syncFolder(const std::string& folder, std::string& errorText) {
    if (state_->hit(true) && state_->fault != Fault::DiskFull) {
        errorText = "input/output error";
        return false;
    }
    if (state_->powerModel) {
        if (state_->ignoreFolderSyncs)
            return true;
        const std::string key = folderKey(folder);
        auto& names = state_->names;
        // The second links are removed before the entries that name them are erased. Changes in
        // other folders stay pending, in their order.
        for (const NameChange& c : names)
            if (c.folder == key)
                c.settle();
        std::erase_if(names, [&](const NameChange& c) { return c.folder == key; });
        return true;
    }
    if (state_->skipSyncs)
        return true;
    return inner_->syncFolder(folder, errorText);
}

} // namespace corvanth::table
