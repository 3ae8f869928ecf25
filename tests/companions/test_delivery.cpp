// Tests of delivery: the bytes of a delivered file, the safe write under injected faults, the
// warning a failed write shows, Save As and the clipboard with its notice.
#include "companions/Delivery.h"

#include "table/FaultyFileIO.h"
#include "wcl/ErrorHandler.h"
#include "wcl/UiHook.h"

#include <QApplication>
#include <QClipboard>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include <unistd.h>

namespace corvanth::companions {
namespace {

namespace fs = std::filesystem;
using table::FaultyFileIO;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Name -> bytes of every file in the folder.
std::map<std::string, std::string> folderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = readBytes(entry.path());
    return files;
}

class DeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("corvanth-delivery-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        target = (folder / "notes.txt").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    std::string target;
};

TEST(DeliveryBytes, FilesAreUtf8WithCrLfLineEnds) {
    // "\x93" and "\x94" are the curly quotes of Windows-1252, "\xE9" is e acute.
    EXPECT_EQ(fileBytes("\x93Quoted\x94\r\ncaf\xE9"), "\u201CQuoted\u201D\r\ncaf\u00E9");
    EXPECT_EQ(fileBytes("a\nb\rc\r\n\r\nd"), "a\r\nb\r\nc\r\n\r\nd");
    EXPECT_EQ(fileBytes(" "), " ");
    EXPECT_EQ(fileBytes(""), "");
}

TEST_F(DeliveryTest, ASuccessfulWriteReplacesTheFileWholeAndLeavesNothingElse) {
    writeBytes(target, std::string(5000, 'x'));
    std::string reason;
    ASSERT_TRUE(writeFileSafely(*table::defaultFileIO(), target, "short", reason)) << reason;
    EXPECT_EQ(folderFiles(folder), (std::map<std::string, std::string>{{"notes.txt", "short"}}));

    // A new file, and a file named without extension keeps its name exactly.
    const std::string bare = (folder / "plain").string();
    ASSERT_TRUE(writeFileSafely(*table::defaultFileIO(), bare, "new\r\n", reason)) << reason;
    EXPECT_EQ(readBytes(bare), "new\r\n");
    EXPECT_EQ(folderFiles(folder).size(), 2u);
}

// Every call of the write fails in turn, with each kind of fault, until a trial runs without
// reaching its fault: each trial either writes the new text whole or fails with a reason and
// leaves the previous file byte for byte and no temporary file.
TEST_F(DeliveryTest, AFailureAtAnyStepLeavesThePreviousFileAsItWas) {
    const std::string before = "previous text\r\nof the file\r\n";
    const std::string after = std::string(3000, 'n') + "\r\n";
    for (const auto fault : {FaultyFileIO::Fault::Fail, FaultyFileIO::Fault::ShortWrite,
                             FaultyFileIO::Fault::DiskFull}) {
        int failures = 0;
        bool completed = false;
        for (std::uint64_t n = 1; n < 20 && !completed; ++n) {
            SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at call " +
                         std::to_string(n));
            writeBytes(target, before);
            FaultyFileIO io;
            io.arm(n, fault);
            std::string reason;
            const bool written = writeFileSafely(io, target, after, reason);
            completed = !io.fired();
            if (written) {
                EXPECT_EQ(folderFiles(folder),
                          (std::map<std::string, std::string>{{"notes.txt", after}}));
            } else {
                ++failures;
                EXPECT_FALSE(completed) << "failed without a fault";
                EXPECT_FALSE(reason.empty());
                EXPECT_EQ(folderFiles(folder),
                          (std::map<std::string, std::string>{{"notes.txt", before}}));
            }
        }
        EXPECT_TRUE(completed);
        // Disk full fails the writes only; the others fail at least the look at the target, the
        // create, the write, the sync and the rename.
        EXPECT_GE(failures, fault == FaultyFileIO::Fault::DiskFull ? 1 : 5);
    }
}

// The power goes at each call of a save in turn (the writes not yet synced kept, dropped or
// torn at sectors, the folder's changes since its last sync with them), and once more after
// the save returned. The file then holds the previous text or the new one, whole, and only the
// new one once the save had returned; there is no file only where there was none before.
// Nothing else is left but the temporary file of a save cut short, and the next save writes
// the file. Gives what was wrong (at most a few) and the number of cuts in `cuts`.
class SaveCuts {
public:
    SaveCuts(fs::path folder, std::string target)
        : folder_(std::move(folder)), target_(std::move(target)) {}

