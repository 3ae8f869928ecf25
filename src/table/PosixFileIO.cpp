// Table engine, file layer: the real FileIO on POSIX calls. Every file open for writing carries
// an exclusive flock(), one open only to be read a shared one; a file is emptied only after its
// lock is held, so a second program that asks for a table in use never changes a byte of it.
#include "FileIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvanth::table {

namespace {

// Owns the descriptor, and with it the lock, from construction to destruction.
class PosixFile : public File {
public:
    explicit PosixFile(int fd) : fd_(fd) {}
    ~PosixFile() override { ::close(fd_); } // closing the descriptor releases the lock

    // Repeats pread until the buffer is full or the file ends. Reaching the end is not a failure:
    // the result is true with `got` below `size`, so a caller that needs all the bytes must
    // compare the two.
    bool read(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got) override {
        got = 0;
        auto* out = static_cast<char*>(buffer);
        while (got < size) {
            ssize_t n = ::pread(fd_, out + got, size - got, static_cast<off_t>(offset + got));
            // A signal interrupted the call before it moved any bytes, so the same range is tried
            // again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return fail();
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool write(std::uint64_t offset, const void* data, std::size_t size) override {
        const auto* in = static_cast<const char*>(data);
        std::size_t done = 0;
        while (done < size) {
            ssize_t n = ::pwrite(fd_, in + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            // A write of 0 bytes counts as a failure, since the loop would otherwise make no
            // progress.
            if (n <= 0)
                return fail();
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool truncate(std::uint64_t size) override {
        return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 || fail();
    }
    // fdatasync writes the data and what is needed to read it back, such as a changed file length,
    // but may leave out the timestamps.
    bool sync() override { return ::fdatasync(fd_) == 0 || fail(); }
    bool size(std::uint64_t& size) override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            return fail();
        size = static_cast<std::uint64_t>(st.st_size);
        return true;
    }
    // The text of the last failure; a later success does not clear it.
    std::string errorText() const override { return error_; }

private:
    bool fail() {
        error_ = std::strerror(errno ? errno : EIO);
        return false;
    }
    int fd_;
    std::string error_;
};

class PosixFileIO : public FileIO {
public:
    // With `create` a missing file is made and an existing one is emptied, as the flag is also
    // passed on as `empty`.
    std::unique_ptr<File> open(const std::string& path, bool create, OpenResult& result,
                               std::string& errorText) override {
        return openLocked(path, O_RDWR | (create ? O_CREAT : 0), LOCK_EX, create, result,
                          errorText);
    }

    std::unique_ptr<File> openToRead(const std::string& path, OpenResult& result,
                                     std::string& errorText) override {
        return openLocked(path, O_RDONLY, LOCK_SH, false, result, errorText);
    }

    // An existing file at `to` is replaced in one step, so its name leads to either the old file
    // or the new one.
    bool rename(const std::string& from, const std::string& to, std::string& errorText) override {
        if (::rename(from.c_str(), to.c_str()) != 0) {
            errorText = std::strerror(errno);
            return false;
        }
        return true;
    }

    bool remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }

    // Syncs the directory itself: a rename or a new file's entry may be lost in a power failure
    // until this is done, even when the file's own data was synced.
    bool syncFolder(const std::string& folder, std::string& errorText) override {
        const int fd =
            ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            // The error text is taken before close, which may change errno.
            errorText = std::strerror(errno);
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        ::close(fd);
        return true;
    }

    // Gives the name as spelled on disk, without the folder, or empty when there is no match or
    // the folder cannot be opened. When several names differ only in case and none is exact, the
    // last one the directory lists is given.
    std::string findCaseInsensitive(const std::string& folder, const std::string& name) override {
        DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
        if (!dir)
            return {};
        std::string found;
        while (dirent* entry = ::readdir(dir)) {
            if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
                found = entry->d_name;
                if (found == name)
                    break; // the exact spelling wins over another that differs in case
            }
        }
        ::closedir(dir);
        return found;
    }

private:
    static std::unique_ptr<File> openLocked(const std::string& path, int flags, int lock,
                                            bool empty, OpenResult& result,
                                            std::string& errorText) {
        int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
        if (fd < 0) {
            // With O_CREAT this also covers a missing folder in the path.
            result = errno == ENOENT ? OpenResult::NotFound : OpenResult::Failed;
            errorText = std::strerror(errno);
            return nullptr;
        }
        // LOCK_NB makes a held lock an immediate InUse instead of a wait. The lock belongs to this
        // open, so a second open of the file within the same process conflicts too.
        if (::flock(fd, lock | LOCK_NB) != 0) {
            result = errno == EWOULDBLOCK ? OpenResult::InUse : OpenResult::Failed;
            errorText = std::strerror(errno);
            ::close(fd);
            return nullptr;
        }
        // O_TRUNC at the open would empty the file before the lock is known to be held.
        if (empty && ::ftruncate(fd, 0) != 0) {
            result = OpenResult::Failed;
            errorText = std::strerror(errno);
            ::close(fd);
            return nullptr;
        }
        result = OpenResult::Ok;
        // From here on the PosixFile closes the descriptor; the failures above close it
        // themselves.
        return std::make_unique<PosixFile>(fd);
    }
};

} // namespace

std::shared_ptr<FileIO> defaultFileIO() {
    static auto io = std::make_shared<PosixFileIO>();
    return io;
}

} // namespace corvanth::table
