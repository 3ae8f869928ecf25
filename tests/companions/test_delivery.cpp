// Tests of delivery: the bytes of a delivered file, the safe write under injected faults, the
// warning a failed write shows, Save As and the clipboard with its notice.
#include "companions/Delivery.h"

#include "table/FaultyFileIO.h"
#include "wcl/ErrorHandler.h"
#include "wcl/UiHook.h"

#include <QApplication>
#include <QClipboard>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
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
