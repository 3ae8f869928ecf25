// Tests of corvanth-kb dump and verify, run as a program on folders the tests build.
#include "TableTestSupport.h"

#include "table/FaultyFileIO.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace corvanth::table::test {
namespace {

CommandOutput runTool(const std::string& args) {
    return runCommand(std::string(CORVANTH_KB_PATH) + " " + args);
}

class KbTool : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<FieldSpec> links = {{"BOOK_URL", FieldType::Character, 256},
                                              {"WHEN", FieldType::Character, 10}};
        // Both are tables in spite of their endings, so a tool that went by the file name would
        // take one for an index and the other for a memo file.
        for (const char* name : {"QUIST.NTX", "DRUME.DBT"}) {
            auto t = Table::create(dir.file(name), links);
            t->append();
            t->write("BOOK_URL", "home | http://127.0.0.1/");
            t->write("WHEN", "2026-12-31");
            t->commit();
        }
        // The numbers are out of order, so that key order (10, 20, 30) and record order (30, 10,
        // 20) differ in the dumps. The third memo holds quotes and a line break, which the dump
        // must escape.
        auto t =
            makeRowTable(dir.file("HALVOREN.DBF"), {{30, "c", true, "third"},
                                                    {10, "a", false, "first"},
                                                    {20, "b", true, "second \"quoted\"\r\nline"}});
        t->createIndex(dir.file("HALVOREN.NTX"), "ANN_NO");
    }
    std::string folder() const { return dir.path().string(); }
    TempDir dir;
};

TEST_F(KbTool, VerifyTellsTablesFromIndexesByContent) {
    const CommandOutput r = runTool("verify " + folder());
    EXPECT_EQ(r.status, 0) << r.text;
    for (const char* line : {"QUIST.NTX (table)", "DRUME.DBT (table)", "HALVOREN.DBF (table)",
                             "HALVOREN.DBT (memo)", "HALVOREN.NTX (index of "}) {
        EXPECT_NE(r.text.find(line), std::string::npos) << line << "\n" << r.text;
    }
}

TEST_F(KbTool, DumpShowsRecordsOrKeys) {
    CommandOutput r = runTool("dump " + dir.file("QUIST.NTX"));
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_NE(r.text.find("table, 2 fields, 1 records"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("1: BOOK_URL=\"home | http://127.0.0.1/\", WHEN=\"2026-12-31\""),
              std::string::npos)
        << r.text;

    r = runTool("dump " + dir.file("HALVOREN.DBF"));
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_NE(
        r.text.find("3: ANN_NO=20, NAME=\"b\", FLAG=T, FCM=\"second \\\"quoted\\\"\\r\\nline\""),
        std::string::npos)
        << r.text;

    r = runTool("dump " + dir.file("HALVOREN.NTX"));
    EXPECT_EQ(r.status, 0) << r.text;
    // The keys come in key order, each followed by its record number: 10 stands in record 2, 20 in
    // record 3 and 30 in record 1.
    EXPECT_NE(
        r.text.find("index on ANN_NO, key 4 bytes, 0 decimals, 3 keys\n0010 2\n0020 3\n0030 1\n"),
        std::string::npos)
        << r.text;
}

TEST_F(KbTool, DamagedFilesGiveAMessageAndAFailingStatus) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* file; // the file named in the message
    };
    const std::vector<Case> cases = {
        {"truncated table", [&] { std::filesystem::resize_file(dir.file("QUIST.NTX"), 200); },
         "QUIST.NTX"},
        {"index root outside the file",
         [&] {
             auto b = fileBytes(dir.file("HALVOREN.NTX"));
             // The root offset is four bytes from byte 4, lowest first. Setting byte 6 to 0x7F
             // makes it at least 0x7F0000, over eight million and far past the end of this small
             // file.
             b[6] = 0x7F;
             writeBytes(dir.file("HALVOREN.NTX"), b);
         },
         "HALVOREN.NTX"},
        {"memo file cut", [&] { std::filesystem::resize_file(dir.file("HALVOREN.DBT"), 600); },
         "HALVOREN.DBT"},
        {"a file that is none of them",
         [&] {
             writeBytes(dir.file("OTHER.DBT"), {'h', 'e', 'l', 'l', 'o'});
         },
         "OTHER.DBT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is run again by hand so that each case starts from whole files: SetUp writes
        // the tables and the index anew in the same folder. It does not take away OTHER.DBT, so
        // that case stands last.
        TearDown();
        SetUp();
        c.damage();
        const CommandOutput r = runTool("verify " + folder());
        // Status 1 means damage was found; 2 is for wrong arguments, as in the last test.
        EXPECT_EQ(r.status, 1) << r.text;
        EXPECT_NE(r.text.find(dir.file(c.file) + " is damaged at offset"), std::string::npos)
            << r.text;
        const CommandOutput d = runTool("dump " + dir.file(c.file));
        EXPECT_NE(d.status, 0) << d.text;
        EXPECT_NE(d.text.find(dir.file(c.file)), std::string::npos) << d.text;
    }
}

