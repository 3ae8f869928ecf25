// Table engine: the table object, one open dBASE table (DBF, with its DBT memo file and at most
// one attached NTX index) with a record pointer. With the pass over every record (Scan.h) it is
// the only interface the rest of Corvanth uses; the format modules and the file layer below it
// are private to src/table/.
//
// Text is 8-bit as stored (the window library converts at the edges). Every failing operation
// reports a TableError through the error hook (TableError.h) and, depending on the hook's
// answer, retries, gives up with an empty result, or throws TableAbort.
//
// Durability: changes are made in memory at once and reach the files at commit (and at pack,
// zap, index building and close). A commit is whole or not there at all, for any number of
// records, memos and the index, after a failure, a kill or a power cut: what it overwrites is
// first kept in a journal beside the table (Journal.h), and a table found with the journal of
// a commit cut short opens as it was before that commit (TableCommit.cpp gives the write order);
// what a cut left unfinished is a finding of the next open, mended by an explicit repair().
#pragma once

#include "FieldValue.h"
#include "FileIO.h"
#include "TableError.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvanth::table {

enum class FieldType : char {
    Character = 'C',
    Numeric = 'N',
    Logical = 'L',
    Date = 'D',
    Memo = 'M'
};

// Something opening found that only a write can mend. Opening never writes: the caller collects
// the findings of every file it needs, and only when all of them opened mends them with
// repair() (RepairPlan.h keeps that order for many tables).
struct Finding {
    enum class Kind {
        InterruptedCommit, // a commit cut short by a kill or a power cut: the open table is as
                           // it was before it, and the repair puts the files back the same way
        UnfinishedAppend,  // bytes past the records the header counts, left by an append that
                           // did not reach its commit point; not part of the table
        IndexOutOfStep,    // a sound index that lacks changes of its table; the open table
                           // already follows the records
        IdleJournal,       // a journal file beside the table that holds no commit (Journal.h),
                           // left by a kill; the repair removes it
    };
    Kind kind;
    std::string file; // the file the repair writes
    std::string text; // what was found, one sentence naming the file
};

struct FieldSpec {
    std::string name; // at most 10 ASCII characters
    FieldType type;
    int length = 0;   // C: width; N: width; L: 1; D: 8; M: 10
    int decimals = 0; // N only
};

class Table {
public:
    // Opens an existing table exclusively for reading and writing, positioned on the first
    // record; opening writes nothing (see findings()). Another process holding the table makes
    // this fail with "... is in use by another program". `io` is the file layer (the real one
    // unless a test injects faults).
    // `indexKeyField` names the key field of the index to be attached next, when the caller
    // knows it: opening, which passes over every record's flag, keeps that field of each record
    // on the way, so that attaching the index checks its keys without reading the records again.
    static std::unique_ptr<Table> open(const std::string& path,
                                       std::shared_ptr<FileIO> io = defaultFileIO(),
                                       std::string_view indexKeyField = {});

    // Creates a new, empty table (and its memo file when a field is a memo), replacing any
    // file of that name, and opens it as open() does.
    static std::unique_ptr<Table> create(const std::string& path,
                                         const std::vector<FieldSpec>& fields,
                                         std::shared_ptr<FileIO> io = defaultFileIO());

    // Creates an NTX index file on one numeric field of this table, built from its records,
    // and attaches it.
    void createIndex(const std::string& indexPath, std::string_view keyField);

    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::string& path() const;
    const std::vector<FieldSpec>& fields() const;
    int fieldPosition(std::string_view name) const; // 1-based, 0 when there is no such field

    // Navigation. With an index attached, goTop() and skip() follow the index order.
    void goTop();
    void skip();
    bool eof() const;
    std::uint32_t recordCount() const;
    void goTo(std::uint32_t recordNumber); // 1-based; outside 1..recordCount(): end of file
    std::uint32_t recordNumber() const;    // 0 at end of file
    bool isDeleted() const;

    // Field reads by name (any case) or 1-based position. At end of file every field reads
    // empty: blanks to the field width, 0, false, empty memo text.
    FieldValue read(std::string_view name) const;
    FieldValue read(int position) const;
    std::string readText(std::string_view name) const; // C padded to width, M memo text
    double readNumber(std::string_view name) const;
    bool readLogical(std::string_view name) const;
    std::string readText(int position) const;
    double readNumber(int position) const;
    bool readLogical(int position) const;

    // Writes to the current record (by name, any case). Text is cut or blank-padded to the
    // width; a memo goes to new blocks at the end of the memo file.
    void write(std::string_view name, const FieldValue& value);

    void append();       // a blank record at the end, made current
    void deleteRecord(); // marks the current record deleted
    void pack();         // removes deleted records
    void zap();          // removes all records
    void commit();       // writes everything through to disk (fsync)

    // Index. attachIndex takes the base name ("Morvel" finds MORVEL.NTX beside the table,
    // without regard to case). seek() positions on the first record whose key equals the key
    // and returns true, or stands at end of file and returns false (also for a key the field
    // cannot hold exactly, such as 2.5 for an N 4 field). An index that is sound but out of step
    // with its table (a change made without it) is followed from the records at once and is a
    // finding; its file is written anew by repair() or by the next change.
    void attachIndex(const std::string& baseName);
    void rebuildIndex();
    bool hasIndex() const;
    bool seek(double key);

    // What opening the table and attaching its index found, in that order; empty once
    // repaired. While an unfinished append is there, writes that would overwrite or drop its
    // bytes (an append's commit, pack, zap) are refused.
    const std::vector<Finding>& findings() const;
    // Mends one finding and gives what was done, one sentence. An unfinished append is rolled
    // back: its bytes are first kept in a new file beside the table (the table's name with
    // ".rolled-back", numbered when that exists), then the table is cut back behind its last
    // record. An index out of step is written anew from the records. A commit cut short is
    // rolled back from its journal (any write makes that repair first). A journal that holds no
    // commit is removed (a commit before the repair takes the file over instead).
    std::string repair(const Finding& finding);

    void close();
    bool isOpen() const;

    class Impl;

private:
    friend class Scan; // Scan.h: a pass over every record, which reads through the Impl
    explicit Table(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace corvanth::table
