// The program: the command line and the knowledge-base folder.
#include "Launch.h"

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <system_error>
#include <thread>

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#ifndef CORVANTH_VERSION
#error "the build gives CORVANTH_VERSION"
#endif
#ifndef CORVANTH_SAMPLE_FROM_PROGRAM
#error "the build gives CORVANTH_SAMPLE_FROM_PROGRAM"
#endif

namespace corvanth::program {

namespace fs = std::filesystem;
using table::File;
using table::FileIO;

namespace {

// The message is kept without the program's name or a line end; answerWithoutRunning puts
// "corvanth: " before it and the usage text after it.
LaunchPlan refusal(std::string why) {
    LaunchPlan plan;
    plan.action = LaunchPlan::Action::Refuse;
    plan.message = std::move(why);
    return plan;
}

LaunchPlan answer(LaunchPlan::Action action) {
    LaunchPlan plan;
    plan.action = action;
    return plan;
}

// An absolute path without "." and ".." parts and without a trailing separator.
fs::path absoluteFolder(const fs::path& p) {
    // The path is resolved against the current folder of this moment, so this has to run before
    // main changes into the knowledge-base folder.
    fs::path normal = fs::absolute(p).lexically_normal();
    // A path that ends in a separator has an empty filename: "/kb/" becomes "/kb", and "/kb/x/.."
    // is first normalised to "/kb/" and then cut the same way. The root "/" has an empty filename
    // too and must stay whole.
    if (normal.filename().empty() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal;
}

// The XDG data folder: XDG_DATA_HOME when it is an absolute path (a relative one is to be
// ignored), else ~/.local/share. Empty when neither can be known.
fs::path dataHome(const LaunchEnvironment& env) {
    if (!env.xdgDataHome.empty() && fs::path(env.xdgDataHome).is_absolute())
        return fs::path(env.xdgDataHome).lexically_normal();
    if (!env.home.empty())
        return fs::path(env.home) / ".local" / "share";
    return {};
}

std::string inQuotes(const fs::path& p) {
    return "\"" + p.string() + "\"";
}

// For a folder ".../sample" this gives ".sample-copy.". makeTemporaryFolder and removeLeftovers
// both build on it, so a change here changes what is made and what is swept away together. The
// lock file ".sample.lock" does not begin with it and so survives the sweep.
std::string copyPrefix(const fs::path& folder) {
    return "." + folder.filename().string() + "-copy.";
}

// The lock taken while a copy is made, so that two starts at once do not both make one.
class CopyLock {
public:
    // On success `error` is left untouched; on failure it says why and the object tests false.
    CopyLock(FileIO& io, const fs::path& path, std::string& error) {
        using namespace std::chrono_literals;
        FileIO::OpenResult result = FileIO::OpenResult::Ok;
        std::string text;
        // Up to 100 tries with 100 ms after each give another start about ten seconds to finish
        // its copy. Any failure other than InUse ends the loop at once, since waiting is meant for
        // a held lock.
        for (int attempt = 0; attempt < 100; ++attempt) {
            file_ = io.open(path.string(), true, result, text);
            if (file_ || result != FileIO::OpenResult::InUse)
                break;
            std::this_thread::sleep_for(100ms);
        }
        if (!file_)
            error = result == FileIO::OpenResult::InUse
                        ? "Another start of Corvanth is still making the copy of the sample (" +
                              path.string() + " is held); try again when it has started."
                        : "Cannot create " + path.string() + ": " + text;
    }
    explicit operator bool() const { return file_ != nullptr; }

private:
    // Keeps the lock file open for as long as this object lives, so the object must outlive all
    // the work it guards.
    std::unique_ptr<File> file_;
};

// Removes what copies cut short left beside the folder.
void removeLeftovers(const fs::path& folder) {
    // Call this only with the CopyLock held: without it, the half-made copy of another start would
    // match the prefix and be deleted under it.
    const std::string prefix = copyPrefix(folder);
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder.parent_path(), ec)) {
        if (e.path().filename().string().rfind(prefix, 0) == 0) {
            // A leftover that cannot be removed does not stop the start. The next copy gets a
            // fresh name from mkdtemp, so the old one is not in its way.
            std::error_code ignored;
            fs::remove_all(e.path(), ignored);
        }
    }
}

// A new folder beside `folder`, named so that removeLeftovers finds it.
fs::path makeTemporaryFolder(const fs::path& folder, std::string& error) {
    // The folder lies in the same parent as its final place, so that putting it there is a plain
    // rename and not a second copy.
    std::string pattern = (folder.parent_path() / (copyPrefix(folder) + "XXXXXX")).string();
    // mkdtemp writes the chosen letters over the six X's in `pattern` itself, which is why the
    // string must be writable and is returned as the folder's name.
    if (!::mkdtemp(pattern.data())) {
        error = "Cannot create a folder beside " + inQuotes(folder) + ": " +
                std::generic_category().message(errno);
        return {};
    }
    return pattern;
}

bool copyFile(FileIO& io, const fs::path& from, const fs::path& to, std::string& error) {
    FileIO::OpenResult result = FileIO::OpenResult::Ok;
    std::string text;
    const std::unique_ptr<File> in = io.openToRead(from.string(), result, text);
    if (!in) {
        error = "Cannot read " + from.string() + ": " + text;
        return false;
    }
    const std::unique_ptr<File> out = io.open(to.string(), true, result, text);
    if (!out) {
        error = "Cannot create " + to.string() + ": " + text;
        return false;
    }
    // The size is taken once, before the loop, and sets how much is copied. An empty file skips
    // the loop but is still created and synced.
    std::uint64_t size = 0;
    if (!in->size(size)) {
        error = "Cannot read " + from.string() + ": " + in->errorText();
        return false;
    }
    std::vector<char> buffer(std::size_t{64} * 1024);
    for (std::uint64_t at = 0; at < size;) {
        std::size_t got = 0;
        // Reading nothing before `size` is reached means the file has become shorter. It has to
        // count as a failure, because `at` would stop advancing and the loop would not end.
        if (!in->read(at, buffer.data(), buffer.size(), got) || got == 0) {
            error = "Cannot read " + from.string() + ": " +
                    (got == 0 ? std::string("it ended early") : in->errorText());
            return false;
        }
        if (!out->write(at, buffer.data(), got)) {
            error = "Cannot write " + to.string() + ": " + out->errorText();
            return false;
        }
        // Advances by what was read, not by the buffer's size. With full reads, a file of 150000
        // bytes goes in pieces of 65536, 65536 and 18928.
        at += got;
    }
    if (!out->sync()) {
        error = "Cannot write " + to.string() + ": " + out->errorText();
        return false;
    }
    return true;
}

// Copies the files and folders under `from` into the empty folder `to`, every file and folder
// written through to disk.
bool copyTree(FileIO& io, const fs::path& from, const fs::path& to, std::string& error) {
    // Holds the folders to be synced at the end, beginning with `to` itself, which the walk below
    // does not visit.
    std::vector<fs::path> folders{to};
    std::error_code ec;
    fs::recursive_directory_iterator it(from, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Carries the place below `from` over to `to`: with `from` as /s/sample, the entry
        // /s/sample/a/b goes to `to`/a/b. The walk gives a folder before its contents, so the
        // parent of each target exists by then.
        const fs::path target = to / it->path().lexically_relative(from);
        if (it->is_directory(ec)) {
            // create_directory also returns false, with no error code, when the folder exists
            // already; hence the two texts below.
            if (!fs::create_directory(target, ec)) {
                error = "Cannot create " + inQuotes(target) + ": " +
                        (ec ? ec.message() : std::string("it is there already"));
                return false;
            }
            folders.push_back(target);
        } else if (it->is_regular_file(ec)) {
            if (!copyFile(io, it->path(), target, error))
                return false;
        } else {
            error = "Cannot copy " + it->path().string() + ": it is neither a file nor a folder.";
            return false;
        }
    }
    // The loop also ends when opening or advancing the iterator fails, so a walk cut short must be
    // told apart here from one that reached its end.
    if (ec) {
        error = "Cannot copy " + inQuotes(from) + " to " + inQuotes(to) + ": " + ec.message();
        return false;
    }
    std::string text;
    // Folders are synced after the whole walk, when the entries of their files and subfolders have
    // been made; syncing earlier would miss entries added later.
    for (const fs::path& f : folders) {
        if (!io.syncFolder(f.string(), text)) {
            error = "Cannot write " + f.string() + ": " + text;
            return false;
        }
    }
    return true;
}

// The name of a file in `folder` that a running program holds, or empty.
std::string fileInUse(FileIO& io, const fs::path& folder) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec))
            continue;
        FileIO::OpenResult result = FileIO::OpenResult::Ok;
        std::string text;
        // The opened file is dropped at once; just the result matters. A file that fails to open
        // for another reason does not count as held, and subfolders are not searched.
        io.openToRead(e.path().string(), result, text);
        if (result == FileIO::OpenResult::InUse)
            return e.path().filename().string();
    }
    return {};
}

