// Application frame: the BookmarkList rebuild.
#include "Bookmarks.h"

#include "ProgramState.h"
#include "TextRules.h"
#include "app/layouts/TableLayouts.h"

namespace corvanth::app {

// Reads the link tables into two parallel lists, where one index gives a link's description in the
// first and its address in the second. A rebuild can run at once or be put off: marking it due
// empties both lists and sets a flag, and the deferred build does its work only while that flag is
// set.
void rebuildBookmarkList() {
    ProgramState& s = state();
    s.bookmarkListDue = false;
    std::vector<std::string>& descriptions = s.bookmarkDescriptions.forBuild();
    std::vector<std::string>& addresses = s.bookmarkAddresses.forBuild();
    descriptions.clear();
    addresses.clear();
    auto add = [&](const std::string& entry) {
        LinkParts parts = splitLinkEntry(entry);
        descriptions.push_back(std::move(parts.description));
        addresses.push_back(std::move(parts.address));
    };
    // A table that is not open adds no links; with neither open, both lists stay empty.
    if (s.quistDbt) {
        Table& own = *s.quistDbt;
        const FieldByName entry{own, field::BOOK_URL};
        own.goTop();
        for (; !own.eof(); own.skip())
            add(entry.text());
        own.goTop();
    }
    if (s.quistDbf) {
        Table& supplied = *s.quistDbf;
        const FieldByName entry{supplied, field::BOOK_URL}, smt{supplied, field::SMT};
        supplied.goTop();
        // A row with SMT 7, say, is passed over.
        for (; !supplied.eof(); supplied.skip())
            if (smt.number() == 0)
                add(entry.text());
        supplied.goTop();
    }
}

void markBookmarkListDue() {
    ProgramState& s = state();
    s.bookmarkDescriptions.forBuild().clear();
    s.bookmarkAddresses.forBuild().clear();
    s.bookmarkListDue = true;
}

void buildDueBookmarkList() {
    if (state().bookmarkListDue)
        rebuildBookmarkList();
}

} // namespace corvanth::app
