// Fuzzing of the table engine's readers: one input holds a table, its memo file and an index;
// the harness writes them as files and reads them every way the engine can.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvanth::table::fuzz {

struct Outcome {
    bool opened = false; // the table opened
    bool indexAttached = false;
    std::vector<std::string> messages; // every error the engine reported
};

// Input layout: u16 table length, u16 memo length (little-endian), the table's bytes, the memo
// file's bytes, the rest is the index. `folder` is an existing, empty, writable folder.
Outcome readEverything(const std::uint8_t* data, std::size_t size, const std::string& folder);

} // namespace corvanth::table::fuzz
