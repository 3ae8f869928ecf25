// The current member of a family's current view slot, as the So What and Transfer Out windows
// read it when they open: a slot number outside 1 to 24 gives no member at all, and a member
// number outside one of the slot's lists gives nothing from that list alone.
#include "companions/SoWhat.h"
#include "companions/TransferOut.h"

#include "support/FixtureKb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

using namespace corvanth;
using app::Family;

struct Case {
    const char* what;
    std::int16_t slot;   // the Focused family's CurrentViewSlot
    std::int16_t member; // that slot's current member
    // What the windows read: the title, the So What text, the element ("-" for none) and the
    // Transfer Out window's position line.
    const char* title;
    const char* soWhat;
    const char* element;
    const char* position;
};
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.what;
}

class CurrentMember : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        support::FixtureKb::resetState();
        auto& s = app::state();
        // Focused slots 1 and 24 hold three elements, two titles and one So What text; the
        // Fuzzy family's first slot, which lies right after the Focused 24th, holds another view.
        for (const int k : {1, 24}) {
            app::ViewSlot& slot = s.viewSlots[0][static_cast<std::size_t>(k - 1)];
            const std::string n = std::to_string(k);
            slot.titles = {"title " + n + ".1", "title " + n + ".2"};
            slot.soWhats = {"so what " + n + ".1"};
            slot.elements = {11, 12, 13};
        }
        app::ViewSlot& fuzzy = s.viewSlots[1][0];
        fuzzy.titles = {"fuzzy title", "fuzzy title", "fuzzy title"};
        fuzzy.soWhats = {"fuzzy so what", "fuzzy so what", "fuzzy so what"};
        fuzzy.elements = {91, 92, 93};
        fuzzy.currentMember = 1;
        s.currentViewSlot[1] = 1;
    }
    void TearDown() override { support::FixtureKb::resetState(); }
};

TEST_P(CurrentMember, IsReadWithinTheSlotsAndTheSlotsLists) {
    const Case& c = GetParam();
    auto& s = app::state();
    s.currentViewSlot[0] = c.slot;
    if (c.slot >= 1 && c.slot <= app::kViewSlots)
        s.viewSlots[0][static_cast<std::size_t>(c.slot - 1)].currentMember = c.member;

    const companions::SoWhatContent content = companions::currentSoWhat(Family::Focused);
    EXPECT_EQ(content.title, c.title);
    EXPECT_EQ(content.soWhat, c.soWhat);
    const std::int16_t* element = app::currentViewMember(Family::Focused).element();
    EXPECT_EQ(element ? std::to_string(*element) : "-", c.element);

    const companions::TransferOutView view(Family::Focused, "term");
    EXPECT_EQ(view.titleLine(), c.title);
    EXPECT_EQ(view.positionLine(), c.position);

    // The other family keeps reading its own slot.
    EXPECT_EQ(companions::currentSoWhat(Family::Fuzzy).title, "fuzzy title");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurrentMember,
    testing::Values(Case{"no page published yet", 0, 0, "", "", "-", ""},
                    Case{"a negative slot", -1, 0, "", "", "-", ""},
                    Case{"the first slot", 1, 1, "title 1.1", "so what 1.1", "11", "Member 1 of 2"},
                    Case{"the last slot", 24, 2, "title 24.2", "", "12", "Member 2 of 2"},
                    Case{"a slot past the last", 25, 1, "", "", "-", ""},
                    Case{"a member past the titles", 1, 3, "", "", "13", "Member 3 of 2"},
                    Case{"a member past every list", 24, 4, "", "", "-", "Member 4 of 2"},
                    Case{"member 0", 1, 0, "", "", "-", "Member 0 of 2"}));

} // namespace
