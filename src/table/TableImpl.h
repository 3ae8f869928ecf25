// Table engine, inside the table object: the state of one open table (Table::Impl) and the
// file access with its failures, shared by Table.cpp (opening, the records, navigation, the
// index, repairs) and TableCommit.cpp (how changes reach the disk). Private to src/table/.
#pragma once

#include "Bytes.h"
#include "Dbf.h"
#include "Dbt.h"
#include "Journal.h"
#include "Ntx.h"
#include "Scan.h"
#include "Table.h"
#include "TableError.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvanth::table {

// Thrown inside the engine; the operation's guard hands it to the error hook.
struct Failure {
    TableError error;
};

[[noreturn]] void fail(TableError::Kind kind, const std::string& file, std::uint64_t offset,
                       std::string message);
[[noreturn]] void failDamaged(const std::string& file, const Damage& d);
[[noreturn]] void failIo(const std::string& file, std::uint64_t offset, const char* action,
                         const File& f);
[[noreturn]] void failUsage(const std::string& file, std::string message);

std::unique_ptr<File> openFile(FileIO& io, const std::string& path, bool create);
// `size` bytes from `offset` on, fewer when the file ends before.
std::vector<unsigned char> readPart(File& f, const std::string& path, std::uint64_t offset,
                                    std::uint64_t size);
std::vector<unsigned char> readAll(File& f, const std::string& path);
void writeAt(File& f, const std::string& path, std::uint64_t offset, const void* data,
             std::size_t size);
void syncFile(File& f, const std::string& path);
void truncateFile(File& f, const std::string& path, std::uint64_t size);
// A file created (or a name changed) is on disk only once its folder is synced.
void syncFolderOf(FileIO& io, const std::string& file);

class Table::Impl {
public:
    struct Index {
        std::string path;
        std::unique_ptr<File> file;
        ntx::Header header;
        ntx::Keys keys;
        int field = 0; // 0-based
        std::uint64_t fileSize = 0;
        std::uint64_t treeStart = 0; // the pages the current tree lies in
        std::uint64_t treeEnd = 0;
        bool dirty = false;
    };

    std::shared_ptr<FileIO> io;
    std::string path;
    std::unique_ptr<File> dbfFile;
    dbf::Header header;
    // The header and records, without the end-of-file byte. Until `recordsLoaded` the image
    // holds the header (and whatever of the first records came with it) and the records are
    // still only in the file; loadRecords() reads them in. Everything that touches a record goes
    // through record(), recordForWrite() or loadRecords().
    mutable std::vector<unsigned char> image;
    mutable bool recordsLoaded = true;
    std::uint32_t count = 0;     // records in memory
    std::uint32_t diskCount = 0; // records the file's header gives
    std::uint64_t dbfSize = 0;   // of the table file, as it stands
    std::vector<Finding> findingList;
    std::map<std::uint32_t, std::vector<unsigned char>> originals; // changed, as on disk

    std::string memoPath;
    std::unique_ptr<File> dbtFile;
    // The memo file is read memo by memo, never whole. New memos wait in `newMemos`, the blocks
    // from memoDiskNext on, until the commit writes them.
    std::uint64_t memoSize = 0; // of the memo file
    std::vector<unsigned char> newMemos;
    std::uint32_t memoNext = 1;
    std::uint32_t memoDiskNext = 1;
    // Bytes of the memo file read ahead, as on disk from memoAheadAt on (memoAheadSize of them,
    // none when 0), dropped whenever the file may change. A read that goes on from them takes
    // twice as many as the last (up to kMemoAheadMost), any other only what is asked for: a
    // scan in record order costs few reads, a memo read here and there no more than before.
    static constexpr std::size_t kMemoAheadMost = std::size_t{64} * 1024;
    mutable std::vector<unsigned char> memoAhead;
    mutable std::uint64_t memoAheadAt = 0;
    mutable std::size_t memoAheadSize = 0;

    std::unique_ptr<Index> index;
    std::uint32_t current = 0; // 1-based, 0 at end of file