// Puts the copy in `made` in the place of `folder`; an old copy there is moved aside first and
// removed after. False, with the old copy back in its place, when that cannot be done. (The
// power gone between the two renames leaves no copy, and the next start makes one, as --fresh
// asked; what is aside goes with the leftovers.)
bool putInPlace(FileIO& io, const fs::path& made, const fs::path& folder, bool replacing,
                std::string& error) {
    std::string text;
    // The name is that of the temporary folder plus ".old", so it still begins with copyPrefix and
    // removeLeftovers finds it if the program ends before the removal below.
    const fs::path aside = made.string() + ".old";
    if (replacing && !io.rename(folder.string(), aside.string(), text)) {
        error = "Cannot move the old copy " + inQuotes(folder) + " aside: " + text;
        return false;
    }
    // The old copy has to be out of the way by now, as a folder cannot be renamed onto one that is
    // not empty.
    if (!io.rename(made.string(), folder.string(), text)) {
        error = "Cannot rename the new copy into " + inQuotes(folder) + ": " + text;
        std::string ignored;
        if (replacing)
            io.rename(aside.string(), folder.string(), ignored);
        return false;
    }
    // Both renames changed the parent folder, so it is synced before the old copy is deleted.
    // Otherwise a power cut could lose the new name after the old data had gone.
    if (!io.syncFolder(folder.parent_path().string(), text)) {
        error = "Cannot write " + folder.parent_path().string() + ": " + text;
        return false;
    }
    if (replacing) {
        std::error_code ignored;
        fs::remove_all(aside, ignored);
    }
    return true;
}

} // namespace

