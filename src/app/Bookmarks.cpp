// Application frame: the BookmarkList rebuild.
#include "Bookmarks.h"

#include "ProgramState.h"
#include "TextRules.h"
#include "app/layouts/TableLayouts.h"

namespace corvanth::app {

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
    if (s.quistDbt) {
        Table& own = *s.quistDbt;
        own.goTop();
        for (; !own.eof(); own.skip())
            add(own.readText(field::BOOK_URL));
        own.goTop();
    }
    if (s.quistDbf) {
        Table& supplied = *s.quistDbf;
        supplied.goTop();
        for (; !supplied.eof(); supplied.skip())
            if (supplied.readNumber(field::SMT) == 0)
                add(supplied.readText(field::BOOK_URL));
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