    // One field of every record on disk (each its width long, in record order), kept from
    // opening's pass over the records when the caller named the key field of the index it
    // attaches next: attaching it then checks the keys without reading the records again.
    // Dropped once an index is attached; used only while the records are still on disk as
    // opening found them (nothing has loaded them to change them).
    mutable int keptField = -1;
    mutable std::vector<unsigned char> keptFieldBytes;
    void dropKeptField() const {
        keptField = -1;
        keptFieldBytes = {};
    }

    unsigned char diskHead[8] = {}; // the table file's first 8 bytes as on disk
    std::string journalPath;
    std::unique_ptr<File> journalFile;
    // The journal of a commit that failed and whose roll-back has not been done yet: it is
    // on disk and must be played back before anything else is written.
    std::optional<journal::Journal> pending;
    bool cutAppend = false; // an append cut short, rolled back in memory only
    std::size_t indexPos = 0;
    bool isOpen = false;

    // --- opening ---------------------------------------------------------------------------

    void openFiles(const std::string& p, std::shared_ptr<FileIO> fileIO,
                   std::string_view keepField = {});
    bool cutAfterCount(int keep, std::uint32_t& before);
    void settled(const std::string& filePath, std::vector<unsigned char>& bytes) const;
    void settledStart(const std::string& filePath, std::vector<unsigned char>& start,
                      std::uint64_t& size) const;
    std::string rollBackInterruptedCommit();
    void noteUnfinishedAppend(unsigned char lastByte);
    void openMemo();
    void requireOpen() const {
        if (!isOpen) [[unlikely]]
            failClosed();
    }
    [[noreturn, gnu::noinline]] void failClosed() const {
        failUsage(path, "The table " + path + " is closed");
    }

    // --- records ---------------------------------------------------------------------------

    std::uint64_t recordOffset(std::uint32_t n) const {
        return header.headerLength + static_cast<std::uint64_t>(n - 1) * header.recordLength;
    }
    const unsigned char* record(std::uint32_t n) const {
        if (!recordsLoaded) {
            if (!reading)
                reading.emplace(*this);
            if (reading->holds(n) || reading->isNext(n))
                return reading->record(n);
            loadRecords();
        }
        return image.data() + recordOffset(n);
    }
    unsigned char* recordForWrite(std::uint32_t n);
    void loadRecords() const;

    // Records 1 .. diskCount as they are on disk, for a pass in record order that keeps none of
    // them: from the image when it holds them, else read a window of records at a time.
    // `size` bytes of the records from record n on, as the table's file holds them, into `out`;
    // past the file's end zeros, as a short file read before.
    void readRecordsFromDisk(std::uint32_t n, unsigned char* out, std::size_t size) const {
        std::size_t got = 0;
        const std::uint64_t offset = recordOffset(n);
        if (!dbfFile->read(offset, out, size, got))
            failIo(path, offset, "read", *dbfFile);
        std::memset(out + got, 0, size - got);
    }

    class RecordWindow {
    public:
        explicit RecordWindow(const Impl& t) : t_(t) {}
        const unsigned char* record(std::uint32_t n) {
            if (t_.recordsLoaded)
                return t_.image.data() + t_.recordOffset(n);
            if (!holds(n)) {
                const std::uint32_t perWindow =
                    std::max<std::uint32_t>(1, kWindowBytes / t_.header.recordLength);
                const std::uint32_t held = std::min(perWindow, t_.diskCount - n + 1);
                // One buffer for the whole pass, read into again for each window.
                const auto size = static_cast<std::size_t>(held) * t_.header.recordLength;
                if (bytes_.size() < kLead + size)
                    bytes_.resize(kLead + size, ' ');
                held_ = 0; // until the read has succeeded
                t_.readRecordsFromDisk(n, bytes_.data() + kLead, size);
                first_ = n;
                held_ = held;
            }
            return bytes_.data() + kLead +
                   static_cast<std::size_t>(n - first_) * t_.header.recordLength;
        }
        // After record(n): how many records from n on lie in a row where it pointed.
        std::uint32_t heldFrom(std::uint32_t n) const {
            return t_.recordsLoaded ? t_.diskCount - n + 1 : first_ + held_ - n;
        }
        bool holds(std::uint32_t n) const { return n >= first_ && n < first_ + held_; }
        // The record a pass in record order asks for next: the first one, or the one after
        // the window.
        bool isNext(std::uint32_t n) const { return held_ == 0 ? n == 1 : n == first_ + held_; }

