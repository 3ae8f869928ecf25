// Benchmarks of the table engine on tables shaped like the elements table (90 fields: ANN_NO
// N4, AI N4, two memos of a few hundred bytes, FARG_A1..50 L1, FARG_B1..9 N5, FARG_C1..27 N5),
// with 10,000 and 100,000 records: full scan (in one pass, and a field at a time through the
// record pointer), warm seeks, index rebuild, memo reads, append +
// commit beside a bare write + sync of the same size (also turn about in one loop, as a ratio),
// and commits that change 100 records. The full scan and the index rebuild also run turn about
// with their references (read() and a copy of the files; std::sort of the keys and a write +
// fdatasync of the index file's size), with the ratio as a counter.
#include "table/Scan.h"
#include "table/Table.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace corvanth::table;

constexpr std::size_t ntxKeySize = 4; // ANN_NO, N 4

std::vector<FieldSpec> elementFields() {
    std::vector<FieldSpec> f = {{"ANN_NO", FieldType::Numeric, 4},
                                {"AI", FieldType::Numeric, 4},
                                {"FCM", FieldType::Memo, 10},
                                {"OOP", FieldType::Memo, 10}};
    for (int i = 1; i <= 50; ++i)
        f.push_back({"FARG_A" + std::to_string(i), FieldType::Logical, 1});
    for (int i = 1; i <= 9; ++i)
        f.push_back({"FARG_B" + std::to_string(i), FieldType::Numeric, 5});
    for (int i = 1; i <= 27; ++i)
        f.push_back({"FARG_C" + std::to_string(i), FieldType::Numeric, 5});
    return f;
}

// The working folder, removed with everything in it when the program ends.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "corvanth-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& benchFolder() {
    static const BenchFolder folder;
    return folder.path();
}

void fillElement(Table& t, int n, std::mt19937& random) {
    t.write("ANN_NO", n % 10000);
    t.write("AI", n % 500 + 1);
    t.write("FCM", "{\\rtf1\\ansi citation " + std::to_string(n) + " " +
                       std::string(200 + n % 200, 'c') + "}");
    t.write("OOP", "{\\rtf1\\ansi so what " + std::to_string(n) + " " +
                       std::string(150 + n % 250, 'o') + "}");
    for (int i = 1; i <= 50; ++i)
        t.write("FARG_A" + std::to_string(i), random() % 7 == 0);
    for (int i = 1; i <= 9; ++i)
        t.write("FARG_B" + std::to_string(i), static_cast<int>(random() % 3000));
    for (int i = 1; i <= 27; ++i)
        t.write("FARG_C" + std::to_string(i), static_cast<int>(random() % 3000));
}

// The table of `records` elements with its index; built once per size.
std::string elementTable(int records) {
    static std::map<int, std::string> built;
    auto& path = built[records];
    if (path.empty()) {
        path = (benchFolder() / ("HALV" + std::to_string(records) + ".DBF")).string();
        auto t = Table::create(path, elementFields());
        std::mt19937 random(static_cast<unsigned>(records));
        for (int n = 1; n <= records; ++n) {
            t->append();
            fillElement(*t, n, random);
        }
        t->createIndex((benchFolder() / ("HALV" + std::to_string(records) + ".NTX")).string(),
                       "ANN_NO");
    }
    return path;
}