LaunchEnvironment processEnvironment() {
    LaunchEnvironment env;
    std::error_code ec;
    // On Linux this link names the running executable, whatever the current folder or the way it
    // was called. If it cannot be read, the current folder is used instead.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    env.programFolder = ec ? fs::current_path(ec) : self.parent_path();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"))
        env.xdgDataHome = xdg;
    // An empty HOME counts as unset, and the home folder then comes from the user's entry in the
    // password database.
    if (const char* home = std::getenv("HOME"); home && *home)
        env.home = home;
    else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        env.home = user->pw_dir;
    return env;
}

fs::path installedSample(const fs::path& programFolder) {
    // Works on the text of the path alone: /usr/bin with "../share/corvanth/sample" gives
    // /usr/share/corvanth/sample. Whether it exists is tested in prepareOwnCopy, and only when a
    // copy has to be made.
    return (programFolder / CORVANTH_SAMPLE_FROM_PROGRAM).lexically_normal();
}

LaunchPlan planLaunch(const std::vector<std::string>& arguments, const LaunchEnvironment& env) {
    bool fresh = false;
    bool optionsEnded = false;
    std::vector<std::string> folders;
    for (const std::string& a : arguments) {
        if (!optionsEnded && a == "--") {
            // From here on an argument beginning with "-" is taken as a folder, so "corvanth --
            // -notes" names the folder "-notes". A lone "-" is a folder name even without this.
            optionsEnded = true;
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            // Arguments are judged from left to right and the first answer wins: "--fresh --help"
            // shows the help, while an unknown option before --help is refused. Folders are
            // counted after the loop, so --help also wins over two folders.
            if (a == "--help" || a == "-h")
                return answer(LaunchPlan::Action::Help);
            if (a == "--version")
                return answer(LaunchPlan::Action::Version);
            if (a != "--fresh")
                return refusal("unknown option " + a);
            fresh = true;
        } else {
            folders.push_back(a);
        }
    }
    if (folders.size() > 1)
        return refusal("one knowledge-base folder at most, not " + std::to_string(folders.size()));
    LaunchPlan plan;
    if (folders.size() == 1) {
        if (fresh)
            return refusal("--fresh makes a new copy of the sample and takes no FOLDER");
        std::error_code ec;
        if (folders[0].empty() || !fs::is_directory(folders[0], ec))
            return refusal(inQuotes(folders[0]) + " is not a folder");
        plan.folder = absoluteFolder(folders[0]);
        return plan;
    }
    const fs::path data = dataHome(env);
    if (data.empty())
        return refusal(
            "no place for the copy of the sample: neither XDG_DATA_HOME nor HOME is set");
    // Only the path is decided here; nothing is created on disk until prepareOwnCopy runs.
    plan.folder = data / "corvanth" / "sample";
    plan.ownCopy = true;
    plan.fresh = fresh;
    plan.sample = installedSample(env.programFolder);
    return plan;
}

