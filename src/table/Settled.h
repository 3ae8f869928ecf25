// Table engine: a table's files as the roll-back of a commit cut short will leave them, for the
// uses that only look (verify, dump). A FileIO over another one that shows each file the
// table's journal names with the journal's bytes put back and at its size before the commit,
// or, after a plain append cut short between its record count and its end mark, the table with
// its count set back (dbf::cutAfterCount). Nothing is written: its files refuse every write.
#pragma once

#include "FileIO.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corvanth::table {

class SettledFileIO : public FileIO {
public:
    // Reads the journal beside the table (or the table's records, for the plain append).
    SettledFileIO(FileIO& inner, const std::string& tablePath);

    // What the roll-back will do, one sentence naming the table; empty when there is nothing.
    const std::string& interrupted() const { return interrupted_; }

    // Every file is opened only to be read (openToRead of the inner layer).
    std::unique_ptr<File> open(const std::string& path, bool create, OpenResult& result,
                               std::string& errorText) override;
    std::unique_ptr<File> openToRead(const std::string& path, OpenResult& result,
                                     std::string& errorText) override;
    std::string findCaseInsensitive(const std::string& folder, const std::string& name) override;
    bool rename(const std::string& from, const std::string& to, std::string& errorText) override;
    bool remove(const std::string& path) override;
    bool syncFolder(const std::string& folder, std::string& errorText) override;

    // A file as the roll-back leaves it: its size and the bytes laid over it.
    struct Overlay {
        std::uint64_t size = 0;
        std::vector<std::pair<std::uint64_t, std::vector<unsigned char>>> regions;
    };

private:
    FileIO& inner_;
    std::string interrupted_;
    std::map<std::string, Overlay> overlays_; // by file name
};

} // namespace corvanth::table
