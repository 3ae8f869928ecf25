// Tests of corvanth-kb dump, verify and repair, run as a program on folders the tests build.
#include "TableTestSupport.h"

#include "table/FaultyFileIO.h"
#include "table/Ntx.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <map>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace corvanth::table::test {
namespace {

// Runs the corvanth-kb program as a separate process on temporary folders and judges it by its
// exit status, its text and the bytes it leaves behind. KbTool builds a small folder for the tests
// of dump and verify, and the tests that loop over cases write its files anew for each case.
// KbRepair works on a copy of a sample knowledge base, where killedAt() ends child processes in
// the middle of their work to leave the states that repair has to mend. Status 1 is expected for
// findings and refusals, 2 for arguments the tool cannot use.
CommandOutput runTool(const std::string& args) {
    return runCommand(std::string(CORVANTH_KB_PATH) + " " + args);
}

class KbTool : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<FieldSpec> links = {{"BOOK_URL", FieldType::Character, 256},
                                              {"WHEN", FieldType::Character, 10}};
        // Two tables carry the extensions of an index and of a memo file, so a tool that went by
        // the name would take them for something else.
        for (const char* name : {"QUIST.NTX", "DRUME.DBT"}) {
            auto t = Table::create(dir.file(name), links);
            t->append();
            t->write("BOOK_URL", "home | http://127.0.0.1/");
            t->write("WHEN", "2026-12-31");
            t->commit();
        }
        // The keys stand as 30, 10, 20, so record order and index order differ, and a dump shows
        // which of the two it follows. The third text has quotes and a line break to test how dump
        // escapes them.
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
    // The entry for the index stops after "(index of ", so the rest of that line is left open.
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
    // Quotes, carriage return and line feed are shown as backslash escapes, so a record stays on
    // one line of the dump.
    EXPECT_NE(
        r.text.find("3: ANN_NO=20, NAME=\"b\", FLAG=T, FCM=\"second \\\"quoted\\\"\\r\\nline\""),
        std::string::npos)
        << r.text;

