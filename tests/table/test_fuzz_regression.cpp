// Replays the inputs the fuzz target found (tests/table/fuzz/regressions/) and the seeds it
// started from through the readers: each one must give a clean result — a table that opens, or
// errors that name the file and the offset of the fault — and never a crash.
#include "TableTestSupport.h"

#include "fuzz/FuzzHarness.h"

namespace corvanth::table::test {
namespace {

TEST(FuzzRegressions, FoundInputsGiveCleanErrors) {
    const std::filesystem::path source =
        std::getenv("CORVANTH_SOURCE_DIR") ? std::getenv("CORVANTH_SOURCE_DIR") : ".";
    int inputs = 0, damaged = 0;
    for (const char* sub : {"tests/table/fuzz/regressions", "tests/table/fuzz/seeds"}) {
        const auto folder = source / sub;
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            const auto bytes = fileBytes(entry.path().string());
            TempDir dir;
            const auto outcome =
                fuzz::readEverything(bytes.data(), bytes.size(), dir.path().string());
            ++inputs;
            damaged += !outcome.messages.empty();
            for (const std::string& m : outcome.messages)
                EXPECT_NE(m.find(dir.path().string() + "/F."), std::string::npos) << m;
        }
    }
    EXPECT_GT(inputs, 3);
    EXPECT_GT(damaged, 0);
}

} // namespace
} // namespace corvanth::table::test
