// Table engine, lowest layer: every system call the engine makes goes through FileIO, so that
// tests can put a fault-injecting layer (FaultyFileIO.h) in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace corvanth::table {

// One open file. Every call returns false on failure with errorText() saying why.
class File {
public:
    virtual ~File() = default;
    virtual bool read(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got) = 0;
    virtual bool write(std::uint64_t offset, const void* data, std::size_t size) = 0;
    virtual bool truncate(std::uint64_t size) = 0;
    virtual bool sync() = 0;
    virtual bool size(std::uint64_t& size) = 0;
    virtual std::string errorText() const = 0;
};

class FileIO {
public:
    enum class OpenResult { Ok, NotFound, InUse, Failed };
    virtual ~FileIO() = default;
    // Opens (or with create, creates or empties) a file for reading and writing and takes an
    // exclusive lock on it; another process that holds the lock makes this give InUse.
    virtual std::unique_ptr<File> open(const std::string& path, bool create, OpenResult& result,
                                       std::string& errorText) = 0;
    // Opens an existing file only to read it, for the uses that only look: it needs no right
    // to write the file, and shares its lock with other readers; a process that holds the file
    // for writing makes this give InUse. The file refuses every write.
    virtual std::unique_ptr<File> openToRead(const std::string& path, OpenResult& result,
                                             std::string& errorText) = 0;
    // The name of an existing file in `folder` whose name equals `name` without regard to
    // case, or empty.
    virtual std::string findCaseInsensitive(const std::string& folder, const std::string& name) = 0;
    // Gives the file `from` the name `to`, replacing what was there, in one step; a file that
    // is open keeps its lock under the new name.
    virtual bool rename(const std::string& from, const std::string& to, std::string& errorText) = 0;
    virtual bool remove(const std::string& path) = 0;
    // Writes the folder's entries (names created, renamed or removed in it) through to disk.
    virtual bool syncFolder(const std::string& folder, std::string& errorText) = 0;
};

std::shared_ptr<FileIO> defaultFileIO();

} // namespace corvanth::table