    r = runTool("dump " + dir.file("HALVOREN.NTX"));
    EXPECT_EQ(r.status, 0) << r.text;
    // Keys come in index order, each with its record number: key 10 belongs to record 2, 20 to
    // record 3 and 30 to record 1. Leading zeros make the order of the texts the order of the
    // numbers.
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
    // The lambdas do their damage when the loop calls them, after SetUp() has written sound files.
    const std::vector<Case> cases = {
        {"truncated table", [&] { std::filesystem::resize_file(dir.file("QUIST.NTX"), 200); },
         "QUIST.NTX"},
        {"index root outside the file",
         [&] {
             auto b = fileBytes(dir.file("HALVOREN.NTX"));
             // The root's offset is stored from byte 4, low byte first, so 0x7F in its third byte
             // moves it to 0x7F0000 = 8,323,072 or beyond, far past the end of this small file.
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
        // TearDown() is the empty one of the base class, so the folder is not cleared: SetUp()
        // writes its files over the damaged ones. A case that adds a file, as OTHER.DBT does,
        // therefore has to come last.
        TearDown();
        SetUp();
        c.damage();
        const CommandOutput r = runTool("verify " + folder());
        EXPECT_EQ(r.status, 1) << r.text;
        // The full path directly before the words ties the finding to the damaged file; naming
        // another file of the folder would not pass.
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
    // The wanted state exists only if the cut falls after the journal is complete and before the
    // commit is finished. Which file call that is can change with the engine, so the loop tries
    // the first, the second and so on until interruptedCommit() reports such a commit.
    for (std::uint64_t n = 1; n < 100 && interruptedCommit(table).empty(); ++n) {
        // Puts the sound files back, so that what the last try wrote does not carry over into this
        // one.
        copyFolder(base, dir);
        auto io = std::make_shared<FaultyFileIO>();
        io->modelPower(FaultyFileIO::PowerLoss::KeepAll);
        RecordingHook hook(ErrorAnswer::Abort);
        try {
            auto t = Table::open(table, io);
            t->attachIndex("HALVOREN");
            for (std::uint32_t r : {1u, 3u}) {
                t->goTo(r);
                t->deleteRecord();
            }
            // Armed after the opening and the deletes, so the cut cannot fall in those steps.
            io->arm(n, FaultyFileIO::Fault::PowerCut);
            t->commit();
        } catch (const TableAbort&) {
        }
    }
    // The loop also ends when n reaches 100, so the state has to be confirmed before the tool is
    // judged on it.
    ASSERT_NE(interruptedCommit(table), "");
    const auto before = fileBytes(table);
    const auto journal = fileBytes(table + "-journal");

    const std::string pending = "interrupted A commit to " + table +
                                " was cut short; rolled back from its journal " + table +
                                "-journal, the table holds 3 records, as before it\n";
    CommandOutput r = runTool("verify " + folder());
    EXPECT_EQ(r.status, 1) << "a finding, as long as the roll-back is to be made\n" << r.text;
    EXPECT_NE(r.text.find(pending), std::string::npos) << r.text;
    EXPECT_EQ(r.text.find("damaged"), std::string::npos) << r.text;
    r = runTool("dump " + table);
    EXPECT_EQ(r.status, 0) << r.text;
    // dump gives the same sentence as verify but without the leading word, so that word is cut
    // from the expected text.
    EXPECT_NE(r.text.find(pending.substr(std::string("interrupted ").size())), std::string::npos)
        << r.text;
    // Records 1 and 3 are the ones the cut commit was deleting. dump must show them as the journal
    // would restore them, while the comparisons below require the table and its journal on disk to
    // stay as they are.
    EXPECT_NE(r.text.find("  1: ANN_NO=30"), std::string::npos) << "as rolled back:\n" << r.text;
    EXPECT_NE(r.text.find("  3: ANN_NO=20"), std::string::npos) << r.text;
    EXPECT_EQ(fileBytes(table), before);
    EXPECT_EQ(fileBytes(table + "-journal"), journal);
}

// What verify says of each state of a table and an index; it changes no byte of them.
TEST_F(KbTool, VerifyReportsEachFindingOnItsOwnLineAndChangesNothing) {
    const auto table = fileBytes(dir.file("HALVOREN.DBF"));
    // Bytes 10 and 11 of a DBF header hold the record length, low byte first: 44 and 1 would give
    // 44 + 256 = 300.
    const std::uint32_t recordLength = table[10] | table[11] << 8;
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string line; // "" for a sound folder
    };
    // Takes off the last byte, the end mark behind the records, and puts `size` blanks in its
    // place. A record that is not deleted starts with a blank, so 2 * recordLength blanks read as
    // two whole records, although the header still counts 3.
    auto withTail = [&](std::size_t size) {
        auto b = table;
        b.pop_back();
        b.insert(b.end(), size, ' ');
        writeBytes(dir.file("HALVOREN.DBF"), b);
    };
    const std::vector<Case> cases = {
        {"clean", [] {}, ""},
        {"two whole records past the count", [&] { withTail(std::size_t{2} * recordLength); },
         "unfinished " + dir.file("HALVOREN.DBF") +
             " holds 2 whole records past its record count of 3, left by an append that did "
             "not finish\n"},
        {"half a record past the count", [&] { withTail(recordLength / 2); },
         "unfinished " + dir.file("HALVOREN.DBF") + " holds " + std::to_string(recordLength / 2) +
             " bytes of a record past its record count of 3"},
        {"an index that lags its table",
         [&] {
             // The index is not attached here, so the new row reaches the table alone: 4 records
             // against 3 keys. The table is closed when the lambda ends, before the tool runs.
             auto t = Table::open(dir.file("HALVOREN.DBF"));
             appendRow(*t, {40, "d", false, ""});
         },
         "out of step The index file " + dir.file("HALVOREN.NTX") + " is out of step with " +
             dir.file("HALVOREN.DBF") +
             " (it holds 3 keys for 4 records), repaired at the next "
             "open\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.change();
        // Taken after the change, so it is the faulty state that the tool has to leave as it is.
        std::map<std::string, std::vector<unsigned char>> before;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            before[e.path().string()] = fileBytes(e.path().string());
        const CommandOutput r = runTool("verify " + folder());
        EXPECT_EQ(r.status, c.line.empty() ? 0 : 1) << r.text;
        // For the clean case the expected line is empty and is found in any text; there the status
        // of 0 is the real check.
        EXPECT_NE(r.text.find(c.line), std::string::npos) << r.text;
        EXPECT_EQ(r.text.find("damaged"), std::string::npos) << r.text;
        // Both sides are truth values: the table's "ok" line must be missing exactly when the
        // finding is about the table itself. The lagging index also names the table in its line,
        // but not followed by " holds", so there the table must still be ok.
        EXPECT_EQ(r.text.find("ok      " + dir.file("HALVOREN.DBF")) == std::string::npos,
                  c.line.find("HALVOREN.DBF holds") != std::string::npos)
            << r.text;
        const CommandOutput d = runTool("dump " + dir.file("HALVOREN.DBF"));
        EXPECT_NE(d.text.find("3: ANN_NO=20"), std::string::npos) << d.text;
        for (const auto& [file, bytes] : before)
            EXPECT_EQ(fileBytes(file), bytes) << file << " changed";
    }
}

// verify and dump need no right to write: read-only files are checked and shown, and a file
// that may not be read at all is said to be unreadable, not damaged. Every file may be written
// by root, so then the tool runs (from a copy that the user can reach) as the user nobody.
TEST_F(KbTool, ReadOnlyFilesAreCheckedAndAFileNotToBeReadIsUnreadable) {
    TempDir bin;
    std::string tool = CORVANTH_KB_PATH;
    if (geteuid() == 0) {
        const auto copy = bin.path() / "corvanth-kb";
        std::filesystem::copy_file(tool, copy);
        // The other user must be able to enter this folder to run the copy.
        std::filesystem::permissions(bin.path(), std::filesystem::perms(0755));
        // The supplementary groups are dropped too, since one of them could still grant access to
        // the files.
        tool = "setpriv --reuid=65534 --regid=65534 --clear-groups " + copy.string();
    }
    std::map<std::string, std::vector<unsigned char>> before;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        before[e.path().string()] = fileBytes(e.path().string());
        std::filesystem::permissions(e.path(), std::filesystem::perms(0444));
    }
    // Without the right to write in the folder the tool cannot create a file beside the tables
    // either, such as a journal.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));

    CommandOutput r = runCommand(tool + " verify " + folder());
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_NE(r.text.find("ok      " + dir.file("HALVOREN.NTX") + " (index of "), std::string::npos)
        << r.text;
    r = runCommand(tool + " dump " + dir.file("HALVOREN.DBF"));
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_NE(r.text.find("3: ANN_NO=20"), std::string::npos) << r.text;

    // The other files stay readable, so this one alone has to bring verify's status to 1.
    std::filesystem::permissions(dir.file("HALVOREN.NTX"), std::filesystem::perms::none);
    r = runCommand(tool + " verify " + folder());
    EXPECT_EQ(r.status, 1) << r.text;
    EXPECT_NE(r.text.find("unreadable " + dir.file("HALVOREN.NTX") +
                          ": it cannot be opened: Permission denied\n"),
              std::string::npos)
        << r.text;
    EXPECT_EQ(r.text.find("damaged"), std::string::npos) << r.text;
    r = runCommand(tool + " dump " + dir.file("HALVOREN.NTX"));
    EXPECT_EQ(r.status, 1) << r.text;
    EXPECT_NE(r.text.find("it cannot be opened: Permission denied"), std::string::npos) << r.text;

    // Rights come back before the comparison, the folder's first: an ordinary user could not read
    // HALVOREN.NTX while it has no rights at all.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    for (const auto& [file, bytes] : before) {
        std::filesystem::permissions(file, std::filesystem::perms(0644));
        EXPECT_EQ(fileBytes(file), bytes) << file << " changed";
    }
}

TEST_F(KbTool, AValidIndexOnACharacterKeyIsSound) {
    // Built as another program would: keys are the field's text as stored.
    auto t = Table::open(dir.file("HALVOREN.DBF"));
    // The key width of 12 has to be the same in the header and in the key list, or the tree would
    // not match its own description.
    ntx::Header h = ntx::newHeader("NAME", 12, 0);
    ntx::Keys keys(12);
    for (t->goTop(); !t->eof(); t->skip())
        keys.append(t->readText("NAME").c_str(), t->recordNumber());
    // The keys were collected in record order, c, a, b, and the tree is to be built from them in
    // key order.
    keys.sort();
    t.reset();
    std::uint32_t root = 0;
    // The pages are laid out for a file in which they follow the header, from offset kPageSize on.
    // The root is known only once the tree is built, so it goes into the header before the header
    // is turned into bytes.
    std::vector<unsigned char> bytes = ntx::buildTree(h, keys, ntx::kPageSize, root);
    h.root = root;
    std::vector<unsigned char> file = ntx::headerBytes(h);
    file.insert(file.end(), bytes.begin(), bytes.end());
    writeBytes(dir.file("HALVOREN.NTX"), file);
    CommandOutput r = runTool("verify " + folder());
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_NE(r.text.find("ok      " + dir.file("HALVOREN.NTX") + " (index of"), std::string::npos)
        << r.text;

    // A key that disagrees with the field is out of step, not sound.
    std::swap(file[ntx::kPageSize + 100], file[ntx::kPageSize + 101]);
    writeBytes(dir.file("HALVOREN.NTX"), file);
    r = runTool("verify " + folder());
    EXPECT_EQ(r.status, 1) << r.text;
}

// Files of 8 GB (sparse) are read in bounded memory: the tool runs with 512 MB of address
// space. Each changes no byte.
TEST_F(KbTool, VeryLargeFilesAreCheckedInBoundedMemory) {
    // The 8 is widened before the shift, because 8 << 30 = 8,589,934,592 does not fit in 32 bits.
    constexpr std::uintmax_t k8GB = std::uintmax_t{8} << 30;
    const auto limited = [&](const std::string& args) {
        // ulimit counts in units of 1024 bytes: 524288 of them are 512 MB. The limit holds for the
        // shell that runs the tool, not for this test process.
        return runCommand("ulimit -v 524288; " + std::string(CORVANTH_KB_PATH) + " " + args);
    };
    struct Case {
        const char* what;
        const char* file;
        std::function<void()> grow;
        int verifyStatus;
        std::string verifySays;
        int dumpStatus;
        std::string dumpSays;
    };
    const std::string table = dir.file("HALVOREN.DBF");
    const std::vector<Case> cases = {
        {"a table with 8 GB past its records", "HALVOREN.DBF",
         [&] { std::filesystem::resize_file(table, k8GB); }, 1, "unfinished " + table + " holds ",
         0, "3: ANN_NO=20"},
        {"a table whose records fill 8 GB", "HALVOREN.DBF",
         [&] {
             auto b = fileBytes(table);
             const std::uint32_t length = b[10] | b[11] << 8;
             // Leaves 1000 bytes for the header, so the counted records end inside the 8 GB and
             // the record count does not contradict the file's size.
             const std::uint64_t count = (k8GB - 1000) / length;
             // The record count takes four bytes from offset 4, low byte first, so step i stores
             // bits 8 * i to 8 * i + 7.
             for (int i = 0; i < 4; ++i)
                 b[4 + i] = static_cast<unsigned char>(count >> (8 * i));
             writeBytes(table, b);
             // The added part is a hole that reads as zeros. Records in it therefore have a flag
             // byte of 0, which is neither the blank nor the star a record starts with, and this
             // is the fault the tool must name.
             std::filesystem::resize_file(table, k8GB);
         },
         1, "damaged " + table + " is damaged at offset", 1, "has the flag byte 0"},
        {"a memo file of 8 GB", "HALVOREN.DBT",
         [&] { std::filesystem::resize_file(dir.file("HALVOREN.DBT"), k8GB); }, 0,
         "ok      " + dir.file("HALVOREN.DBT"), 1, "is neither a table nor an index"},
        {"an index of 8 GB", "HALVOREN.NTX",
         [&] { std::filesystem::resize_file(dir.file("HALVOREN.NTX"), k8GB); }, 1,
         dir.file("HALVOREN.NTX") + " is damaged at offset 0: the file (8589934592 bytes) is "
                                    "larger than an index file can be (4294967296 bytes)",
         1, "larger than an index file can be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.grow();
        const std::string path = dir.file(c.file);
        const auto size = std::filesystem::file_size(path);
        // The table is read whole only while it is small, since the test would otherwise load 8 GB
        // itself. For the enlarged tables the size and the time of the last write have to show
        // that nothing was written.
        const auto head = std::filesystem::file_size(table) < 100000 ? fileBytes(table)
                                                                     : std::vector<unsigned char>{};
        const auto time = std::filesystem::last_write_time(path);
        CommandOutput r = limited("verify " + folder());
        EXPECT_EQ(r.status, c.verifyStatus) << r.text;
        EXPECT_NE(r.text.find(c.verifySays), std::string::npos) << r.text;
        // A tool that read a whole file into memory would run into the limit, which would show up
        // as this exception's name.
        EXPECT_EQ(r.text.find("bad_alloc"), std::string::npos) << r.text;
        r = limited("dump " + path);
        EXPECT_EQ(r.status, c.dumpStatus) << r.text.substr(0, 2000);
        EXPECT_NE(r.text.find(c.dumpSays), std::string::npos) << r.text.substr(0, 2000);
        // A memo file cannot be dumped by itself, so the table is dumped as well, to show that its
        // texts are still found when the memo file is 8 GB long.
        if (std::string(c.file) == "HALVOREN.DBT") {
            r = limited("dump " + table);
            EXPECT_EQ(r.status, 0) << r.text;
            EXPECT_NE(r.text.find("second \\\"quoted"), std::string::npos) << r.text;
        }
        EXPECT_EQ(std::filesystem::file_size(path), size);
        EXPECT_EQ(std::filesystem::last_write_time(path), time);
        if (!head.empty()) {
            EXPECT_EQ(fileBytes(table), head);
        }
    }
}

// --- repair --------------------------------------------------------------------------------

std::map<std::string, std::vector<unsigned char>> folderFiles(const TempDir& dir) {
    // Maps each file name to its contents, so comparing two such maps finds added, removed and
    // changed files alike.
    std::map<std::string, std::vector<unsigned char>> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        files[e.path().filename().string()] = fileBytes(e.path().string());
    return files;
}

// Runs `body` in a child process on a file layer that ends the process at its call `n` (as a
// kill at that moment would end it); a body that returns before is killed then, with the table
// it gives still open.
void killedAt(std::uint64_t n,
              const std::function<std::unique_ptr<Table>(std::shared_ptr<FileIO>)>& body) {
    const pid_t child = fork();
    if (child == 0) {
        auto io = std::make_shared<FaultyFileIO>();
        io->skipSyncs(); // a kill leaves what was written, synced or not
        io->arm(n, FaultyFileIO::Fault::Exit);
        const std::unique_ptr<Table> open = body(io);
        // Reached when the body made fewer than n calls. SIGKILL runs no destructors, so the table
        // is never closed and its files stay as they are at this moment.
        raise(SIGKILL);
        // Runs only if the signal could not be sent; _exit leaves out the exit handlers and
        // buffers that the child inherited from the test process.
        _exit(5);
    }
    int status = 0;
    // Waits until the child is gone, so its hold on the files has ended before the caller looks at
    // them. How it ended does not matter, so the status is not examined.
    waitpid(child, &status, 0);
}

// The rows of one field of a table, as stored.
std::vector<std::string> columnOf(const std::string& path, const char* field) {
    std::vector<std::string> rows;
    auto t = Table::open(path);
    for (t->goTop(); !t->eof(); t->skip())
        rows.push_back(t->readText(field));
    return rows;
}

// A copy of the sample knowledge base's files (its pages left out).
class KbRepair : public ::testing::Test {
protected:
    // Copies just the files at the top level, so that the tests damage their own copy and never
    // the sample.
    void SetUp() override {
        for (const auto& e : std::filesystem::directory_iterator(CORVANTH_SAMPLE_KB))
            if (e.is_regular_file())
                std::filesystem::copy_file(e.path(), dir.path() / e.path().filename());
    }
    std::string folder() const { return dir.path().string(); }
    TempDir dir;
};

// Corvanth killed three times while it wrote its state tables: inside a commit that rewrites two
// settings, inside an append to the probe history, and after a commit to the web history. The
// repair makes start-up's repairs, records each in CORVANTH.ERR, and verify then finds the folder
// sound, with the settings as they were before the cut commit.
TEST_F(KbRepair, AFolderLeftByKillsIsRepairedAndThenVerifies) {
    const std::string settings = dir.file("DRUME.DBT"), probes = dir.file("MORVEL.DBT"),
                      web = dir.file("QUIST.NTX");
    const auto settingsBefore = fileBytes(settings);
    const auto rowsBefore = columnOf(settings, "ART");
    // Searches for the moment to kill by trying file call 1, 2, 3 and so on. killedAt() starts
    // counting before the table is opened, so the first tries may end during the opening and leave
    // no commit to roll back.
    for (std::uint64_t n = 1; n < 200 && interruptedCommit(settings).empty(); ++n) {
        writeBytes(settings, settingsBefore);
        // A journal left by the last try belongs to that try's table, so it goes before the next
        // one; removing a file that is not there is no error.
        std::filesystem::remove(settings + "-journal");
        killedAt(n, [&](const std::shared_ptr<FileIO>& io) {
            auto t = Table::open(settings, io);
            // Two records are changed, so a commit cut short could leave one new and one old; the
            // repair has to bring back both.
            for (std::uint32_t r : {3u, 4u}) {
                t->goTo(r);
                t->write("ART", std::string("cut short"));
            }
            t->commit();
            return t;
        });
    }
    ASSERT_NE(interruptedCommit(settings), "");
    const auto probesBefore = fileBytes(probes);
    const auto unfinished = [&] {
        const auto problems = verifyTable(probes);
        return std::any_of(problems.begin(), problems.end(), [](const Problem& p) {
            return p.kind == Problem::Kind::UnfinishedAppend;
        });
    };
    // The same search for another moment: the new record has been written, but the header's record
    // count does not include it yet.
    for (std::uint64_t n = 1; n < 200 && !unfinished(); ++n) {
        writeBytes(probes, probesBefore);
        killedAt(n, [&](const std::shared_ptr<FileIO>& io) {
            auto t = Table::open(probes, io);
            t->append();
            t->write("NUMBLE", std::string("killed | 1/1/2027"));
            t->commit();
            return t;
        });
    }
    ASSERT_TRUE(unfinished());
    // With 0 no file call is singled out: the body runs to its end, and the child is killed with
    // the table still open.
    killedAt(0, [&](std::shared_ptr<FileIO> io) {
        auto t = Table::open(web, std::move(io));
        t->append();
        t->write("BOOK_URL", std::string("home | http://127.0.0.1/"));
        // The new record is committed first, so that the next write changes a record that is
        // already in the table.
        t->commit();
        t->write("WHEN", std::string("2027-01-01"));
        t->commit(); // in place: through the journal, which stays until the table is closed
        return t;
    });
    ASSERT_TRUE(std::filesystem::exists(web + "-journal"));

    CommandOutput r = runTool("verify " + folder());
    ASSERT_EQ(r.status, 1) << r.text;
    EXPECT_NE(r.text.find("interrupted A commit to " + settings), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("unfinished " + probes), std::string::npos) << r.text;

    r = runTool("repair " + folder());
    ASSERT_EQ(r.status, 0) << r.text;
    // In start-up's order of the tables, each recorded as start-up records it.
    const std::vector<std::string> starts = {
        "Rolled back a commit that was cut short in " + settings + ": it holds " +
            std::to_string(rowsBefore.size()) + " records, as before that commit",
        "Removed the journal " + web + "-journal of " + web + ", which held no commit",
        "Rolled back an append that did not finish in " + probes + ": the ",
    };
    const std::string log = [&] {
        const auto bytes = fileBytes(dir.file("CORVANTH.ERR"));
        return std::string(bytes.begin(), bytes.end());
    }();
    // An entry is a line with the time and REPAIRED, one line of text and a blank line; the second
    // group takes the text.
    const std::regex entry(R"((\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d) REPAIRED\n([^\n]*)\n\n)");
    std::vector<std::string> logged;
    std::string rest = log;
    // Takes one entry after another from the front of the log. regex_search would also skip over
    // other text to find a match, so each match must start at position 0, and nothing may be left
    // at the end.
    for (std::smatch m; std::regex_search(rest, m, entry); rest = m.suffix()) {
        EXPECT_EQ(m.position(0), 0) << "an entry of another form:\n" << log;
        logged.push_back(m[2]);
    }
    EXPECT_EQ(rest, "") << log;
    ASSERT_EQ(logged.size(), starts.size()) << log;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(logged[i].substr(0, starts[i].size()), starts[i]) << log;
        // The tool prints the same sentence it logs, so the screen and CORVANTH.ERR cannot tell
        // different stories.
        EXPECT_NE(r.text.find("repaired " + logged[i] + "\n"), std::string::npos) << r.text;
    }

    r = runTool("verify " + folder());
    EXPECT_EQ(r.status, 0) << r.text;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().string().find("-journal"), std::string::npos) << e.path();
    EXPECT_EQ(columnOf(settings, "ART"), rowsBefore) << "as before the commit that was cut";
    EXPECT_EQ(fileBytes(probes), probesBefore) << "cut back behind its last record";
    EXPECT_TRUE(std::filesystem::exists(probes + ".rolled-back"));

