// The libFuzzer target for the table engine's DBF, DBT and NTX readers.
#include "FuzzHarness.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = [] {
        // A memory file system when there is one: the harness writes and syncs on every run.
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "corvanth-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    corvanth::table::fuzz::readEverything(data, size, folder);
    return 0;
}