    private:
        static constexpr std::uint32_t kWindowBytes = 256 * 1024;
        // Bytes kept before the first record, as the header lies before the records in the
        // file: a number field is read in one load of the eight bytes that end it.
        static constexpr std::size_t kLead = 8;
        const Impl& t_;
        std::uint32_t first_ = 0;
        std::uint32_t held_ = 0;
        std::vector<unsigned char> bytes_;
    };
    // Reads in record order from the first record on (a read to the end of file, as the
    // histories and the link lists are read) go through this window while the records are still
    // on disk; any other access reads them all into the image.
    mutable std::optional<RecordWindow> reading;

    int fieldIndex(std::string_view name) const;
    // The field numbers by upper-case name, made at the first lookup (a table's fields never
    // change once it is open).
    mutable std::unordered_map<std::string, int> fieldsByName;
    int requireField(std::string_view name) const;
    int requirePosition(int position) const;
    [[noreturn, gnu::noinline]] void failNoPosition(int position) const;
    std::string memoText(const unsigned char* field, std::uint64_t fieldOffset, int length) const;
    std::size_t memoFromDisk(std::uint64_t offset, std::size_t n, std::uint64_t limit,
                             const unsigned char*& bytes) const;

    // Whenever the memo file may change on disk.
    void dropMemoAhead() { memoAheadSize = 0; }

    // --- a pass over every record (Scan.h), in Table.cpp
    std::uint32_t copyRecords(std::uint32_t first, unsigned char* out, std::size_t room) const;
    std::string_view scanMemo(const unsigned char* field, std::uint32_t n, std::uint32_t offset,
                              std::uint32_t length, Scan::MemoRun& run, std::string& longWay) const;
    static constexpr std::size_t kScanMemoRun = std::size_t{256} * 1024;
    // The memo file's end as the pass reads it: the committed blocks' end while new memos wait.
    std::uint64_t memoLimit() const {
        return newMemos.empty() ? memoSize
                                : static_cast<std::uint64_t>(memoDiskNext) * dbt::kBlockSize;
    }
    // The memo's text in place in `run`, the memo file as on disk from run.at on, when its field
    // names a block (or none) and the text and its end mark (two end bytes, as dbt::readMemo
    // finds it) lie in the run; false else. Reads no file and cannot fail.
    bool memoInRun(const unsigned char* field, std::uint32_t length, const Scan::MemoRun& run,
                   std::string_view& text) const {
        bool ok = true;
        const std::uint32_t block = dbf::memoBlock(field, length, ok);
        if (ok && block == 0) {
            text = {};
            return true;
        }
        const std::uint64_t start = static_cast<std::uint64_t>(block) * dbt::kBlockSize;
        std::size_t textLength = 0;
        if (!ok || start >= memoLimit() || start < run.at || !textEnd(run, start, textLength))
            return false;
        text = {reinterpret_cast<const char*>(run.bytes.data() + (start - run.at)), textLength};
        return true;
    }
    // The length of the text from `start` in the run when its end mark lies in the run too.
    static bool textEnd(const Scan::MemoRun& run, std::uint64_t start, std::size_t& length) {
        if (start >= run.at + run.size)
            return false;
        const unsigned char* text = run.bytes.data() + (start - run.at);
        const unsigned char* end = run.bytes.data() + run.size;
        for (const unsigned char* p = text; p < end;) {
            const auto* mark = static_cast<const unsigned char*>(std::memchr(p, 0x1A, end - p));
            if (!mark || mark + 1 == end)
                return false;
            if (mark[1] == 0x1A) {
                length = static_cast<std::size_t>(mark - text);
                return true;
            }
            p = mark + 1;
        }
        return false;
    }

    FieldValue value(int i) const;

    // Where each field lies in a record, in one small array for the reads.
    struct Slot {
        FieldType type;
        std::uint32_t offset;
        std::uint32_t length;
    };
    std::vector<Slot> slots;

