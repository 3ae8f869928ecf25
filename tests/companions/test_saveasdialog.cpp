// The Save As dialog that Transfer Out's "To a file" opens, as a person meets it: the real dialog,
// no test hook answering it, keys typed to the window that has the focus. A folder typed into the
// file name is listed without any file in it being opened, so that no folder can stop the
// program (/proc/kmsg, read by root, waits for ever); a watchdog ends the program when its
// windows stop answering. The dialog starts in the folder of the last save, else in the user's
// documents folder, never in the working folder.
#include "WindowTestSupport.h"

#include "companions/Register.h"
#include "companions/TransferWindow.h"
#include "views/WorkspaceWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

using namespace corvanth;
using namespace corvanth::views::test;
using namespace corvanth::views::wintest;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Ends the test program when the windows have not answered for `limit`: the event loop runs a
// timer that beats, and a thread of its own watches the beats. A frozen event loop can fail a
// test in no other way.
class Watchdog {
public:
    Watchdog(std::chrono::seconds limit, std::string what)
        : limit_(limit), what_(std::move(what)), lastBeat_(Clock::now().time_since_epoch()) {
        QObject::connect(&beat_, &QTimer::timeout,
                         [this] { lastBeat_ = Clock::now().time_since_epoch(); });
        beat_.start(50);
        watcher_ = std::thread([this] { watch(); });
    }
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        watcher_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop_; })) {
            const auto quiet = Clock::now().time_since_epoch() - lastBeat_.load();
            if (quiet > limit_) {
                std::fprintf(stderr, "FAILED: the windows did not answer for %lld s: %s\n",
                             static_cast<long long>(limit_.count()), what_.c_str());
                std::fflush(stderr);
                std::_Exit(EXIT_FAILURE);
            }
        }
    }

    const std::chrono::seconds limit_;
    const std::string what_;
    std::atomic<Clock::duration> lastBeat_;
    QTimer beat_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread watcher_;
};

// Records the names of the entries of a folder that anything opens while it lives (nothing reads
// a file without opening it first).
class FileOpenings {
public:
    explicit FileOpenings(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0 && inotify_add_watch(fd_, folder.c_str(), IN_OPEN) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileOpenings() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileOpenings(const FileOpenings&) = delete;
    FileOpenings& operator=(const FileOpenings&) = delete;
    bool watching() const { return fd_ >= 0; }
    // The files opened since the last call (the folder's own listing is not one).
    std::set<std::string> take() {
        std::set<std::string> names;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0)
                return names;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && !(event->mask & IN_ISDIR))
                    names.insert(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int fd_;
};

// Steps that act on a modal dialog from inside its own event loop: each is tried every 20 ms
// until it returns true, then the next one. A step that has not succeeded after `patience` is a
// failure; the dialog is then cancelled, so that the test goes on.
class Script {
public:
    using Step = std::function<bool()>;
    Script(std::vector<std::pair<const char*, Step>> steps, std::chrono::seconds patience)
        : steps_(std::move(steps)), patience_(patience), since_(Clock::now()) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tryStep(); });
        timer_.start(20);
    }
    bool finished() const { return next_ == steps_.size(); }
    QString waitingFor() const {
        return finished() ? QString() : QString::fromLatin1(steps_[next_].first);
    }

private:
    void tryStep() {
        if (finished()) {
            timer_.stop();
            return;
        }
        if (steps_[next_].second()) {
            ++next_;
            since_ = Clock::now();
        } else if (Clock::now() - since_ > patience_) {
            timer_.stop();
            ADD_FAILURE() << "gave up waiting for: " << steps_[next_].first;
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        }
    }

    std::vector<std::pair<const char*, Step>> steps_;
    std::size_t next_ = 0;
    std::chrono::seconds patience_;
    Clock::time_point since_;
    QTimer timer_;
};

// Keys as a person types them: to the window that has the focus.
void typeToFocusedWindow(const QString& text) {
    for (const QChar c : text)
        QTest::keyClick(QGuiApplication::focusWindow(), c.toLatin1());
}

// A key pressed to the window that has the focus. While the name field shows its list of
// completions, that list takes the key a person presses first, and only closes: so Escape goes
// first then, as a person's would.
void pressForDialog(Qt::Key key) {
    QTest::keyClick(QGuiApplication::focusWindow(),
                    QApplication::activePopupWidget() ? Qt::Key_Escape : key);
}