// The reference for a full scan: the table's DBF and DBT files read with read() in pieces and
// copied into one buffer each, as a program that only moves their bytes would. The buffers are
// those of the last round (`fresh` false: the copy goes to memory already mapped, and at 10,000
// records all of it stays in the processor's cache) or new ones (the copy maps its memory as it
// goes, as a program that reads the files anew does). Gives the time.
// A buffer of its own pages, mapped when made.
class Pages {
public:
    explicit Pages(std::size_t size) : size_(size) {
        data_ = static_cast<char*>(
            ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (data_ == MAP_FAILED)
            std::abort();
    }
    ~Pages() { ::munmap(data_, size_); }
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;
    char* data() const { return data_; }

private:
    std::size_t size_;
    char* data_;
};

std::chrono::steady_clock::duration readAndCopy(const std::vector<std::string>& files,
                                                std::vector<std::unique_ptr<Pages>>& copies,
                                                bool fresh) {
    static std::vector<char> piece(std::size_t{256} * 1024);
    copies.resize(files.size());
    if (fresh)
        for (auto& copy : copies)
            copy.reset(); // unmapped before the clock starts
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t f = 0; f < files.size(); ++f) {
        const int fd = ::open(files[f].c_str(), O_RDONLY);
        if (fd < 0)
            std::abort();
        if (!copies[f])
            copies[f] = std::make_unique<Pages>(std::filesystem::file_size(files[f]));
        std::size_t at = 0;
        while (true) {
            const ssize_t n = ::read(fd, piece.data(), piece.size());
            if (n <= 0)
                break;
            std::memcpy(copies[f]->data() + at, piece.data(), static_cast<std::size_t>(n));
            at += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(copies[f]->data());
    }
    return std::chrono::steady_clock::now() - start;
}

std::string withExtension(const std::string& path, const char* extension) {
    return std::filesystem::path(path).replace_extension(extension).string();
}

// Every field of every record read, memos too, in one pass (Scan.h): the numbers' bits folded
// together, the logicals counted, the texts' lengths added up; gives the text bytes (all of them
// memo text).
std::size_t scanEveryField(const Table& t) {
    std::size_t bytes = 0, trues = 0;
    std::uint64_t numbers = 0; // the bits of every number, folded together
    Scan scan(t);
    while (scan.next()) {
        for (const double number : scan.numbers())
            numbers ^= std::bit_cast<std::uint64_t>(number);
        for (const unsigned char logical : scan.logicals())
            trues += logical;
        for (const std::string_view text : scan.texts())
            bytes += text.size();
    }
    benchmark::DoNotOptimize(numbers);
    benchmark::DoNotOptimize(trues);
    return bytes;
}

// The same through the record pointer, a field at a time (Table::read).
std::size_t scanFieldByField(Table& t) {
    const int fields = static_cast<int>(t.fields().size());
    std::size_t bytes = 0;
    for (t.goTop(); !t.eof(); t.skip())
        for (int i = 1; i <= fields; ++i) {
            FieldValue v = t.read(i);
            bytes += v.text().size();
            benchmark::DoNotOptimize(v);
        }
    return bytes;
}

template <std::size_t (*Pass)(Table&)> void BM_FullScan(benchmark::State& state) {
    auto t = Table::open(elementTable(static_cast<int>(state.range(0))));
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes += Pass(*t);
    state.SetItemsProcessed(state.iterations() * t->recordCount());
    state.counters["memo bytes per scan"] =
        static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
std::size_t scanEveryFieldOf(Table& t) {
    return scanEveryField(t);
}
BENCHMARK_TEMPLATE(BM_FullScan, scanEveryFieldOf)
    ->Name("BM_FullScanEveryField")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FullScan, scanFieldByField)
    ->Name("BM_FullScanFieldByField")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The full scan and its reference turn about in one loop, so that the load of the machine
// weighs on both alike; "ratio" is the scan's time over the reference's into the buffers of
// the last round, "ratio_new" over the reference's into new buffers.
void BM_FullScanOverReadCopy(benchmark::State& state) {
    const std::string path = elementTable(static_cast<int>(state.range(0)));
    const std::vector<std::string> files = {path, withExtension(path, ".DBT")};
    auto t = Table::open(path);
    std::vector<std::unique_ptr<Pages>> copies, freshCopies;
    using Clock = std::chrono::steady_clock;
    Clock::duration scan{}, reference{}, fresh{};
    for (auto _ : state) {
        reference += readAndCopy(files, copies, false);
        fresh += readAndCopy(files, freshCopies, true);
        const auto a = Clock::now();
        benchmark::DoNotOptimize(scanEveryField(*t));
        scan += Clock::now() - a;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["scan_ms"] =
        std::chrono::duration<double, std::milli>(scan).count() / iterations;
    state.counters["read_copy_ms"] =
        std::chrono::duration<double, std::milli>(reference).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(scan).count() /
                              std::chrono::duration<double>(reference).count();
    state.counters["read_copy_new_ms"] =
        std::chrono::duration<double, std::milli>(fresh).count() / iterations;
    state.counters["ratio_new"] =
        std::chrono::duration<double>(scan).count() / std::chrono::duration<double>(fresh).count();
}
BENCHMARK(BM_FullScanOverReadCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WarmSeek(benchmark::State& state) {
    auto t = Table::open(elementTable(static_cast<int>(state.range(0))));
    t->attachIndex("HALV" + std::to_string(state.range(0)));
    std::mt19937 random(7);
    std::vector<double> keys(4096);
    for (double& k : keys)
        k = static_cast<double>(random() % 10000);
    std::size_t i = 0, found = 0;
    for (auto _ : state)
        found += t->seek(keys[i++ & 4095]);
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WarmSeek)->Arg(10000)->Arg(100000);

void BM_RebuildIndex(benchmark::State& state) {
    auto t = Table::open(elementTable(static_cast<int>(state.range(0))));
    t->attachIndex("HALV" + std::to_string(state.range(0)));
    for (auto _ : state)
        t->rebuildIndex();
    state.SetItemsProcessed(state.iterations() * t->recordCount());
}
BENCHMARK(BM_RebuildIndex)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The reference for an index rebuild: the same (key, record) pairs, in record order as the
// table holds them, sorted with std::sort, and a file of the index file's size written and
// synced with fdatasync. Each pair is one integer, the key's bytes (big-endian) above the
// record number, so that the sort compares as fast as it can.
using KeyPair = std::uint64_t;

std::vector<KeyPair> keyPairs(Table& t) {
    std::vector<KeyPair> pairs;
    for (std::uint32_t n = 1; n <= t.recordCount(); ++n) {
        t.goTo(n);
        const std::string text = t.readText("ANN_NO");
        std::uint64_t key = 0;
        for (std::size_t i = 0; i < ntxKeySize; ++i) // "  42" -> "0042"
            key = key << 8 | static_cast<unsigned char>(text[i] == ' ' ? '0' : text[i]);
        pairs.push_back(key << 32 | n);
    }
    return pairs;
}

// Gives the time of the sort and that of the write with its sync.
std::pair<std::chrono::steady_clock::duration, std::chrono::steady_clock::duration>
sortAndWrite(const std::vector<KeyPair>& pairs, std::vector<KeyPair>& work, int fd,
             const std::vector<char>& file) {
    const auto start = std::chrono::steady_clock::now();
    work = pairs;
    std::sort(work.begin(), work.end());
    benchmark::DoNotOptimize(work.data());
    const auto sorted = std::chrono::steady_clock::now();
    if (::pwrite(fd, file.data(), file.size(), 0) != static_cast<ssize_t>(file.size()))
        std::abort();
    ::fdatasync(fd);
    return {sorted - start, std::chrono::steady_clock::now() - sorted};
}

// The rebuild and its reference turn about in one loop; "ratio" is the rebuild's time over
// the reference's.
void BM_RebuildIndexOverSortWrite(benchmark::State& state) {
    const std::string path = elementTable(static_cast<int>(state.range(0)));
    auto t = Table::open(path);
    const std::vector<KeyPair> pairs = keyPairs(*t);
    t->attachIndex("HALV" + std::to_string(state.range(0)));
    t->rebuildIndex();
    const std::vector<char> file(std::filesystem::file_size(withExtension(path, ".NTX")), 'k');
    const int fd = ::open((benchFolder() / "SORTED.BIN").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    std::vector<KeyPair> work;
    using Clock = std::chrono::steady_clock;
    Clock::duration rebuild{}, sort{}, write{};
    for (auto _ : state) {
        const auto [sorting, writing] = sortAndWrite(pairs, work, fd, file);
        sort += sorting;
        write += writing;
        const auto a = Clock::now();
        t->rebuildIndex();
        rebuild += Clock::now() - a;
    }
    ::close(fd);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["rebuild_ms"] =
        std::chrono::duration<double, std::milli>(rebuild).count() / iterations;
    state.counters["sort_ms"] =
        std::chrono::duration<double, std::milli>(sort).count() / iterations;
    state.counters["write_sync_ms"] =
        std::chrono::duration<double, std::milli>(write).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(rebuild).count() /
                              std::chrono::duration<double>(sort + write).count();
}
BENCHMARK(BM_RebuildIndexOverSortWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MemoRead(benchmark::State& state) {
    auto t = Table::open(elementTable(10000));
    std::mt19937 random(11);
    std::size_t bytes = 0;
    for (auto _ : state) {
        t->goTo(random() % t->recordCount() + 1);
        bytes += t->readText("FCM").size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_MemoRead);

// Append + commit of one row with its number, link and flag fields (the shape of the history
// tables' rows: no memo written, no index attached).
void BM_AppendCommit(benchmark::State& state) {
    const std::string path = (benchFolder() / "APPEND.DBF").string();
    auto t = Table::create(path, elementFields());
    std::mt19937 random(3);
    int n = 0;
    for (auto _ : state) {
        t->append();
        t->write("ANN_NO", ++n % 10000);
        t->write("FARG_A3", true);
        t->write("FARG_B1", 42);
        t->commit();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendCommit)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same with both memos written: two files are synced.
void BM_AppendCommitWithMemos(benchmark::State& state) {
    const std::string path = (benchFolder() / "APPENDM.DBF").string();
    auto t = Table::create(path, elementFields());
    std::mt19937 random(3);
    int n = 0;
    for (auto _ : state) {
        t->append();
        fillElement(*t, ++n, random);
        t->commit();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendCommitWithMemos)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The two side by side, turn about, so that the load of the machine weighs on both alike: an
// append + commit of one row (as BM_AppendCommit) and a bare write + fdatasync of a record's
// size (as BM_BareWriteFdatasync). The counter "ratio" is the commit's time over the bare one.
void BM_AppendCommitOverBareSync(benchmark::State& state) {
    const std::string path = (benchFolder() / "TURNS.DBF").string();
    auto t = Table::create(path, elementFields());
    const int fd = ::open((benchFolder() / "TURNS.BIN").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    std::vector<char> record(1 + 4 + 4 + 20 + 50 + 36 * 5, ' ');
    off_t end = 0;
    int n = 0;
    using Clock = std::chrono::steady_clock;
    Clock::duration commit{}, bare{};
    for (auto _ : state) {
        const auto a = Clock::now();
        if (::pwrite(fd, record.data(), record.size(), end) != static_cast<ssize_t>(record.size()))
            state.SkipWithError("write failed");
        end += static_cast<off_t>(record.size());
        ::fdatasync(fd);
        const auto b = Clock::now();
        t->append();
        t->write("ANN_NO", ++n % 10000);
        t->write("FARG_A3", true);
        t->write("FARG_B1", 42);
        t->commit();
        const auto c = Clock::now();
        bare += b - a;
        commit += c - b;
    }
    ::close(fd);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["bare_us"] =
        std::chrono::duration<double, std::micro>(bare).count() / iterations;
    state.counters["commit_us"] =
        std::chrono::duration<double, std::micro>(commit).count() / iterations;
    state.counters["ratio"] =
        std::chrono::duration<double>(commit).count() / std::chrono::duration<double>(bare).count();
}
BENCHMARK(BM_AppendCommitOverBareSync)->Unit(benchmark::kMicrosecond)->MinTime(4.0);

// One commit that changes a number field in 100 records spread over a table of 10,000 with
// its index attached: the records are overwritten in place, so their original bytes go to the
// journal first. FARG_B1 leaves the keys as they are; ANN_NO changes them, and the index is
// written too.
void BM_CommitHundredRows(benchmark::State& state, const char* field) {
    auto t = Table::open(elementTable(10000));
    t->attachIndex("HALV10000");
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (std::uint32_t n = 1; n <= 100; ++n) {
            t->goTo(n * 97);
            t->write(field, (round * 100 + static_cast<int>(n)) % 3000);
        }
        t->commit();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK_CAPTURE(BM_CommitHundredRows, other_field, "FARG_B1")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_CommitHundredRows, key_field, "ANN_NO")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// The reference: one write of a record's size at the end of a file, then a sync.
template <int (*Sync)(int)> void BM_BareWriteSync(benchmark::State& state) {
    const std::string path = (benchFolder() / "BARE.BIN").string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    std::vector<char> record(1 + 4 + 4 + 20 + 50 + 36 * 5, ' ');
    off_t end = 0;
    for (auto _ : state) {
        if (::pwrite(fd, record.data(), record.size(), end) != static_cast<ssize_t>(record.size()))
            state.SkipWithError("write failed");
        end += static_cast<off_t>(record.size());
        Sync(fd);
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_TEMPLATE(BM_BareWriteSync, ::fdatasync)
    ->Name("BM_BareWriteFdatasync")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_BareWriteSync, ::fsync)
    ->Name("BM_BareWriteFsync")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

} // namespace