    std::vector<std::string> run(const std::optional<std::string>& before, const std::string& after,
                                 int& cuts,
                                 const std::function<void(FaultyFileIO&)>& setUp = {}) const {
        using Loss = FaultyFileIO::PowerLoss;
        std::vector<std::string> findings;
        cuts = 0;
        for (const auto& [loss, seeds] :
             {std::pair{Loss::KeepAll, 1}, std::pair{Loss::DropAll, 1}, std::pair{Loss::Tear, 3}}) {
            for (int seed = 1; seed <= seeds; ++seed) {
                bool returned = false;
                for (std::uint64_t n = 1; !returned && n < 100; ++n) {
                    fs::remove_all(folder_);
                    fs::create_directories(folder_);
                    if (before)
                        writeBytes(target_, *before);
                    std::string reason;
                    {
                        FaultyFileIO io;
                        io.modelPower(loss, static_cast<std::uint32_t>(n * 31 + seed));
                        if (setUp)
                            setUp(io);
                        io.arm(n, FaultyFileIO::Fault::PowerCut);
                        const bool written = writeFileSafely(io, target_, after, reason);
                        returned = !io.fired();
                        if (returned && !written)
                            reason = "failed without a cut: " + reason;
                        else
                            reason.clear();
                        if (returned)
                            io.cutPower();
                    }
                    ++cuts;
                    const std::string found = reason + check(before, after, returned);
                    if (!found.empty() && findings.size() < 3)
                        findings.push_back(std::string(FaultyFileIO::describe(loss)) +
                                           ", cut at call " + std::to_string(n) +
                                           (returned ? " (after it returned)" : "") + ": " + found);
                }
            }
        }
        return findings;
    }

private:
    std::string check(const std::optional<std::string>& before, const std::string& after,
                      bool returned) const {
        std::string found;
        const std::string name = fs::path(target_).filename().string();
        auto files = folderFiles(folder_);
        const auto at = files.find(name);
        if (at == files.end()) {
            if (before || returned)
                found += "the file is gone; ";
        } else if (at->second != after) {
            if (!before || at->second != *before)
                found += "the file holds " + std::to_string(at->second.size()) +
                         " bytes that are neither the text before nor the new one; ";
            else if (returned)
                found += "the save had returned, yet the file holds the text before; ";
        }
        if (at != files.end())
            files.erase(at);
        const std::string temporary = "." + name + ".~";
        for (const auto& [other, bytes] : files)
            if (returned || other.rfind(temporary, 0) != 0)
                found += "a file " + other + " is left; ";
        std::string reason;
        if (!writeFileSafely(*table::defaultFileIO(), target_, "next", reason))
            found += "the next save failed: " + reason + "; ";
        else if (readBytes(target_) != "next")
            found += "the next save did not write the file; ";
        return found;
    }

    fs::path folder_;
    std::string target_;
};

const std::string kTextBefore = std::string(1500, 'p') + "\r\nthe previous text\r\n";
const std::string kTextAfter = std::string(3000, 'n') + "\r\nthe new text\r\n";

TEST_F(DeliveryTest, APowerCutAtAnyStepLeavesThePreviousFileOrTheNewOneWhole) {
    struct Case {
        const char* what;
        std::optional<std::string> before;
    };
    const Case cases[] = {{"over a file", kTextBefore}, {"a new file", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int cuts = 0;
        const auto findings = SaveCuts(folder, target).run(c.before, kTextAfter, cuts);
        EXPECT_TRUE(findings.empty()) << ::testing::PrintToString(findings);
        // The look at the target, the free name, the create, the write, the sync, the rename
        // and the folder's sync, for each loss.
        EXPECT_GE(cuts, 5 * 7) << "the save makes file calls to cut at";
    }
}

// Faults planted in the file layer under the save: each is caught by the cuts.
TEST_F(DeliveryTest, PowerCutsCatchASyncLeftOutOfASave) {
    struct Case {
        const char* what;
        std::function<void(FaultyFileIO&)> plant;
        const char* shows;
    };
    const Case cases[] = {
        {"the folder's sync after the rename", [](FaultyFileIO& io) { io.ignoreFolderSyncs(); },
         "(after it returned)"},
        {"the new text's sync before the rename",
         [](FaultyFileIO& io) { io.ignoreSyncsOf(".tmp"); }, "neither the text before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int cuts = 0;
        const auto findings = SaveCuts(folder, target).run(kTextBefore, kTextAfter, cuts, c.plant);
        EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [&](const std::string& f) {
            return f.find(c.shows) != std::string::npos;
        })) << ::testing::PrintToString(findings);
    }
}