TEST_F(KbTool, DumpAndVerifyReportACommitCutShortAndWriteNothing) {
    // A delete of two rows, cut short by a power cut once its journal was on disk.
    const std::string table = dir.file("HALVOREN.DBF");
    TempDir base;
    copyFolder(dir, base);
    // The file call at which a cut leaves an interrupted commit is searched for: n goes up by one,
    // each time from a fresh copy, until interruptedCommit has something to report. If 99 tries
    // find none, the assertion after the loop fails.
    for (std::uint64_t n = 1; n < 100 && interruptedCommit(table).empty(); ++n) {
        copyFolder(base, dir);
        auto io = std::make_shared<FaultyFileIO>();
        io->modelPower(FaultyFileIO::PowerLoss::KeepAll);
        // With this answer the error from the cut comes out as TableAbort, which is caught below
        // and ends the try.
        RecordingHook hook(ErrorAnswer::Abort);
        try {
            auto t = Table::open(table, io);
            t->attachIndex("HALVOREN");
            for (std::uint32_t r : {1u, 3u}) {
                t->goTo(r);
                t->deleteRecord();
            }
            // Armed only after the deletes, so that n counts the calls of the commit.
            io->arm(n, FaultyFileIO::Fault::PowerCut);
            t->commit();
        } catch (const TableAbort&) {
        }
    }
    ASSERT_NE(interruptedCommit(table), "");
    const auto before = fileBytes(table);
    const auto journal = fileBytes(table + "-journal");

    const std::string pending = "pending A commit to " + table +
                                " was cut short; rolled back from its journal " + table +
                                "-journal, the table holds 3 records, as before it\n";
    CommandOutput r = runTool("verify " + folder());
    // A pending commit is not damage, so the status stays 0.
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_NE(r.text.find(pending), std::string::npos) << r.text;
    r = runTool("dump " + table);
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_NE(r.text.find(pending), std::string::npos) << r.text;
    // Records 1 and 3 are those the commit was deleting. Both show, because dump presents the
    // table as the journal would restore it, while the files stay as they are.
    EXPECT_NE(r.text.find("  1: ANN_NO=30"), std::string::npos) << "as rolled back:\n" << r.text;
    EXPECT_NE(r.text.find("  3: ANN_NO=20"), std::string::npos) << r.text;
    EXPECT_EQ(fileBytes(table), before);
    EXPECT_EQ(fileBytes(table + "-journal"), journal);
}

// The empty string runs the tool with no arguments at all. A folder that does not exist counts as
// wrong use too.
TEST(KbToolUsage, UnknownVerbsAndMissingArgumentsAreRefused) {
    for (const char* args : {"", "frobnicate", "dump", "verify /nonexistent-folder"}) {
        const CommandOutput r = runTool(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.text;
        EXPECT_NE(r.text.find("corvanth-kb"), std::string::npos) << args;
    }
}

} // namespace
} // namespace corvanth::table::test
