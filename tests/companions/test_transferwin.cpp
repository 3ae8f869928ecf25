// The Transfer Out windows on real widgets, opened from a workspace's page by its "Transfer &Out"
// button: the three lines and the presets, Next on each path through the writer and delivery,
// the copies taken when a window opens, the options window's entries, selection and hand-over,
// and Cancel.
#include "WindowTestSupport.h"

#include "app/WindowSupport.h"
#include "companions/Delivery.h"
#include "companions/Register.h"
#include "companions/TransferOptionsWindow.h"
#include "companions/TransferWindow.h"
#include "table/FaultyFileIO.h"
#include "views/PlainText.h"
#include "views/WorkspaceWindow.h"
#include "wcl/ButtonControls.h"
#include "wcl/ErrorHandler.h"
#include "wcl/ListControls.h"
#include "wcl/OtherControls.h"
#include "wcl/TextControls.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

using namespace corvanth;
using namespace corvanth::views::test;
using namespace corvanth::views::wintest;
using app::Family;
using companions::TransferOptionsWindow;
using companions::TransferWindow;
using views::PROBEYIELDALT;

// The test parameter: what differs between the Focused and the Fuzzy windows, so that one test
// body serves both. `page` is the workspace's tab, `transfer` and `options` are the names by which
// the two windows are found, `titleLine` is the control that shows the citation's title, `list` is
// the options window's list, and `viewPrefix` precedes the term in the view line.
struct FamilyNames {
    Family family;
    const char* page;
    const char* transfer;
    const char* options;
    const char* titleLine;
    const char* list;
    const char* viewPrefix;
};

// Both sets are filled by position, so the values must keep the order of the struct's fields. Five
// of the strings share one type, and a swap among them would still compile.
const FamilyNames kFocused{Family::Focused,      "ALTTABCONTROL1_PAGE1",
                           "TRANSFERFOCUSED",    "TRANSFERFOCUSEDOPTIONS",
                           "SLETRANSFERFOCUSED", "TRANSFERCITATIONOPTIONSFOCUSED",
                           "Focused view of "};
const FamilyNames kFuzzy{
    Family::Fuzzy,      "ALTTABCONTROL1_PAGE2",         "TRANSFERFUZZY", "TRANSFERFUZZYOPTIONS",
    "SLETRANSFERFUZZY", "TRANSFERCITATIONOPTIONSFUZZY", "Fuzzy view of "};

QString q(const char* text) {
    return QString::fromLatin1(text);
}

// Probes whose views have the sizes asked for: probe 1 ("word (qualifier)") with n Focused
// members (elements 101 on) and n Fuzzy members (elements 301 on), probe 2 ("other") with four
// Focused members (elements 501 on) and none Fuzzy. Every box is recorded and answered OK;
// Save As answers with `saveAsPath` (empty: cancelled).
struct Transfers {
    // With n = 12 the Focused row 10 holds elements 101 to 112, the Fuzzy row 20 elements 301 to
    // 312 and row 30 elements 501 to 504. The ranges must not meet, because the tests tell the
    // families apart by element number; the largest n used here, 110, ends at 210 and 410. The
    // knowledge base is filled before it is opened, and the widgets come after both.
    explicit Transfers(int n = 12) {
        kb.term("word (qualifier)", 1, 10, 20).term("other", 2, 30, 0);
        kb.morvel(10, numbers(101, n)).morvel(20, numbers(301, n)).morvel(30, numbers(501, 4));
        addMembers(kb, numbers(101, n));
        addMembers(kb, numbers(301, n));
        addMembers(kb, numbers(501, 4));
        kb.open();
        ui.emplace();
        companions::registerWindowClasses();
        // The hook in force is fetched, changed in `saveAs` alone and set again, so its other
        // entries stay as they were. The lambda holds `this` and reads `saveAsPath` when Save As
        // is asked for; a test may therefore set the path after construction, but the object must
        // not move.
        wcl::UiHook hook = wcl::uiHook();
        hook.saveAs = [this](const wcl::SaveAsRequest& r) {
            saveAsRequests.append(r);
            return saveAsPath;
        };
        wcl::setUiHook(hook);
        // The clipboard outlives a single test, so a known text is put there each time. Finding
        // "before" later proves that nothing was written.
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }

    // The workspace's constructor receives only the shell, so the term and its two keys must be
    // selected beforehand. A key of 0 stands for a view the term does not have, as with "other",
    // launched with 30 and 0. Nothing in this struct deletes the window.
    PROBEYIELDALT* launch(const std::string& term, int focusedKey, int fuzzyKey) {
        selectProbe(term, focusedKey, fuzzyKey);
        auto* ws = new PROBEYIELDALT(app::state().shell);
        ws->SHOW();
        settle();
        return ws;
    }
    // Brings the family's tab to the front and lets events settle before the page pointer is read.
    // The pointer is dereferenced unchecked, so the workspace must have a page of that family.
    views::ViewPageWindow& page(PROBEYIELDALT& ws, const FamilyNames& f) {
        ws.tabs()->SELECTTAB(q(f.page));
        settle();
        return f.family == Family::Focused ? *ws.focusedPage() : *ws.fuzzyPage();
    }
    // The page of that family moved to member `member` by its Next button.
    views::ViewPageWindow& pageAt(PROBEYIELDALT& ws, const FamilyNames& f, int member) {
        views::ViewPageWindow& p = page(ws, f);
        // Counts from member 1, where a newly opened page stands: member 3 takes two clicks,
        // member 1 none. On a page that was already moved the result would be further on.
        for (int k = 1; k < member; ++k)
            click(p, QStringLiteral("BUTTON_NEXT"));
        return p;
    }
    // The click only reports success, so the window is then looked up by name, the newest one if
    // several are open. The check is an EXPECT because ASSERT macros return without a value and do
    // not compile in a function that returns one; callers test the pointer instead.
    TransferWindow* openTransfer(views::ViewPageWindow& p, const FamilyNames& f) {
        EXPECT_TRUE(click(p, QStringLiteral("TRANSFERBUTTON")));
        settle();
        return newestOpen<TransferWindow>(q(f.transfer));
    }

    // Members are destroyed in reverse order, so `ui` goes before the knowledge base that was
    // opened ahead of it. It is optional only so that its construction can wait until `kb.open()`
    // has run.
    FixtureKb kb;
    std::optional<WindowFixture> ui;
    QVector<wcl::SaveAsRequest> saveAsRequests;
    QString saveAsPath;
};