    // A field that is read without a failure: one held in the record, or any at end of file.
    [[gnu::always_inline]] const Slot* plainSlot(int position) const {
        if (!isOpen || position < 1 || position > static_cast<int>(slots.size()))
            return nullptr;
        const Slot& s = slots[static_cast<std::size_t>(position - 1)];
        return s.type != FieldType::Memo || current == 0 ? &s : nullptr;
    }

    [[gnu::always_inline]] FieldValue plainValue(const Slot& s) const {
        if (current == 0) {
            switch (s.type) {
            case FieldType::Numeric:
                return 0.0;
            case FieldType::Logical:
                return false;
            case FieldType::Memo:
                return std::string();
            default:
                return std::string(s.length, ' ');
            }
        }
        const auto* p = reinterpret_cast<const char*>(record(current) + s.offset);
        switch (s.type) {
        case FieldType::Numeric: // the header lies before every record
            return parseNumberInRecord(p, s.length);
        case FieldType::Logical:
            return dbf::isTrue(static_cast<unsigned char>(p[0]));
        default:
            return std::string(p, s.length);
        }
    }

    std::string text(int i) const;
    void encode(int i, const FieldValue& v, unsigned char* out);
    void write(std::string_view name, const FieldValue& v);
    void append();
    void deleteRecord();

    // --- navigation ------------------------------------------------------------------------

    void goTop();
    void skip();
    void goTo(std::uint32_t n);

    // --- index -----------------------------------------------------------------------------

    std::vector<char> keyOf(std::uint32_t n) const;
    void removeKey(std::uint32_t n);
    void insertKey(std::uint32_t n);
    ntx::Keys keysFromRecords(const Index& ix) const;
    ntx::Keys keysForCheck(const Index& ix) const;
    bool keysMatchRecords(const Index& ix) const;
    static void makeKey(const Index& ix, const FieldSpec& f, const unsigned char* p, char* key);
    static void appendKey(const Index& ix, const FieldSpec& f, const unsigned char* p,
                          std::uint32_t n, ntx::Keys& keys);
    ntx::Keys keysFromRecords(const Index& ix, const std::vector<unsigned char>& records,
                              std::uint32_t recordsCount) const;
    static bool wholeNumberKey(const char* text, std::size_t length, char* key);
    int keyFieldFor(const ntx::Header& h, const std::string& indexPath) const;

    // A new tree for an index, in pages its current tree does not use: at the front when the
    // current tree lies far enough back, else past the end.
    struct IndexWrite {
        ntx::Header header;
        std::uint64_t base = 0;
        std::vector<unsigned char> pages;
        std::vector<unsigned char> headerPage;
    };

    IndexWrite planIndex(const Index& ix, const ntx::Keys& keys) const;
    void finishIndex(Index& ix, const IndexWrite& w);
    void dropFindings(Finding::Kind kind);
    bool hasFinding(Finding::Kind kind) const;
    void requireNoUnfinishedAppend(const char* what) const;
    std::string repair(const Finding& finding);
    std::string removeIdleJournal();
    std::string keepPath() const;
    std::string rollBackUnfinishedAppend();
    void adoptIndex(std::unique_ptr<Index> ix);
    void attachIndex(const std::string& baseName);
    void createIndex(const std::string& indexPath, std::string_view keyField);
    void rebuildIndex();
    bool seek(double key);

    // --- writing to disk (TableCommit.cpp) --------------------------------------------------

    struct Change;
    void writeIndexAlone(Index& ix, ntx::Keys keys);

    void runChange(Change& c);
    void writeJournal(const journal::Journal& j);
    void emptyJournal();
    File* fileNamed(const std::string& name, std::string& filePath);
    void rollBack(const journal::Journal& j);
    void settlePending();
    void undoCutAppend();
    void headBytes(std::uint32_t n, unsigned char head[8]) const;
    void appendRecords();
    void undoAppend(std::uint64_t oldEnd) noexcept;
    void recordsOnDisk(const unsigned char head[8], std::uint64_t size);
    IndexWrite addIndexWrite(Change& c, const Index& ix, const ntx::Keys& keys) const;
    void addMemoWrites(Change& c);
    void memosWritten();
    void commitAll();
    void pack();
    void zap();
    void replaceIndex(const std::optional<IndexWrite>& w, ntx::Keys keys);
    void close();
};

} // namespace corvanth::table