// A click on the dialog's Cancel button, at its centre.
void clickCancel(QFileDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    if (QPushButton* cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr)
        support::mouseClickAt(*cancel);
}

bool gone(const QPointer<QFileDialog>& dialog) {
    return !dialog || !dialog->isVisible();
}

// The Save As dialog in front, once it has the focus.
QFileDialog* frontSaveAs() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || QGuiApplication::focusWindow() != dialog->windowHandle())
        return nullptr;
    return dialog;
}

// What the dialog shows: the folder in its "Look in" box and the entries of its list.
QString shownFolder(QFileDialog& dialog) {
    auto* lookIn = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    return lookIn ? QDir::fromNativeSeparators(lookIn->currentText()) : QString();
}

QStringList shownEntries(QFileDialog& dialog) {
    QStringList entries;
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!list || !list->model())
        return entries;
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row)
        entries.append(list->model()->index(row, 0, root).data().toString());
    return entries;
}

// A workspace on a probe of two members; Save As is the real dialog (message boxes stay with the
// window fixture's recorder).
struct RealSaveAs {
    RealSaveAs() {
        kb.term("probe", 1, 10, 0).morvel(10, {101, 102});
        addMembers(kb, {101, 102});
        kb.open();
        ui.emplace();
        companions::registerWindowClasses();
        wcl::UiHook hook = wcl::uiHook();
        hook.saveAs = nullptr;
        wcl::setUiHook(hook);
        selectProbe("probe", 10, 0);
        workspace = new views::PROBEYIELDALT(app::state().shell);
        workspace->SHOW();
        settle();
    }
    // Transfer Out of the member shown, "To a file", Next: returns once Next has been handled,
    // the Save As dialog included; `script` acts on the dialog meanwhile.
    void transferToFile() {
        ASSERT_TRUE(click(*workspace->focusedPage(), QStringLiteral("TRANSFERBUTTON")));
        settle();
        QPointer<companions::TransferWindow> w =
            newestOpen<companions::TransferWindow>(QStringLiteral("TRANSFERFOCUSED"));
        ASSERT_TRUE(w);
        support::clickAtCentre(*w, QStringLiteral("TOFILE"));
        ASSERT_TRUE(click(*w, QStringLiteral("NEXTBUTTON")));
        settle();
        EXPECT_FALSE(w) << "Next closes the window";
    }

    FixtureKb kb;
    std::optional<WindowFixture> ui;
    views::PROBEYIELDALT* workspace = nullptr;
};

