// Fuzzing of the table engine's readers: the harness shared by the fuzz target and the test
// that replays the inputs the fuzzer found.
#include "FuzzHarness.h"

#include "table/Scan.h"
#include "table/Table.h"
#include "table/Verify.h"

#include <fstream>

namespace corvanth::table::fuzz {

namespace {

// Truncation matters because the fuzz target passes the same folder for each input, so no bytes of
// an earlier, longer file stay behind. The stream closes on return, before the readers open the
// file.
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

// Splits the input into three files, verifies them, then opens the table and reads, seeks and
// writes through it, collecting every reported problem as text.
Outcome readEverything(const std::uint8_t* data, std::size_t size, const std::string& folder) {
    Outcome outcome;
    std::size_t tableSize = size >= 2 ? data[0] | (data[1] << 8) : 0;
    std::size_t memoSize = size >= 4 ? data[2] | (data[3] << 8) : 0;
    const std::size_t body = size >= 4 ? size - 4 : 0;
    // Clamping in this order keeps the subtractions from wrapping and the three parts inside the
    // input. With 10 bytes and stated lengths 4 and 9, the body is 6, the table gets 4, the memo 2
    // and the index 0. Under 4 bytes, all three files are empty.
    tableSize = std::min(tableSize, body);
    memoSize = std::min(memoSize, body - tableSize);
    const std::uint8_t* p = data + (size >= 4 ? 4 : size);
    const std::string table = folder + "/F.DBF", memo = folder + "/F.DBT",
                      index = folder + "/F.NTX";
    writeFile(table, p, tableSize);
    writeFile(memo, p + tableSize, memoSize);
    writeFile(index, p + tableSize + memoSize, body - tableSize - memoSize);

    for (const Problem& problem : verifyTable(table))
        outcome.messages.push_back(problem.text());
    for (const Problem& problem : verifyIndex(index, table))
        outcome.messages.push_back(problem.text());

    // Answering Ignore lets the run go on past an error to the later steps.
    setErrorHook([&](const TableError& e) {
        outcome.messages.push_back(e.message);
        return ErrorAnswer::Ignore;
    });
    if (auto t = Table::open(table)) {
        outcome.opened = true;
        const int fields = static_cast<int>(t->fields().size());
        // In one pass while the records are still on disk, then a record at a time.
        for (Scan scan(*t); scan.next();)
            for (int i = 1; i <= fields; ++i)
                scan.value(i);
        for (std::uint32_t n = 1; n <= t->recordCount(); ++n) {
            t->goTo(n);
            for (int i = 1; i <= fields; ++i) {
                t->read(i);
                t->readText(i);
            }
        }
        t->attachIndex("F");
        outcome.indexAttached = t->hasIndex();
        std::uint32_t steps = 0;
        // The step limit ends the walk even if a damaged index never leads to the end: with 3
        // records it stops after 4 steps.
        for (t->goTop(); !t->eof() && steps <= t->recordCount(); t->skip())
            ++steps;
        for (double key : {0.0, 1.0, 42.0, -1.0, 1e9})
            t->seek(key);
        // Writing on top of whatever was read must stay sound too.
        t->append();
        for (const FieldSpec& f : t->fields()) {
            switch (f.type) {
            case FieldType::Numeric:
                t->write(f.name, 7);
                break;
            case FieldType::Logical:
                t->write(f.name, true);
                break;
            default:
                t->write(f.name, "fuzz");
            }
        }
        t->commit();
        t->close();
    }
    // The hook refers to the local outcome, so it must be removed before returning; it stays until
    // after the close so that errors there are recorded too.
    setErrorHook({});
    return outcome;
}

} // namespace corvanth::table::fuzz
