// The libFuzzer target for the table engine's DBF, DBT and NTX readers.
#include "FuzzHarness.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// The folder the harness writes its files to; kept for the whole run (never destroyed, so
// that the clean-up at exit can still use it) and removed at exit.
const std::string& fuzzFolder() {
    static const std::string* folder = [] {
        // A memory file system when there is one: the harness writes and syncs on every run.
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "corvanth-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return new std::string(pattern);
    }();
    return *folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool cleanUp = std::atexit([] { std::filesystem::remove_all(fuzzFolder()); }) == 0;
    (void)cleanUp;
    corvanth::table::fuzz::readEverything(data, size, fuzzFolder());
    return 0;
}