// A radio button pressed, the slider moved with the keyboard, as a person does.
void press(wcl::Window& w, const char* radio) {
    auto* button = w.control<wcl::RADIOBUTTON>(q(radio));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void slideTo(wcl::Window& w, int level) {
    auto* slider = w.control<wcl::VERTICALSLIDER>(QStringLiteral("VERTICALSLIDER1"));
    slider->setFocus();
    // Home brings the thumb to 0 first, which makes `level` an absolute value whatever the slider
    // showed before. Level 3 is then Home and three times Down.
    QTest::keyClick(slider, Qt::Key_Home);
    for (int k = 0; k < level; ++k)
        QTest::keyClick(slider, Qt::Key_Down);
}

bool pressed(wcl::Window& w, const char* radio) {
    return w.control<wcl::RADIOBUTTON>(q(radio))->PRESSED();
}

// "A selection of citations from this view", then Next: the options window it opens.
TransferOptionsWindow* selectionPath(wcl::Window& w, const FamilyNames& f) {
    // Next closes the transfer window on this path, so `w` must not be used after the call; a test
    // that wants to see it close holds a QPointer. The result is null when Next could not be
    // clicked or no options window came up.
    press(w, "SELECTELEMENTS");
    if (!click(w, QStringLiteral("NEXTBUTTON")))
        return nullptr;
    settle();
    return newestOpen<TransferOptionsWindow>(q(f.options));
}

QString clipboard() {
    return QApplication::clipboard()->text();
}

// Counts only the boxes with this title whose text is exactly one blank. Other boxes pass
// uncounted, so tests that want no box at all check that `boxes` is empty.
int noticeCount(const WindowFixture& ui) {
    int n = 0;
    for (const auto& box : ui.boxes)
        n += box.title == QStringLiteral("Contents copied to the Clipboard.") && box.text == " ";
    return n;
}

const std::string kEnd = "----- End of Trellide -----\r\n\r\n";

// The text of one citation in a level 0 selection. Its parts follow each other without a break:
// element 101 gives "Citation 101Source 101----- End of Trellide -----" and two line breaks. A
// selection puts a single blank before the first block, which the callers add.
std::string level0Block(int element) {
    const std::string e = std::to_string(element);
    return "Citation " + e + "Source " + e + kEnd;
}

// Carries the parameter and nothing else. Each test builds its own Transfers, so no window, box or
// knowledge base is handed from one test to the next.
class TransferWindows : public testing::TestWithParam<FamilyNames> {};

TEST_P(TransferWindows, OpenOnTheMemberShownWithTheirLinesAndPresets) {
    const FamilyNames& f = GetParam();
    Transfers t;
    PROBEYIELDALT* ws = t.launch("word (qualifier)", 10, 20);
    views::ViewPageWindow& p = t.pageAt(*ws, f, 3);
    TransferWindow* w = t.openTransfer(p, f);
    ASSERT_NE(w, nullptr);
    // The owner is the workspace, not the page whose button was clicked.
    EXPECT_EQ(w->OWNER(), ws);
    EXPECT_EQ(w->CAPTION(), "Transfer Out");
    EXPECT_EQ(w->HYPERLABELOBJ().NAME, q(f.transfer));
    EXPECT_EQ(text(*w, QStringLiteral("SINGLELINEEDIT2")), "Member 3 of 12");
    EXPECT_EQ(text(*w, QStringLiteral("SINGLELINEEDIT1")),
              q(f.viewPrefix) + QStringLiteral("word (qualifier)"));
    // Element numbers start at 101 or 301, so member 3 is element 103 in the Focused view and 303
    // in the Fuzzy one. A window that took the wrong family's view would show a different title.
    const int element = (f.family == Family::Focused ? 100 : 300) + 3;
    EXPECT_EQ(text(*w, q(f.titleLine)),
              app::shown(views::memberTitle("Citation " + std::to_string(element))));
    EXPECT_TRUE(pressed(*w, "JUSTELEMENT"));
    EXPECT_FALSE(pressed(*w, "SELECTELEMENTS"));
    EXPECT_FALSE(pressed(*w, "ALLELEMENTS"));
    EXPECT_TRUE(pressed(*w, "TOCLIPBOARD"));
    EXPECT_FALSE(pressed(*w, "TOFILE"));
    // Thumb position 0 is level 0, and the text beside the slider has to agree with it from the
    // start.
    EXPECT_EQ(w->control<wcl::VERTICALSLIDER>(QStringLiteral("VERTICALSLIDER1"))->THUMBPOSITION(),
              0);
    EXPECT_EQ(text(*w, QStringLiteral("FIXEDTEXT5")), "Citation(s) and source only");
    EXPECT_EQ(t.ui->shell().STATUSBAROBJ()->TEXT(),
              "Transfer-out duplicates, but does not delete Trellides");
    EXPECT_EQ(clipboard(), "before") << "opening writes nothing";
}

TEST_P(TransferWindows, NextCopiesTheMemberTakenAtOpeningToTheClipboard) {
    const FamilyNames& f = GetParam();
    const int base = f.family == Family::Focused ? 100 : 300;
    Transfers t;
    PROBEYIELDALT* ws = t.launch("word (qualifier)", 10, 20);
    views::ViewPageWindow& p = t.pageAt(*ws, f, 3);
    // A QPointer turns null when its window is destroyed, which is how the last check sees that
    // Next closed it. A plain pointer would be left dangling.
    QPointer<TransferWindow> w = t.openTransfer(p, f);
    ASSERT_TRUE(w);
    // Moving on the page afterwards changes nothing the window took.
    click(p, QStringLiteral("BUTTON_NEXT"));
    click(p, QStringLiteral("BUTTON_NEXT"));
    ASSERT_EQ(text(p, QStringLiteral("SINGLELINEEDIT2")), "Member 5 of 12");
    ASSERT_TRUE(click(*w, QStringLiteral("NEXTBUTTON")));
    settle();
    const std::string e = std::to_string(base + 3);
    // A single member is written differently from a selection: a line break stands between
    // citation and source, and there is no leading blank and no end line. The page shows member 5
    // by now, yet the text is that of element 103 or 303.
    EXPECT_EQ(clipboard(), QString::fromStdString("Citation " + e + "\r\nSource " + e));
    EXPECT_EQ(noticeCount(*t.ui), 1);
    EXPECT_TRUE(t.saveAsRequests.isEmpty());
    EXPECT_FALSE(w) << "Next closes the window";
}

TEST_P(TransferWindows, TheWholeViewAtLevel3GoesToTheFileNamedInSaveAs) {
    const FamilyNames& f = GetParam();
    const int base = f.family == Family::Focused ? 100 : 300;
    // Two members are enough to show how one block joins the next, and they keep the expected text
    // short.
    Transfers t(2);
    const std::filesystem::path file = std::filesystem::path(t.kb.folder()) / "view";
    t.saveAsPath = QString::fromStdString(file.string());
    PROBEYIELDALT* ws = t.launch("word (qualifier)", 10, 20);
    QPointer<TransferWindow> w = t.openTransfer(t.page(*ws, f), f);
    ASSERT_TRUE(w);
    press(*w, "ALLELEMENTS");
    press(*w, "TOFILE");
    slideTo(*w, 3);
    // Kept because `w` is null by the time the owner is checked. The pointer is only compared,
    // never followed, since its window is gone by then.
    const QWidget* writer = w.data();
    ASSERT_TRUE(click(*w, QStringLiteral("NEXTBUTTON")));
    settle();
    ASSERT_EQ(t.saveAsRequests.size(), 1);
    EXPECT_EQ(t.saveAsRequests[0].caption, "Save selection to a file");
    EXPECT_EQ(t.saveAsRequests[0].initialName, "*.TXT");
    EXPECT_EQ(t.saveAsRequests[0].owner, writer) << "owned by the writing window";
    // The expected file, byte for byte. It opens with one blank, and every block begins and ends
    // with a line break, so an empty line appears between the two blocks while the file ends after
    // a single break. Unlike level 0 in a selection, the citation and the source stand on lines of
    // their own.
    std::string expected = " ";
    for (const int e : {base + 1, base + 2}) {
        const std::string n = std::to_string(e);
        expected += "\r\nCitation " + n + "\r\nSource " + n +
                    "\r\n----- Context/Matrix Pointers -----\r\n\r\n \r\n\r\n"
                    "SO WHAT OBSERVATIONS\r\n\r\nSo what " +
                    n + "\r\n----- End of Trellide -----\r\n";
    }
    EXPECT_EQ(support::readFile(file), expected);
    EXPECT_EQ(clipboard(), "before");
    EXPECT_EQ(noticeCount(*t.ui), 0) << "no notice follows a file";
    // The mouse pointer must be back to its default once the writing is over, whatever it showed
    // meanwhile.
    EXPECT_EQ(t.ui->shell().POINTERKIND(), wcl::POINTER_DEFAULT);
    EXPECT_FALSE(w);
}

TEST_P(TransferWindows, CancelAndACancelledSaveAsWriteNothing) {
    const FamilyNames& f = GetParam();
    Transfers t;
    PROBEYIELDALT* ws = t.launch("word (qualifier)", 10, 20);
    views::ViewPageWindow& p = t.page(*ws, f);
    QPointer<TransferWindow> w = t.openTransfer(p, f);
    ASSERT_TRUE(click(*w, QStringLiteral("CANCELBUTTON")));
    settle();
    EXPECT_FALSE(w);
    w = t.openTransfer(p, f);
    w->frame()->close(); // the close box
    settle();
    EXPECT_FALSE(w);
    w = t.openTransfer(p, f);
    press(*w, "TOFILE");
    ASSERT_TRUE(click(*w, QStringLiteral("NEXTBUTTON"))); // Save As answers Cancel
    settle();
    // Exactly one request: the windows ended by Cancel and by the close box asked for no file
    // name, and only the third, with "TOFILE" pressed, did.
    EXPECT_EQ(t.saveAsRequests.size(), 1);
    EXPECT_FALSE(w) << "Next closes the window also when Save As was cancelled";
    EXPECT_EQ(clipboard(), "before");
    EXPECT_TRUE(t.ui->boxes.isEmpty());
}

// A file's immutable flag, where the file system and the rights allow it; true once it is set
// or cleared as asked.
bool setImmutable(const std::filesystem::path& path, bool on) {
    // The cleanup of the failing-save test calls this for every target it could make, the pipe
    // included. Without O_NONBLOCK, opening a pipe for reading would wait for a writer that never
    // comes. A target that does not exist simply gives false.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // The flags are read first and written back with a single bit changed, so the file's other
    // flags survive. If they cannot be read, nothing is set.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Name -> bytes of each plain file of a folder, "(other)" for what is not one.
std::map<std::string, std::string> entries(const std::filesystem::path& folder) {
    // A map sorts by name, so two listings compare equal whatever order the directory returns its
    // entries in. Only plain files are read, because reading a pipe would block.
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        found[entry.path().filename().string()] =
            entry.is_regular_file() ? support::readFile(entry.path()) : "(other)";
    return found;
}

std::uintmax_t errorLogSize() {
    std::error_code none;
    const auto size = std::filesystem::file_size(
        QDir::current().filePath(QString::fromLatin1(wcl::kErrorLogName)).toStdString(), none);
    // A log that does not exist counts as size 0, and the error_code overload keeps that from
    // throwing. Comparing the size before and after a step thus also notices a log that is first
    // created with text in it.
    return none ? 0 : size;
}

TEST_P(TransferWindows, AFileThatCannotBeWrittenGetsAPlainWarningAndTheOldTextStays) {
    namespace fs = std::filesystem;
    const FamilyNames& f = GetParam();
    Transfers t;
    // A folder of its own, emptied for each case, so that the comparison of its entries sees the
    // target and anything left beside it, but none of the knowledge base's files.
    const fs::path folder = fs::path(t.kb.folder()) / "saved";
    // A target for each way a save fails, with the system's reason; an empty path where this
    // machine cannot make one.
    struct Case {
        // `make` is a function rather than a path because the target can only be created inside
        // the loop, after the folder has been emptied and made again.
        const char* what;
        std::function<fs::path()> make;
        const char* reason;
        bool diskFull = false;
    };
    const auto oldNotes = [&](const char* name) {
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // file before a case changes the rights or the flags.
        std::ofstream(folder / name, std::ios::binary) << "old notes";
        return folder / name;
    };
    const Case cases[] = {
        {"a read-only file, also to root",
         [&] {
             // The system lets root write to a file in spite of these bits, so when the tests run
             // as root this case holds only if the delivery looks at the mode itself.
             fs::path file = oldNotes("read-only.txt");
             fs::permissions(file, fs::perms::owner_read | fs::perms::group_read |
                                       fs::perms::others_read);
             return file;
         },
         "Permission denied"},
        {"an immutable file",
         [&] {
             const fs::path file = oldNotes("immutable.txt");
             // Setting the flag needs a privilege and a file system that knows it. Where either is
             // lacking the empty path makes the loop pass over the case.
             return setImmutable(file, true) ? file : fs::path();
         },
         "Operation not permitted"},
        {"a file under /sys",
         [] {
             // The file system type is checked because /sys may be an ordinary folder or absent,
             // for instance in a container. There the save could succeed or fail for another
             // reason.
             struct statfs sys {};
             return ::statfs("/sys", &sys) == 0 && sys.f_type == SYSFS_MAGIC
                        ? fs::path("/sys/corvanth-notes.txt")
                        : fs::path();
         },
         "Permission denied"},
        {"a folder that is not there", [&] { return folder / "none" / "notes.txt"; },
         "No such file or directory"},
        {"a pipe",
         [&] {
             return ::mkfifo((folder / "pipe").c_str(), 0644) == 0 ? folder / "pipe" : fs::path();
         },
         "it is not a plain file"},
        {"a full disk", [&] { return oldNotes("notes.txt"); }, "no space left on device", true},
    };
    // A box that offers Ignore gets it, so that a run-time error box cannot end the program.
    t.ui->recorder.answer = [](const wcl::MessageBoxRequest& r) {
        return r.buttons.contains(wcl::BoxIgnore) ? int(wcl::BoxIgnore) : r.buttons.first();
    };
    // One workspace serves all the cases, so a failed save that damaged it would also show in the
    // next case. The QPointer lets the end of each round check that it still exists.
    QPointer<PROBEYIELDALT> ws = t.launch("word (qualifier)", 10, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path target = c.make();
        if (target.empty()) {
            // A case this machine cannot set up is named in the output and passed over, so a run
            // without privileges still covers the rest.
            std::printf("[ NOTE     ] %s: cannot be made here\n", c.what);
            continue;
        }
        // Folder, log size and number of boxes are recorded after the target is made and before
        // the window opens, so that differences found later come from the save alone.
        const auto before = entries(folder);
        const auto logSize = errorLogSize();
        const auto boxes = t.ui->boxes.size();
        t.saveAsPath = QString::fromStdString(target.string());
        auto full = std::make_shared<table::FaultyFileIO>();
        full->arm(1, table::FaultyFileIO::Fault::DiskFull);
        // Only the full-disk case installs the faulty file IO, since its target is an ordinary
        // writable file; the other cases pass null and fail by the nature of their targets. The
        // setting lies outside this test, so the previous one is kept and put back right after the
        // save, before any check.
        const auto previousIO = companions::setDeliveryFileIO(c.diskFull ? full : nullptr);

        QPointer<TransferWindow> w = t.openTransfer(t.page(*ws, f), f);
        ASSERT_TRUE(w);
        const QWidget* writer = w.data();
        press(*w, "TOFILE");
        ASSERT_TRUE(click(*w, QStringLiteral("NEXTBUTTON")));
        settle();
        companions::setDeliveryFileIO(previousIO);
        // The flag has to be cleared before the folder is emptied for the next case, because
        // remove_all throws when it meets a file it cannot delete. For the other targets the
        // result does not matter.
        setImmutable(target, false);

        EXPECT_EQ(t.ui->boxes.size(), boxes + 1);
        // If no box came up, an empty request stands in for it. The checks below then fail one by
        // one, and `last()` is neither called on an empty list nor returns a box of an earlier
        // case.
        const wcl::MessageBoxRequest box =
            t.ui->boxes.size() > boxes ? t.ui->boxes.last() : wcl::MessageBoxRequest{};
        EXPECT_EQ(box.title, "File not saved");
        // Both places are filled by one call of `arg`, so a percent sign and digit inside the path
        // would not be taken for the second place.
        EXPECT_EQ(box.text,
                  QStringLiteral("The file %1 could not be written: %2.")
                      .arg(QString::fromStdString(target.string()), QString::fromLatin1(c.reason)));
        EXPECT_EQ(box.type, 48) << "a warning";
        EXPECT_EQ(box.buttons, QVector<int>{wcl::BoxOk});
        EXPECT_EQ(box.owner, writer);
        EXPECT_EQ(errorLogSize(), logSize) << "logged as a run-time error";
        EXPECT_EQ(entries(folder), before) << "the old text stays, and nothing is left beside it";
        EXPECT_FALSE(w) << "the window closes all the same";
        EXPECT_TRUE(ws) << "the program goes on";
    }
    fs::remove_all(folder);
}

TEST_P(TransferWindows, TheSelectionPathOpensTheOptionsWindowAndWritesOnlyFromThere) {
    const FamilyNames& f = GetParam();
    const int base = f.family == Family::Focused ? 100 : 300;
    Transfers t;
    PROBEYIELDALT* ws = t.launch("word (qualifier)", 10, 20);
    QPointer<TransferWindow> w = t.openTransfer(t.page(*ws, f), f);
    auto* o = selectionPath(*w, f);
    EXPECT_FALSE(w);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->OWNER(), ws);
    EXPECT_EQ(o->CAPTION(), "Transfer Out Which Citations ?");
    EXPECT_EQ(o->list()->ITEMCOUNT(), 12);
    // Next stays disabled until a first entry has been ticked, so the window cannot be left
    // through it untouched.
    EXPECT_FALSE(enabled(*o, QStringLiteral("NEXTBUTTON")));
    EXPECT_TRUE(o->list()->hasFocus());
    EXPECT_EQ(clipboard(), "before");
    EXPECT_TRUE(t.ui->boxes.isEmpty());
    EXPECT_TRUE(t.saveAsRequests.isEmpty());

    // Ticked 3, then 1: written in member order.
    pick(*o, q(f.list), 3);
    EXPECT_TRUE(enabled(*o, QStringLiteral("NEXTBUTTON")));
    pick(*o, q(f.list), 1);
    // List positions count from 1, so the ticks stand for elements 103 and 101, or 303 and 301 in
    // the Fuzzy view. The result has the lower one first although it was ticked last.
    EXPECT_EQ(o->options().selectedElements(),
              (std::vector<std::int16_t>{std::int16_t(base + 1), std::int16_t(base + 3)}));
    QPointer<TransferOptionsWindow> open = o;
    ASSERT_TRUE(click(*o, QStringLiteral("NEXTBUTTON")));
    settle();
    EXPECT_EQ(clipboard(),
              QString::fromStdString(" " + level0Block(base + 1) + level0Block(base + 3)));
    EXPECT_EQ(noticeCount(*t.ui), 1);
    EXPECT_EQ(t.ui->shell().POINTERKIND(), wcl::POINTER_DEFAULT);
    EXPECT_FALSE(open);
}

TEST_P(TransferWindows, AnEmptiedSelectionClosesSilently) {
    const FamilyNames& f = GetParam();
    Transfers t;
    PROBEYIELDALT* ws = t.launch("word (qualifier)", 10, 20);
    TransferWindow* w = t.openTransfer(t.page(*ws, f), f);
    QPointer<TransferOptionsWindow> o = selectionPath(*w, f);
    ASSERT_TRUE(o);
    pick(*o, q(f.list), 2);
    // Picking the same entry again removes its tick. Next was enabled by the first tick and is not
    // disabled again, which is the way an empty selection can reach it; the window must then close
    // without a box, a file name request or a change to the clipboard.
    pick(*o, q(f.list), 2);
    EXPECT_EQ(o->list()->SELECTEDCOUNT(), 0);
    EXPECT_TRUE(enabled(*o, QStringLiteral("NEXTBUTTON"))) << "stays enabled";
    ASSERT_TRUE(click(*o, QStringLiteral("NEXTBUTTON")));
    settle();
    EXPECT_FALSE(o);
    EXPECT_EQ(clipboard(), "before");
    EXPECT_TRUE(t.ui->boxes.isEmpty());
    EXPECT_TRUE(t.saveAsRequests.isEmpty());
    EXPECT_EQ(t.ui->shell().POINTERKIND(), wcl::POINTER_DEFAULT);
}

INSTANTIATE_TEST_SUITE_P(Families, TransferWindows, testing::Values(kFocused, kFuzzy),
                         [](const auto& info) {
                             // The suffix that tells the two runs apart in the test names. It has
                             // to be unique for each parameter and made of letters, digits or
                             // underscores.
                             return std::string(info.param.family == Family::Focused ? "Focused"
                                                                                     : "Fuzzy");
                         });

TEST(TransferOptions, EntriesKeepMemberOrderThroughTheSortedList) {
    // 110 members bring in numbers of one, two and three digits, where sorting as text and sorting
    // by number would part without padding.
    Transfers t(110);
    PROBEYIELDALT* ws = t.launch("word (qualifier)", 10, 20);
    TransferWindow* w = t.openTransfer(t.page(*ws, kFocused), kFocused);
    auto* o = selectionPath(*w, kFocused);
    ASSERT_NE(o, nullptr);
    wcl::LISTBOX* list = o->list();
    ASSERT_EQ(list->ITEMCOUNT(), 110);
    // The padding makes text order equal number order: 7 has three blanks before it, 12 has one
    // and 105 none, and a blank sorts before a digit. Unpadded, "105" would stand before "12" and
    // "12" before "7".
    const std::pair<int, const char*> entries[] = {
        {7, "   7  | "}, {12, " 12  | "}, {105, "105  | "}};
    for (const auto& [member, start] : entries) {
        const QString title =
            app::shown(views::memberTitle("Citation " + std::to_string(100 + member)));
        EXPECT_EQ(list->GETITEM(member), q(start) + title) << member;
    }
    // Ticking the entry at position 105 transfers member 105.
    pick(*o, q(kFocused.list), 105);
    click(*o, QStringLiteral("NEXTBUTTON"));
    settle();
    // Member 105 is element 205, as the Focused numbers start at 101. A list whose positions had
    // drifted from the members would write another element here.
    EXPECT_EQ(clipboard(), QString::fromStdString(" " + level0Block(205)));
}

TEST(TransferOptions, TheLastHandOverDecidesTheLevelAndTarget) {
    Transfers t(3);
    PROBEYIELDALT* ws = t.launch("word (qualifier)", 10, 20);
    views::ViewPageWindow& p = t.page(*ws, kFocused);
    // First hand-over: level 0 to a file.
    TransferWindow* first = t.openTransfer(p, kFocused);
    press(*first, "TOFILE");
    // This options window stays open while the second transfer is made. It has to be held here,
    // because a later search by name returns the newer one.
    QPointer<TransferOptionsWindow> earlier = selectionPath(*first, kFocused);
    // Second hand-over: level 1 to the clipboard.
    TransferWindow* second = t.openTransfer(p, kFocused);
    slideTo(*second, 1);
    selectionPath(*second, kFocused);
    // Level and target live in the shared application state, written at each hand-over, not in the
    // options window. The second hand-over has therefore replaced level 0 and the file by level 1
    // and the clipboard for both open windows.
    EXPECT_EQ(app::state().transferLevel, 1);
    EXPECT_TRUE(app::state().transferToClipboard);
    ASSERT_TRUE(earlier);
    ASSERT_EQ(openWindows(q(kFocused.options)).size(), 2);
    pick(*earlier, q(kFocused.list), 2);
    click(*earlier, QStringLiteral("NEXTBUTTON"));
    settle();
    // Level 1 adds the observations to citation and source. The earlier window was opened with
    // level 0, at which this text would have ended after the source.
    EXPECT_EQ(clipboard(), QStringLiteral(" Citation 102\r\nSource 102\r\nSO WHAT OBSERVATIONS"
                                          "\r\n\r\nSo what 102\r\n----- End of Trellide -----"
                                          "\r\n\r\n"));
    EXPECT_TRUE(t.saveAsRequests.isEmpty()) << "the first window writes to the second's target";
}

TEST(TransferOptions, ListTheMembersOfTheWorkspaceThatPublishedLast) {
    Transfers t(12);
    PROBEYIELDALT* first = t.launch("word (qualifier)", 10, 20);
    TransferWindow* w = t.openTransfer(t.page(*first, kFocused), kFocused);
    // Another workspace is launched (and publishes) while the first one's window is open.
    PROBEYIELDALT* second = t.launch("other", 30, 0);
    t.page(*second, kFocused);
    // The view line names the term of the window's own workspace, not the one launched last.
    EXPECT_EQ(text(*w, QStringLiteral("SINGLELINEEDIT1")), "Focused view of word (qualifier)");
    auto* o = selectionPath(*w, kFocused);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->OWNER(), first);
    // Four entries, not twelve: the options window takes its members from what was published last,
    // here by "other", while its owner is still the first workspace. The transfer window's view
    // line was settled earlier and does not follow.
    ASSERT_EQ(o->list()->ITEMCOUNT(), 4);
    EXPECT_EQ(o->options().elements(), (std::vector<std::int16_t>{501, 502, 503, 504}));
}

