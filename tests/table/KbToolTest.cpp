// Tests of corvanth-kb dump and verify, run as a program on folders the tests build.
#include "TableTestSupport.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace corvanth::table::test {
namespace {

struct ToolRun {
    int status;
    std::string out; // standard output and error together
};

ToolRun runTool(const std::string& args) {
    const std::string command = std::string(CORVANTH_KB_PATH) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {-1, "popen failed"};
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class KbTool : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<FieldSpec> links = {{"BOOK_URL", FieldType::Character, 256},
                                              {"WHEN", FieldType::Character, 10}};
        for (const char* name : {"QUIST.NTX", "DRUME.DBT"}) {
            auto t = Table::create(dir.file(name), links);
            t->append();
            t->write("BOOK_URL", "home | http://127.0.0.1/");
            t->write("WHEN", "2026-12-31");
            t->commit();
        }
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
    const ToolRun r = runTool("verify " + folder());
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* line : {"QUIST.NTX (table)", "DRUME.DBT (table)", "HALVOREN.DBF (table)",
                             "HALVOREN.DBT (memo)", "HALVOREN.NTX (index of "}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
}

TEST_F(KbTool, DumpShowsRecordsOrKeys) {
    ToolRun r = runTool("dump " + dir.file("QUIST.NTX"));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("table, 2 fields, 1 records"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1: BOOK_URL=\"home | http://127.0.0.1/\", WHEN=\"2026-12-31\""),
              std::string::npos)
        << r.out;

    r = runTool("dump " + dir.file("HALVOREN.DBF"));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(
        r.out.find("3: ANN_NO=20, NAME=\"b\", FLAG=T, FCM=\"second \\\"quoted\\\"\\r\\nline\""),
        std::string::npos)
        << r.out;

    r = runTool("dump " + dir.file("HALVOREN.NTX"));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(
        r.out.find("index on ANN_NO, key 4 bytes, 0 decimals, 3 keys\n0010 2\n0020 3\n0030 1\n"),
        std::string::npos)
        << r.out;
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
        TearDown();
        SetUp();
        c.damage();
        const ToolRun r = runTool("verify " + folder());
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(dir.file(c.file) + " is damaged at offset"), std::string::npos)
            << r.out;
        const ToolRun d = runTool("dump " + dir.file(c.file));
        EXPECT_NE(d.status, 0) << d.out;
        EXPECT_NE(d.out.find(dir.file(c.file)), std::string::npos) << d.out;
    }
}

TEST(KbToolUsage, UnknownVerbsAndMissingArgumentsAreRefused) {
    for (const char* args : {"", "frobnicate", "dump", "verify /nonexistent-folder"}) {
        const ToolRun r = runTool(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("corvanth-kb"), std::string::npos) << args;
    }
}

} // namespace
} // namespace corvanth::table::test