TEST_F(DeliveryTest, NamedFailuresGiveTheSystemsReason) {
    struct Case {
        const char* what;
        std::uint64_t call; // the target probe is call 1, the free-name probe 2
        FaultyFileIO::Fault fault;
        const char* reason;
    };
    const Case cases[] = {
        {"create", 3, FaultyFileIO::Fault::Fail, "input/output error"},
        {"write", 4, FaultyFileIO::Fault::Fail, "input/output error"},
        {"full disk", 1, FaultyFileIO::Fault::DiskFull, "no space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(target, "old");
        FaultyFileIO io;
        io.arm(c.call, c.fault);
        std::string reason;
        EXPECT_FALSE(writeFileSafely(io, target, "new text", reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(folderFiles(folder), (std::map<std::string, std::string>{{"notes.txt", "old"}}));
    }
}

TEST_F(DeliveryTest, AFileHeldByATableOrAFolderIsRefused) {
    writeBytes(target, "table bytes");
    table::FileIO::OpenResult result{};
    std::string why;
    auto held = table::defaultFileIO()->open(target, false, result, why); // as a table holds it
    ASSERT_TRUE(held);
    std::string reason;
    EXPECT_FALSE(writeFileSafely(*table::defaultFileIO(), target, "new", reason));
    EXPECT_EQ(reason, "the file is in use");
    held.reset();
    EXPECT_EQ(folderFiles(folder),
              (std::map<std::string, std::string>{{"notes.txt", "table bytes"}}));

    fs::create_directory(folder / "sub");
    EXPECT_FALSE(writeFileSafely(*table::defaultFileIO(), (folder / "sub").string(), "x", reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
    EXPECT_FALSE(writeFileSafely(*table::defaultFileIO(), (folder / "none" / "a.txt").string(), "x",
                                 reason));
    EXPECT_EQ(reason, "No such file or directory");
}

// Save As and the boxes through the hook, and any error report through a recorded handler.
class FileDeliveryTest : public DeliveryTest {
protected:
    void SetUp() override {
        DeliveryTest::SetUp();
        wcl::UiHook hook;
        hook.saveAs = [this](const wcl::SaveAsRequest& r) {
            saveAs.push_back(r);
            return saveAsAnswer;
        };
        hook.messageBox = [this](const wcl::MessageBoxRequest& r) {
            boxes.push_back(r);
            return wcl::BoxOk;
        };
        previousHook = wcl::setUiHook(hook);
        previousHandler = wcl::setErrorHandler([this](const wcl::ErrorReport& r) {
            errors.push_back(r);
            return wcl::ErrorAnswer::Ignore;
        });
        previousIO = setDeliveryFileIO(faulty);
    }
    void TearDown() override {
        setDeliveryFileIO(previousIO);
        wcl::setErrorHandler(previousHandler);
        wcl::setUiHook(previousHook);
        DeliveryTest::TearDown();
    }

    std::shared_ptr<FaultyFileIO> faulty = std::make_shared<FaultyFileIO>();
    std::vector<wcl::SaveAsRequest> saveAs;
    std::vector<wcl::MessageBoxRequest> boxes;
    std::vector<wcl::ErrorReport> errors;
    QString saveAsAnswer;
    wcl::UiHook previousHook;
    wcl::ErrorHandlerFunction previousHandler;
    std::shared_ptr<table::FileIO> previousIO;
};

TEST_F(FileDeliveryTest, SaveAsAsksWithItsCaptionAndCancelWritesNothing) {
    EXPECT_FALSE(deliverToFile("text", nullptr));
    ASSERT_EQ(saveAs.size(), 1u);
    EXPECT_EQ(saveAs[0].caption, "Save selection to a file");
    EXPECT_EQ(saveAs[0].initialName, "*.TXT");
    EXPECT_TRUE(folderFiles(folder).empty());
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileDeliveryTest, TheChosenNameGetsTheTextAndNoNoticeFollows) {
    saveAsAnswer = QString::fromStdString((folder / "Out").string());
    EXPECT_TRUE(deliverToFile("line 1\r\nline \xE9", nullptr));
    EXPECT_EQ(folderFiles(folder),
              (std::map<std::string, std::string>{{"Out", "line 1\r\nline \u00E9"}}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(FileDeliveryTest, AFailedWriteShowsAPlainWarningNamingTheFileAndNoRunTimeError) {
    writeBytes(target, "kept");
    saveAsAnswer = QString::fromStdString(target);
    faulty->arm(4); // the write of the temporary file

    EXPECT_FALSE(deliverToFile("new", nullptr));
    EXPECT_TRUE(errors.empty()) << "reported as a run-time error";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "File not saved");
    EXPECT_EQ(boxes[0].text, QStringLiteral("The file %1 could not be written: "
                                            "input/output error.")
                                 .arg(QString::fromStdString(target)));
    EXPECT_EQ(boxes[0].type, 48) << "a warning";
    EXPECT_EQ(boxes[0].buttons, QVector<int>{wcl::BoxOk});
    EXPECT_EQ(folderFiles(folder), (std::map<std::string, std::string>{{"notes.txt", "kept"}}));
}

TEST(ClipboardDelivery, ReplacesTheClipboardWithTheTextAndShowsTheNotice) {
    std::vector<wcl::MessageBoxRequest> boxes;
    wcl::UiHook hook;
    hook.messageBox = [&](const wcl::MessageBoxRequest& r) {
        boxes.push_back(r);
        // The text is on the clipboard before the notice shows.
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("one\r\ntwo \u00E9"));
        return wcl::BoxOk;
    };
    const wcl::UiHook previous = wcl::setUiHook(hook);
    QApplication::clipboard()->setText(QStringLiteral("what was there"));

    deliverToClipboard("one\ntwo \xE9");

    wcl::setUiHook(previous);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Contents copied to the Clipboard.");
    EXPECT_EQ(boxes[0].text, " ");
    EXPECT_EQ(boxes[0].type, 0);
    EXPECT_EQ(boxes[0].buttons, QVector<int>{wcl::BoxOk});
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("one\r\ntwo \u00E9"));
}

} // namespace
} // namespace corvanth::companions