TEST(TransferWindow, NamesItsOwnWorkspacesTermWhenAnotherWasLaunchedAfterIt) {
    Transfers t(12);
    PROBEYIELDALT* first = t.launch("word (qualifier)", 10, 20);
    PROBEYIELDALT* second = t.launch("other", 30, 0);
    t.page(*second, kFocused);
    // ProbeSelection now holds "other"; the window opened from the first workspace names its
    // term and shows its view.
    TransferWindow* w = t.openTransfer(t.page(*first, kFocused), kFocused);
    ASSERT_NE(w, nullptr);
    // Here the window opens after both launches, the reverse of the previous test. Its owner, its
    // term and its count of 12 members must all come from the first workspace; the other view
    // would have given 4.
    EXPECT_EQ(w->OWNER(), first);
    EXPECT_EQ(text(*w, QStringLiteral("SINGLELINEEDIT1")), "Focused view of word (qualifier)");
    EXPECT_EQ(text(*w, QStringLiteral("SINGLELINEEDIT2")), "Member 1 of 12");
}

TEST(TransferOptions, TheFuzzyOptionsWindowKeepsTheLibrarysIcon) {
    Transfers t(3);
    PROBEYIELDALT* ws = t.launch("word (qualifier)", 10, 20);
    const QImage darkBlue = QIcon(QStringLiteral(":/images/DARKBLUE.png")).pixmap(16).toImage();
    // A missing image resource yields a null picture, and two null pictures compare equal. Without
    // this check the comparison below could pass with no icon at all.
    ASSERT_FALSE(darkBlue.isNull());
    for (const FamilyNames* f : {&kFocused, &kFuzzy}) {
        TransferWindow* w = t.openTransfer(t.page(*ws, *f), *f);
        EXPECT_EQ(w->windowIcon().pixmap(16).toImage(), darkBlue) << f->transfer;
        auto* o = selectionPath(*w, *f);
        ASSERT_NE(o, nullptr);
        // Without an icon of its own a window shows the one it inherits from its owner.
        EXPECT_EQ(o->testAttribute(Qt::WA_SetWindowIcon), f->family == Family::Focused)
            << f->options;
    }
}

} // namespace