    // Once repaired, there is nothing more to do and nothing is written.
    const auto repaired = folderFiles(dir);
    r = runTool("repair " + folder());
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_EQ(r.text, "nothing to repair in " + folder() + "\n");
    // The comparison includes CORVANTH.ERR, so even a new log entry without any repair would fail
    // here.
    EXPECT_EQ(folderFiles(dir), repaired);
}

// Every table is checked before anything is written: a folder whose tables a running Corvanth
// holds, or with a table that is damaged or missing after the ones that need a repair, is
// refused with the reason, and not a byte changes, not even the log.
TEST_F(KbRepair, AFolderNotWholeOrInUseIsRefusedAndLeftAsItWas) {
    // Together with the index removed below, this gives repair something to do. A refusal that
    // changes nothing would prove little in a folder that needs no repair.
    writeBytes(dir.file("DRUME.DBT-journal"), {}); // a journal that holds no commit
    std::filesystem::remove(dir.file("MORVEL.NTX"));
    struct Case {
        const char* what;
        // Gives back a table to be kept open, or null when the change to the files is all the case
        // needs.
        std::function<std::unique_ptr<Table>()> make; // what stands in the way, held while the
                                                      // tool runs
        std::string says;
    };
    const std::vector<Case> cases = {
        {"tables held by a running Corvanth", [&] { return Table::open(dir.file("MORVEL.DBT")); },
         dir.file("MORVEL.DBT") + " is in use by another program (is Corvanth running?)"},
        {"a damaged table",
         [&] {
             auto b = fileBytes(dir.file("TESK.DBF"));
             b[10] = 1; // a record length the fields disagree with
             b[11] = 0;
             writeBytes(dir.file("TESK.DBF"), b);
             return nullptr;
         },
         dir.file("TESK.DBF") + " is damaged at offset"},
        {"a missing table",
         [&] {
             std::filesystem::remove(dir.file("HALVOREN.DBF"));
             return nullptr;
         },
         dir.file("HALVOREN.DBF") + " does not exist"},
    };
    // Taken with the empty journal in place and the index missing, so every case starts with the
    // same repairs pending.
    const auto sound = folderFiles(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the case before: it brings back the right header of TESK.DBF before HALVOREN.DBF
        // is taken away, so that each refusal has one cause.
        for (const auto& [name, bytes] : sound)
            writeBytes(dir.file(name), bytes);
        // Lives until the end of the round, so the table is still held while the tool runs.
        const std::unique_ptr<Table> held = c.make();
        // Taken after make(), so the damage itself, and whatever opening a table may write, is not
        // blamed on the tool.
        const auto before = folderFiles(dir);
        const CommandOutput r = runTool("repair " + folder());
        EXPECT_EQ(r.status, 1) << r.text;
        EXPECT_NE(r.text.find("corvanth-kb: nothing was repaired in " + folder() + ": " + c.says),
                  std::string::npos)
            << r.text;
        EXPECT_EQ(folderFiles(dir), before);
    }
}