std::string usageText() {
    return "usage: corvanth [--fresh | FOLDER]\n";
}

std::string helpText() {
    return usageText() +
           "\n"
           "Corvanth, a knowledge engine for writers: pick a probe term, and Corvanth follows\n"
           "the links of a cross-linked knowledge base to the citations that the term reaches.\n"
           "\n"
           "Without FOLDER, Corvanth runs on its own copy of the sample knowledge base in\n"
           "$XDG_DATA_HOME/corvanth/sample (by default ~/.local/share/corvanth/sample), made\n"
           "at the first start and kept from then on, with your history and settings.\n"
           "\n"
           "  --fresh      replace that copy with a new one of the sample (what you did in it\n"
           "               is gone), then run on it\n"
           "  FOLDER       run in FOLDER, a knowledge base of your own (the nine tables, their\n"
           "               indexes and BROWSER.STG), on its tables as they are\n"
           "  -h, --help   show this help and end\n"
           "  --version    show the version and end\n"
           "\n"
           "Qt's own settings come from the environment (QT_QPA_PLATFORM, QT_SCALE_FACTOR).\n";
}

std::string versionText() {
    // The version is joined to its neighbours as adjacent literals, so the build must define
    // CORVANTH_VERSION as a quoted string.
    return "corvanth " CORVANTH_VERSION "\n";
}

int answerWithoutRunning(const LaunchPlan& plan, std::ostream& out, std::ostream& err) {
    switch (plan.action) {
    case LaunchPlan::Action::Help:
        out << helpText();
        return 0;
    case LaunchPlan::Action::Version:
        out << versionText();
        return 0;
    case LaunchPlan::Action::Refuse:
    // main does not call this for Run; the case is listed so that the switch covers every action,
    // and it would end like a refusal.
    case LaunchPlan::Action::Run:
        break;
    }
    err << "corvanth: " << plan.message << "\n"
        << usageText() << "Try 'corvanth --help' for more.\n";
    return 2;
}

bool prepareOwnCopy(const LaunchPlan& plan, FileIO& io, std::string& error) {
    const fs::path& folder = plan.folder;
    std::error_code ec;
    // create_directories returns false when the folder exists already, so the error code is tested
    // and not the result. The parent must exist before the lock file can be created in it.
    if (fs::create_directories(folder.parent_path(), ec); ec) {
        error = "Cannot create " + inQuotes(folder.parent_path()) + ": " + ec.message();
        return false;
    }
    // The lock lies beside the folder and not in it, because the folder itself is renamed. It is
    // held until this function returns, over the sweep, the check, the copying and the renames.
    const CopyLock lock(io, folder.parent_path() / ("." + folder.filename().string() + ".lock"),
                        error);
    if (!lock)
        return false;
    removeLeftovers(folder);
    // Checked after the lock is taken, so a start that waited for another finds that one's
    // finished copy and keeps it. symlink_status does not follow links, so even a link with no
    // target counts as being there.
    const bool there = fs::exists(fs::symlink_status(folder, ec));
    if (there && !plan.fresh)
        return true;
    if (!fs::is_directory(plan.sample, ec)) {
        error = "The sample knowledge base is not installed: " + inQuotes(plan.sample) +
                " is not a folder.";
        return false;
    }
    if (there) {
        // Asked before any copying, so that a refusal leaves the disk as it is and costs no time.
        if (const std::string held = fileInUse(io, folder); !held.empty()) {
            error = "The copy of the sample in " + inQuotes(folder) + " is in use (" + held +
                    " is held by a running Corvanth); end that Corvanth before making a new copy.";
            return false;
        }
    }
    const fs::path made = makeTemporaryFolder(folder, error);
    if (made.empty())
        return false;
    // putInPlace runs only after the whole tree has been copied and synced, so a partial copy does
    // not reach the final name. On failure the temporary folder is removed, if it still has that
    // name.
    if (!copyTree(io, plan.sample, made, error) || !putInPlace(io, made, folder, there, error)) {
        std::error_code ignored;
        fs::remove_all(made, ignored);
        return false;
    }
    return true;
}

} // namespace corvanth::program
