// The program's command line and its knowledge-base folder (program/Launch.h): what each command
// line asks for, where the user's own copy of the sample goes, and that the copy is made whole or
// not at all: a failed or killed copy never leaves part of one in its place, an earlier copy
// stays as it was, and what a copy cut short left behind goes with the next one.
#include "program/Launch.h"

#include "table/FaultyFileIO.h"
#include "table/FileIO.h"

#include "TableTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using corvanth::program::LaunchEnvironment;
using corvanth::program::LaunchPlan;
using corvanth::program::planLaunch;
using corvanth::program::prepareOwnCopy;
using corvanth::table::FaultyFileIO;
using corvanth::table::FileIO;
using Action = LaunchPlan::Action;

using corvanth::table::test::TempDir;

void writeFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A folder as its files' bytes and its folders, by relative path (folders end with "/").
using Tree = std::map<std::string, std::string>;
Tree treeOf(const fs::path& root) {
    Tree tree;
    if (!fs::exists(root))
        return tree;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string name = e.path().lexically_relative(root).string();
        if (e.is_directory())
            tree[name + "/"] = "";
        else
            tree[name] = readFile(e.path());
    }
    return tree;
}

// What is beside the copy's folder other than the folder and the lock.
std::vector<std::string> leftoversBeside(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder.parent_path())) {
        const std::string name = e.path().filename().string();
        if (name != folder.filename().string() && name != ".sample.lock")
            found.push_back(name);
    }
    return found;
}

// ---- the command line ----------------------------------------------------------------------

struct CommandLine {
    std::vector<std::string> arguments; // DIR: a folder; FILE: a file; MISSING: nothing there
    Action action;
    std::string folder; // Run: "own" for the copy of the sample, else the folder's path
    bool fresh;
    std::string message; // Refuse: part of the reason
};

class CommandLines : public testing::TestWithParam<CommandLine> {};