class Folder {
public:
    explicit Folder(const std::string& name)
        : path_(fs::temp_directory_path() /
                ("corvanth-saveas-" + std::to_string(::getpid()) + "-" + name)) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(SaveAsDialog, AFolderTypedIntoTheNameIsListedWithoutOpeningItsFiles) {
    // A folder of the user's: files whose kind only their contents would tell.
    Folder mine("mine");
    std::ofstream(mine.path() / "notes") << "plain words\n";
    std::ofstream(mine.path() / "picture", std::ios::binary) << "\x89PNG\r\n\x1a\n";
    std::ofstream(mine.path() / "letter.TXT") << "Dear reader\n";
    fs::create_directory(mine.path() / "drafts");
    struct Case {
        const char* what;
        QString folder;
        const char* entry;             // shown once the folder is listed
        std::set<std::string> watched; // the files that must not be opened; empty: all
    };
    const Case cases[] = {
        // Other programs read files of /proc, but none /proc/kmsg.
        {"/proc, where root's read of kmsg waits for the kernel",
         QStringLiteral("/proc"),
         "sys",
         {"kmsg"}},
        {"a folder of the user's", QString::fromStdString(mine.path().string()), "letter.TXT", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RealSaveAs t;
        Watchdog watchdog(std::chrono::seconds(15), std::string("Save As listing ") + c.what);
        FileOpenings openings(c.folder.toStdString());
        ASSERT_TRUE(openings.watching());
        QPointer<QFileDialog> dialog;
        bool listed = false;
        std::set<std::string> opened;
        Script script(
            {{"the Save As dialog with the focus",
              [&] {
                  dialog = frontSaveAs();
                  if (!dialog)
                      return false;
                  QObject::connect(dialog->findChild<QFileSystemModel*>(),
                                   &QFileSystemModel::directoryLoaded, dialog,
                                   [&](const QString& path) { listed |= path == c.folder; });
                  return true;
              }},
             {"the folder typed",
              [&] {
                  typeToFocusedWindow(c.folder + QLatin1Char('/'));
                  return true;
              }},
             {"the folder entered",
              [&] {
                  pressForDialog(Qt::Key_Return);
                  return shownFolder(*dialog) == c.folder;
              }},
             {"the folder listed",
              [&] {
                  if (!listed || !shownEntries(*dialog).contains(QString::fromLatin1(c.entry)))
                      return false;
                  for (const std::string& name : openings.take()) {
                      if (c.watched.empty() || c.watched.count(name))
                          opened.insert(name);
                  }
                  return true;
              }},
             {"Cancel clicked",
              [&] {
                  clickCancel(*dialog);
                  return gone(dialog);
              }}},
            std::chrono::seconds(30));
        t.transferToFile();
        EXPECT_TRUE(script.finished()) << "waiting for " << script.waitingFor().toStdString();
        EXPECT_TRUE(gone(dialog)) << "the dialog stayed";
        EXPECT_EQ(opened, std::set<std::string>{}) << "files opened to be listed";
        EXPECT_TRUE(t.ui->boxes.isEmpty());
    }
    EXPECT_EQ(support::readFile(mine.path() / "notes"), "plain words\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(mine.path()), fs::directory_iterator()), 4)
        << "a cancelled Save As writes nothing";
}

// HOME and the configuration folder set for the test, as they were afterwards.
class Home {
public:
    explicit Home(const fs::path& home)
        : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")) {
        fs::create_directories(home / ".config");
        qputenv("HOME", QByteArray::fromStdString(home.string()));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / ".config").string()));
    }
    ~Home() {
        qputenv("HOME", home_);
        qputenv("XDG_CONFIG_HOME", config_);
    }

private:
    QByteArray home_;
    QByteArray config_;
};

TEST(SaveAsDialog, StartsInTheFolderOfTheLastSaveElseInTheDocumentsFolder) {
    Folder place("start");
    const fs::path home = place.path() / "home";
    const fs::path documents = home / "Documents";
    const fs::path elsewhere = place.path() / "elsewhere";
    fs::create_directories(home);
    fs::create_directories(elsewhere);
    Home settings(home);
    struct Case {
        const char* what;
        bool documentsFolder; // whether the user has one
        fs::path startsIn;
        QString typed; // empty: Escape
        fs::path written;
    };
    const Case cases[] = {
        {"no documents folder: the home folder", false, home, {}, {}},
        {"the documents folder", true, documents,
         QString::fromStdString((elsewhere / "first").string()), elsewhere / "first"},
        {"the folder of the last save", true, elsewhere, QStringLiteral("second.txt"),
         elsewhere / "second.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.documentsFolder)
            fs::create_directories(documents);
        RealSaveAs t;
        Watchdog watchdog(std::chrono::seconds(15), c.what);
        QPointer<QFileDialog> dialog;
        QString startedIn;
        Script script({{"the Save As dialog with the focus",
                        [&] {
                            dialog = frontSaveAs();
                            if (dialog)
                                startedIn = shownFolder(*dialog);
                            return dialog != nullptr;
                        }},
                       {"the name typed",
                        [&] {
                            typeToFocusedWindow(c.typed);
                            return true;
                        }},
                       {"the name entered, or Cancel clicked",
                        [&] {
                            if (c.typed.isEmpty())
                                clickCancel(*dialog);
                            else
                                pressForDialog(Qt::Key_Return);
                            return gone(dialog);
                        }}},
                      std::chrono::seconds(30));
        t.transferToFile();
        EXPECT_TRUE(script.finished()) << "waiting for " << script.waitingFor().toStdString();
        EXPECT_TRUE(gone(dialog)) << "the dialog stayed";
        EXPECT_EQ(startedIn.toStdString(), c.startsIn.string());
        EXPECT_NE(startedIn.toStdString(), fs::current_path().string()) << "the working folder";
        EXPECT_NE(startedIn.toStdString(), t.kb.folder()) << "the knowledge base's folder";
        if (!c.written.empty()) {
            EXPECT_EQ(support::readFile(c.written), "Citation 101\r\nSource 101");
        }
    }
}

} // namespace
