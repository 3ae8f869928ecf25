// Table engine, file layer for tests: the fault-injecting FileIO.
#include "FaultyFileIO.h"

#include <unistd.h>

namespace corvanth::table {

namespace {

class FaultyFile : public File {
public:
    FaultyFile(std::unique_ptr<File> inner, std::shared_ptr<FaultyFileIO::State> state)
        : inner_(std::move(inner)), state_(std::move(state)) {}

    bool read(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got) override {
        if (state_->hit())
            return injected("input/output error");
        return inner_->read(offset, buffer, size, got);
    }
    bool write(std::uint64_t offset, const void* data, std::size_t size) override {
        bool hit = state_->hit();
        if (state_->fault == FaultyFileIO::Fault::DiskFull && state_->fired) {
            std::uint64_t current = 0;
            if (!inner_->size(current))
                return false;
            if (offset + size > current) {
                // Fill what is left of the existing file, as a full disk would.
                if (offset < current)
                    inner_->write(offset, data, static_cast<std::size_t>(current - offset));
                return injected("no space left on device");
            }
            return inner_->write(offset, data, size);
        }
        if (!hit)
            return inner_->write(offset, data, size);
        if (state_->fault == FaultyFileIO::Fault::ShortWrite && size > 1)
            inner_->write(offset, data, size / 2);
        return injected("input/output error");
    }
    bool truncate(std::uint64_t size) override {
        if (state_->hit() && state_->fault != FaultyFileIO::Fault::DiskFull)
            return injected("input/output error");
        return inner_->truncate(size);
    }
    bool sync() override {
        if (state_->hit() && state_->fault != FaultyFileIO::Fault::DiskFull)
            return injected("input/output error");
        return inner_->sync();
    }
    bool size(std::uint64_t& size) override {
        if (state_->hit() && state_->fault != FaultyFileIO::Fault::DiskFull)
            return injected("input/output error");
        return inner_->size(size);
    }
    std::string errorText() const override { return error_.empty() ? inner_->errorText() : error_; }

private:
    bool injected(const char* text) {
        error_ = text;
        return false;
    }
    std::unique_ptr<File> inner_;
    std::shared_ptr<FaultyFileIO::State> state_;
    std::string error_;
};

} // namespace

bool FaultyFileIO::State::hit() {
    ++calls;
    if (failAt != 0 && calls == failAt) {
        if (fault == FaultyFileIO::Fault::Exit)
            ::_exit(FaultyFileIO::kExitStatus);
        fired = true;
        return true;
    }
    return false;
}

FaultyFileIO::FaultyFileIO(std::shared_ptr<FileIO> inner)
    : inner_(std::move(inner)), state_(std::make_shared<State>()) {}

void FaultyFileIO::arm(std::uint64_t n, Fault fault) {
    state_->calls = 0;
    state_->failAt = n;
    state_->fault = fault;
    state_->fired = false;
}

std::unique_ptr<File> FaultyFileIO::open(const std::string& path, bool create, OpenResult& result,
                                         std::string& errorText) {
    if (state_->hit() && state_->fault != Fault::DiskFull) {
        result = OpenResult::Failed;
        errorText = "input/output error";
        return nullptr;
    }
    auto file = inner_->open(path, create, result, errorText);
    if (!file)
        return nullptr;
    return std::make_unique<FaultyFile>(std::move(file), state_);
}

std::string FaultyFileIO::findCaseInsensitive(const std::string& folder, const std::string& name) {
    return inner_->findCaseInsensitive(folder, name);
}

bool FaultyFileIO::rename(const std::string& from, const std::string& to, std::string& errorText) {
    if (state_->hit() && state_->fault != Fault::DiskFull) {
        errorText = "input/output error";
        return false;
    }
    return inner_->rename(from, to, errorText);
}

bool FaultyFileIO::remove(const std::string& path) {
    if (state_->hit() && state_->fault != Fault::DiskFull)
        return false;
    return inner_->remove(path);
}

} // namespace corvanth::table
