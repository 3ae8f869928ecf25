// Benchmarks of start-up: knowledge bases made afresh in a folder, on which the welcome window
// has been continued (item 5 of the settings holds the marker): on first use the welcome window
// adds its one-second pause by design.
#pragma once

#include "app/TextRules.h"
#include "kbdata/KbData.h"
#include "table/Table.h"

#include <filesystem>
#include <string>

namespace corvanth::bench {

inline void markWelcomed(const std::filesystem::path& folder) {
    auto settings = table::Table::open((folder / "DRUME.DBT").string());
    settings->goTo(5);
    settings->write("ART", std::string(app::WelcomeMarker));
    settings->commit();
}

// A copy of the sample knowledge base at `sample` (the build's kb/sample), in `folder`.
inline void makeWelcomedSample(const std::filesystem::path& folder, const char* sample) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder.parent_path());
    std::filesystem::copy(sample, folder, std::filesystem::copy_options::recursive);
    markWelcomed(folder);
}

// The synthetic knowledge base, in `folder`.
inline void makeWelcomedSynthetic(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    kbdata::synthesize(folder.string(), kbdata::SynthOptions{});
    markWelcomed(folder);
}

} // namespace corvanth::bench