TEST_P(CommandLines, AskForWhatTheyName) {
    const CommandLine& c = GetParam();
    TempDir dir;
    const fs::path folder = dir.path() / "kb";
    fs::create_directory(folder);
    fs::create_directory(dir.path() / "-odd");
    writeFile(dir.path() / "file", "x");
    // Relative names are taken from the current folder.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    std::vector<std::string> arguments;
    for (std::string a : c.arguments) {
        if (a.rfind("DIR", 0) == 0)
            a = folder.string() + a.substr(3);
        else if (a == "FILE")
            a = (dir.path() / "file").string();
        else if (a == "MISSING")
            a = (dir.path() / "missing").string();
        arguments.push_back(a);
    }
    const LaunchEnvironment env{"/opt/corvanth/bin", "", "/home/someone"};
    const LaunchPlan plan = planLaunch(arguments, env);
    fs::current_path(before);

    ASSERT_EQ(int(plan.action), int(c.action)) << plan.message;
    if (c.action == Action::Refuse) {
        EXPECT_NE(plan.message.find(c.message), std::string::npos) << plan.message;
        return;
    }
    if (c.action != Action::Run)
        return;
    EXPECT_EQ(plan.ownCopy, c.folder == "own");
    EXPECT_EQ(plan.fresh, c.fresh);
    if (c.folder == "own") {
        EXPECT_EQ(plan.folder, fs::path("/home/someone/.local/share/corvanth/sample"));
        EXPECT_EQ(plan.sample, fs::path("/opt/corvanth/share/corvanth/sample"));
    } else {
        std::string expected = c.folder;
        if (expected.rfind("DIR", 0) == 0)
            expected = folder.string();
        else
            expected = (dir.path() / expected).string();
        EXPECT_EQ(plan.folder, fs::path(expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Launch, CommandLines,
    testing::Values(
        CommandLine{{}, Action::Run, "own", false, ""},
        CommandLine{{"--fresh"}, Action::Run, "own", true, ""},
        CommandLine{{"DIR"}, Action::Run, "DIR", false, ""},
        CommandLine{{"DIR/"}, Action::Run, "DIR", false, ""},
        CommandLine{{"DIR/../kb/."}, Action::Run, "DIR", false, ""},
        CommandLine{{"kb"}, Action::Run, "kb", false, ""},
        CommandLine{{"--", "-odd"}, Action::Run, "-odd", false, ""},
        CommandLine{{"--help"}, Action::Help, "", false, ""},
        CommandLine{{"-h"}, Action::Help, "", false, ""},
        CommandLine{{"--version"}, Action::Version, "", false, ""},
        CommandLine{{"--bogus"}, Action::Refuse, "", false, "unknown option --bogus"},
        CommandLine{{"-odd"}, Action::Refuse, "", false, "unknown option -odd"},
        CommandLine{{"FILE"}, Action::Refuse, "", false, "is not a folder"},
        CommandLine{{"MISSING"}, Action::Refuse, "", false, "is not a folder"},
        CommandLine{{""}, Action::Refuse, "", false, "is not a folder"},
        CommandLine{{"DIR", "DIR"}, Action::Refuse, "", false, "one knowledge-base folder at most"},
        CommandLine{{"--fresh", "DIR"}, Action::Refuse, "", false, "takes no FOLDER"},
        CommandLine{{"DIR", "--fresh"}, Action::Refuse, "", false, "takes no FOLDER"}));

struct DataHome {
    std::string xdgDataHome, home;
    std::string folder; // empty: refused
};

TEST(Launch, TheOwnCopyIsInTheXdgDataFolder) {
    const DataHome cases[] = {
        {"/data", "/home/u", "/data/corvanth/sample"},
        {"/data/", "/home/u", "/data/corvanth/sample"},
        {"", "/home/u", "/home/u/.local/share/corvanth/sample"},
        // A relative XDG_DATA_HOME is to be ignored.
        {"data", "/home/u", "/home/u/.local/share/corvanth/sample"},
        {"", "", ""},
    };
    for (const DataHome& c : cases) {
        const LaunchPlan plan =
            planLaunch({}, LaunchEnvironment{"/usr/bin", c.xdgDataHome, c.home});
        const std::string what = "XDG_DATA_HOME \"" + c.xdgDataHome + "\", HOME \"" + c.home + "\"";
        if (c.folder.empty()) {
            EXPECT_EQ(int(plan.action), int(Action::Refuse)) << what;
            EXPECT_NE(plan.message.find("HOME"), std::string::npos) << plan.message;
        } else {
            EXPECT_EQ(plan.folder, fs::path(c.folder)) << what;
            EXPECT_EQ(plan.sample, fs::path("/usr/share/corvanth/sample")) << what;
        }
    }
}

TEST(Launch, HelpAndVersionPrintAndEndWellRefusalsEndWithStatusTwo) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out, err;
    };
    const Case cases[] = {
        {{"--help"}, 0, "usage: corvanth [--fresh | FOLDER]", ""},
        {{"--version"}, 0, std::string("corvanth ") + CORVANTH_VERSION + "\n", ""},
        {{"--bogus"},
         2,
         "",
         "corvanth: unknown option --bogus\nusage: corvanth [--fresh | FOLDER]"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        const int status = corvanth::program::answerWithoutRunning(
            planLaunch(c.arguments, LaunchEnvironment{"/usr/bin", "", "/home/u"}), out, err);
        EXPECT_EQ(status, c.status) << c.arguments[0];
        EXPECT_EQ(out.str().rfind(c.out, 0), 0u) << out.str();
        EXPECT_EQ(err.str().rfind(c.err, 0), 0u) << err.str();
        EXPECT_EQ(out.str().empty(), c.out.empty()) << out.str();
        EXPECT_EQ(err.str().empty(), c.err.empty()) << err.str();
    }
    std::ostringstream out, err;
    corvanth::program::answerWithoutRunning(planLaunch({"--help"}, {}), out, err);
    for (const char* option :
         {"--fresh", "FOLDER", "--help", "--version", "~/.local/share/corvanth/sample"})
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
}

// ---- the copy of the sample ----------------------------------------------------------------

// A sample of a few files, one larger than a copy's buffer, and a folder of pages; the copy is
// made in <temp>/data/corvanth/sample.
class OwnCopy : public testing::Test {
protected:
    void SetUp() override {
        std::string big;
        for (int i = 0; i < 20000; ++i)
            big += "record " + std::to_string(i) + ";";
        writeFile(sample() / "HALVOREN.DBF", big);
        writeFile(sample() / "DRUME.DBT", "sample settings");
        writeFile(sample() / "BROWSER.STG", "");
        writeFile(sample() / "pages" / "start.htm", "<p>start</p>");
        plan.action = Action::Run;
        plan.ownCopy = true;
        plan.folder = dir.path() / "data" / "corvanth" / "sample";
        plan.sample = sample();
    }
    fs::path sample() const { return dir.path() / "installed" / "sample"; }
    const fs::path& copy() const { return plan.folder; }
    bool prepare(FileIO& io, bool fresh = false) {
        LaunchPlan p = plan;
        p.fresh = fresh;
        error.clear();
        return prepareOwnCopy(p, io, error);
    }
    bool prepare(bool fresh = false) { return prepare(*corvanth::table::defaultFileIO(), fresh); }
    // The calls a whole copy makes through the file layer.
    std::uint64_t callsOfACopy(bool fresh) {
        FaultyFileIO io;
        EXPECT_TRUE(prepare(io, fresh)) << error;
        return io.calls();
    }

    TempDir dir;
    LaunchPlan plan;
    std::string error;
};

TEST_F(OwnCopy, TheFirstStartCopiesLaterStartsKeepTheCopyFreshReplacesIt) {
    fs::permissions(sample() / "DRUME.DBT",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(prepare()) << error;
    EXPECT_EQ(treeOf(copy()), treeOf(sample()));
    // The copy is the user's to write, whatever the installed files allow.
    EXPECT_EQ(access((copy() / "DRUME.DBT").c_str(), W_OK), 0);

    writeFile(copy() / "DRUME.DBT", "changed settings");
    writeFile(copy() / "MORVEL.DBT", "history");
    const Tree used = treeOf(copy());
    ASSERT_TRUE(prepare()) << error;
    EXPECT_EQ(treeOf(copy()), used) << "a later start keeps the copy as it is";

    ASSERT_TRUE(prepare(true)) << error;
    EXPECT_EQ(treeOf(copy()), treeOf(sample())) << "--fresh makes the copy anew";
    EXPECT_TRUE(leftoversBeside(copy()).empty());
}

TEST_F(OwnCopy, WithoutTheInstalledSampleNothingIsMade) {
    fs::remove_all(sample());
    EXPECT_FALSE(prepare());
    EXPECT_NE(error.find(sample().string()), std::string::npos) << error;
    EXPECT_NE(error.find("not installed"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(copy()));
}

TEST_F(OwnCopy, AFreshCopyWaitsUntilNoCorvanthRunsOnTheOldOne) {
    ASSERT_TRUE(prepare()) << error;
    writeFile(copy() / "DRUME.DBT", "changed settings");
    const Tree used = treeOf(copy());
    {
        // The running program holds its tables locked.
        FileIO::OpenResult result;
        std::string text;
        auto held = corvanth::table::defaultFileIO()->open((copy() / "DRUME.DBT").string(), false,
                                                           result, text);
        ASSERT_TRUE(held) << text;
        EXPECT_FALSE(prepare(true));
        EXPECT_NE(error.find("in use"), std::string::npos) << error;
        EXPECT_NE(error.find("DRUME.DBT"), std::string::npos) << error;
        EXPECT_EQ(treeOf(copy()), used);
    }
    ASSERT_TRUE(prepare(true)) << error;
    EXPECT_EQ(treeOf(copy()), treeOf(sample()));
}

// Every call of the copy failing in turn, or the power going at it: the folder is the whole
// copy or no copy (the first start), the old copy or the whole new one (--fresh), never part of
// one; the next start makes the copy whole. Between moving the old copy aside and renaming the
// new one in, the power leaves no copy, which the next start makes (what --fresh asked for);
// a call failing there puts the old one back.
TEST_F(OwnCopy, ACopyThatFailsNeverPassesForTheKnowledgeBase) {
    using Loss = FaultyFileIO::PowerLoss;
    struct Trial {
        const char* name;
        bool powerCut;
        std::function<void(FaultyFileIO&, std::uint64_t)> arm;
    };
    const Trial trials[] = {
        {"failing", false, [](FaultyFileIO& io, std::uint64_t n) { io.arm(n); }},
        {"power gone, unsynced writes lost", true,
         [](FaultyFileIO& io, std::uint64_t n) {
             io.modelPower(Loss::DropAll);
             io.arm(n, FaultyFileIO::Fault::PowerCut);
         }},
        {"power gone, unsynced writes torn", true,
         [](FaultyFileIO& io, std::uint64_t n) {
             io.modelPower(Loss::Tear, std::uint32_t(n));
             io.arm(n, FaultyFileIO::Fault::PowerCut);
         }},
    };
    for (const Trial& trial : trials) {
        for (const bool fresh : {false, true}) {
            auto start = [&] {
                fs::remove_all(dir.path() / "data");
                if (fresh) {
                    ASSERT_TRUE(prepare()) << error;
                    writeFile(copy() / "DRUME.DBT", "the user's settings");
                }
            };
            start();
            const Tree old = treeOf(copy());
            const std::uint64_t calls = callsOfACopy(fresh);
            ASSERT_GT(calls, 10u);
            for (std::uint64_t n = 1; n <= calls; ++n) {
                const std::string what = std::string(trial.name) +
                                         (fresh ? ", --fresh" : ", first start") + ", call " +
                                         std::to_string(n);
                start();
                FaultyFileIO io;
                trial.arm(io, n);
                const bool made = prepare(io, fresh);
                ASSERT_TRUE(io.fired()) << what;
                const Tree after = treeOf(copy());
                EXPECT_TRUE(after == old || after == treeOf(sample()) ||
                            (fresh && trial.powerCut && after.empty()))
                    << what << ": part of a copy";
                if (made) {
                    EXPECT_EQ(after, treeOf(sample())) << what;
                } else {
                    EXPECT_FALSE(error.empty()) << what;
                }
                ASSERT_TRUE(prepare(fresh)) << what << ": " << error;
                EXPECT_EQ(treeOf(copy()), treeOf(sample())) << what;
                EXPECT_TRUE(leftoversBeside(copy()).empty())
                    << what << ": " << leftoversBeside(copy())[0];
            }
        }
    }
}

// The program killed at each call of the copy in turn: nothing but a whole copy is ever in
// the folder's place, and the next start removes what the killed one left and copies anew.
TEST_F(OwnCopy, ACopyCutShortByAKillIsMadeAgainAtTheNextStart) {
    for (const bool fresh : {false, true}) {
        fs::remove_all(dir.path() / "data");
        if (fresh) {
            ASSERT_TRUE(prepare()) << error;
        }
        const std::uint64_t calls = callsOfACopy(fresh);
        for (std::uint64_t n = 1; n <= calls; ++n) {
            const std::string what =
                (fresh ? "--fresh, killed at call " : "first start, killed at call ") +
                std::to_string(n);
            fs::remove_all(dir.path() / "data");
            if (fresh) {
                ASSERT_TRUE(prepare()) << error;
                writeFile(copy() / "DRUME.DBT", "the user's settings");
            }
            const Tree old = treeOf(copy());
            const pid_t child = fork();
            if (child == 0) {
                auto io = std::make_shared<FaultyFileIO>();
                io->arm(n, FaultyFileIO::Fault::Exit);
                prepare(*io, fresh);
                _exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == FaultyFileIO::kExitStatus)
                << what << ": the child ended otherwise, status " << status;
            const Tree after = treeOf(copy());
            EXPECT_TRUE(after == old || after == treeOf(sample()) || (fresh && after.empty()))
                << what << ": part of a copy";
            ASSERT_TRUE(prepare(fresh && !after.empty() && after == old)) << what << ": " << error;
            EXPECT_TRUE(leftoversBeside(copy()).empty())
                << what << ": " << leftoversBeside(copy())[0];
            EXPECT_EQ(treeOf(copy()), treeOf(sample())) << what;
        }
    }
}

} // namespace