TEST(KbToolFolders, AFolderWithoutTablesIsSaidToHoldNone) {
    TempDir empty;
    CommandOutput r = runTool("verify " + empty.path().string());
    EXPECT_EQ(r.status, 1) << r.text;
    EXPECT_NE(r.text.find(empty.path().string() + " holds no tables"), std::string::npos) << r.text;
    // A file that is not a table must not make the folder pass for one that has tables.
    writeBytes(empty.file("README.TXT"), {'h', 'i'});
    r = runTool("verify " + empty.path().string());
    EXPECT_EQ(r.status, 1) << r.text;
    EXPECT_NE(r.text.find("holds no tables"), std::string::npos) << r.text;
}

TEST(KbToolUsage, UnknownVerbsAndMissingArgumentsAreRefused) {
    // The empty string runs the tool with no arguments at all. A folder that does not exist counts
    // as wrong usage with status 2, unlike the existing folder without tables above, which gives
    // 1.
    for (const char* args : {"", "frobnicate", "dump", "verify /nonexistent-folder", "reindex",
                             "repair", "repair /nonexistent-folder"}) {
        const CommandOutput r = runTool(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.text;
        EXPECT_NE(r.text.find("corvanth-kb"), std::string::npos) << args;
    }
}

} // namespace
} // namespace corvanth::table::test
