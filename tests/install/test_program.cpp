// The corvanth program as a user starts it: the command line answered before anything of the
// window system starts; without a FOLDER it runs on its own copy of the sample (found through
// the build tree's installed layout), with one in that folder; a signal ends it as File > Exit
// does once the shell shows, and waits while a stop notice waits for an answer.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include "TableTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <signal.h>
#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

using corvanth::table::test::TempDir;

// The environment of a user whose home is `home`, on the offscreen platform.
QProcessEnvironment userEnvironment(const fs::path& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.string()));
    env.remove("XDG_DATA_HOME");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home.string()));
    return env;
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.insert(e.path().lexically_relative(folder).string());
    return names;
}

// Waits until the process holds `file` open; false after 30 s or when it ended.
bool waitUntilOpen(QProcess& p, const fs::path& file) {
    const fs::path fds = "/proc/" + std::to_string(p.processId()) + "/fd";
    for (int i = 0; i < 300; ++i) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fds, ec)) {
            std::error_code gone;
            if (fs::read_symlink(e.path(), gone) == file)
                return true;
        }
        if (p.state() == QProcess::NotRunning || p.waitForFinished(100))
            return false;
    }
    return false;
}

fs::path workingFolderOf(const QProcess& p) {
    std::error_code ec;
    return fs::read_symlink("/proc/" + std::to_string(p.processId()) + "/cwd", ec);
}

int verify(const fs::path& folder) {
    QProcess kb;
    kb.start(CORVANTH_KB_PATH, {"verify", QString::fromStdString(folder.string())});
    kb.waitForFinished(60000);
    return kb.exitStatus() == QProcess::NormalExit ? kb.exitCode() : -1;
}

// Sends SIGTERM to the program while it runs (a process that ended has no id, and kill(0)
// would reach this test's own process group).
void terminate(QProcess& p) {
    if (const qint64 pid = p.processId(); pid > 0)
        ::kill(pid_t(pid), SIGTERM);
}

// Ends the running program with SIGTERM and waits for its end.
void endWithSignal(QProcess& p) {
    terminate(p);
    p.waitForFinished(30000);
}

TEST(Program, TheCommandLineIsAnsweredWithoutTheWindowSystem) {
    TempDir dir;
    std::ofstream(dir.path() / "file") << "x";
    struct Case {
        QStringList arguments;
        int status;
        std::string out, err;
    };
    const QString folder = QString::fromStdString(dir.path().string());
    const Case cases[] = {
        {{"--help"}, 0, "usage: corvanth [--fresh | FOLDER]\n", ""},
        {{"--version"}, 0, std::string("corvanth ") + CORVANTH_VERSION + "\n", ""},
        {{"--bogus"}, 2, "", "corvanth: unknown option --bogus\n"},
        {{folder + "/file"},
         2,
         "",
         "corvanth: \"" + dir.path().string() + "/file\" is not a folder\n"},
        {{"--fresh", folder},
         2,
         "",
         "corvanth: --fresh makes a new copy of the sample and takes no FOLDER\n"},
        {{folder, folder}, 2, "", "corvanth: one knowledge-base folder at most"},
    };
    for (const Case& c : cases) {
        const std::string what = c.arguments.join(' ').toStdString();
        QProcess p;
        // No display to connect to: a window system start would end the program.
        QProcessEnvironment env = userEnvironment(dir.path());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        p.setProcessEnvironment(env);
        p.start(CORVANTH_PROGRAM, c.arguments);
        ASSERT_TRUE(p.waitForFinished(30000)) << what;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(p.exitCode(), c.status) << what;
        const std::string out = p.readAllStandardOutput().toStdString();
        const std::string err = p.readAllStandardError().toStdString();
        EXPECT_EQ(out.rfind(c.out, 0), 0u) << what << ": " << out;
        EXPECT_EQ(err.rfind(c.err, 0), 0u) << what << ": " << err;
        EXPECT_EQ(out.empty(), c.out.empty()) << what << ": " << out;
        if (c.status == 2) {
            EXPECT_NE(err.find("usage: corvanth [--fresh | FOLDER]"), std::string::npos) << err;
        }
    }
    EXPECT_FALSE(fs::exists(dir.path() / ".local")) << "nothing was copied";
}

// A build without the web engine stops at start-up with its notice, before the shell.
#ifdef CORVANTH_WITH_WEBENGINE
#define SKIP_WITHOUT_THE_SHELL()
#else
#define SKIP_WITHOUT_THE_SHELL() GTEST_SKIP() << "this build has no web engine: no shell shows"
#endif

TEST(Program, WithoutAFolderItRunsOnItsOwnCopyOfTheSampleAndEndsOnASignal) {
    SKIP_WITHOUT_THE_SHELL();
    TempDir home;
    const fs::path copy = home.path() / ".local/share/corvanth/sample";
    QProcess p;
    p.setProcessEnvironment(userEnvironment(home.path()));
    p.setWorkingDirectory(QString::fromStdString(home.path().string()));
    p.start(CORVANTH_PROGRAM, {});
    ASSERT_TRUE(waitUntilOpen(p, copy / "DRUME.DBT")) << p.readAllStandardError().toStdString();
    EXPECT_EQ(workingFolderOf(p), copy);
    endWithSignal(p);
    ASSERT_EQ(p.state(), QProcess::NotRunning);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "the signal ended it cleanly";
    EXPECT_EQ(p.exitCode(), 0);

    EXPECT_EQ(namesIn(copy), namesIn(CORVANTH_SAMPLE_KB));
    EXPECT_FALSE(fs::exists(copy / "CORVANTH.ERR")) << "no stop notice, no error";
    EXPECT_EQ(verify(copy), 0);
}

TEST(Program, WithAFolderItRunsThereOnTheTablesAsTheyAre) {
    SKIP_WITHOUT_THE_SHELL();
    TempDir home;
    const fs::path own = home.path() / "my kb";
    fs::copy(CORVANTH_SAMPLE_KB, own, fs::copy_options::recursive);
    QProcess p;
    p.setProcessEnvironment(userEnvironment(home.path()));
    p.start(CORVANTH_PROGRAM, {QString::fromStdString(own.string())});
    ASSERT_TRUE(waitUntilOpen(p, own / "DRUME.DBT")) << p.readAllStandardError().toStdString();
    EXPECT_EQ(workingFolderOf(p), own);
    endWithSignal(p);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(fs::exists(home.path() / ".local")) << "no copy of the sample was made";
    EXPECT_EQ(verify(own), 0);
}

TEST(Program, ASignalWaitsWhileAStopNoticeWaitsAndASecondOneEndsAtOnce) {
    TempDir home;
    const fs::path own = home.path() / "kb";
    fs::copy(CORVANTH_SAMPLE_KB, own, fs::copy_options::recursive);
    fs::remove(own / "TESK.DBF");
    QProcess p;
    p.setProcessEnvironment(userEnvironment(home.path()));
    p.start(CORVANTH_PROGRAM, {QString::fromStdString(own.string())});
    ASSERT_TRUE(p.waitForStarted());
    // Start-up records its stop notice, then shows it.
    for (int i = 0; i < 300 && !fs::exists(own / "CORVANTH.ERR"); ++i)
        QThread::msleep(100);
    ASSERT_TRUE(fs::exists(own / "CORVANTH.ERR"));
    QThread::msleep(300);
    terminate(p);
    EXPECT_FALSE(p.waitForFinished(1500)) << "the notice still waits for its answer";
    terminate(p);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << "the second signal ends it as a kill does";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
