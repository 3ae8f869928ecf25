// Application frame: the BookmarkList rebuild.
#include "Bookmarks.h"

#include "ProgramState.h"
#include "TextRules.h"
#include "app/layouts/TableLayouts.h"

namespace corvanth::app {

void rebuildBookmarkList() {
    ProgramState& s = state();
    s.bookmarkDescriptions.clear();
    s.bookmarkAddresses.clear();
    auto add = [&s](const std::string& entry) {
        LinkParts parts = splitLinkEntry(entry);
        s.bookmarkDescriptions.push_back(std::move(parts.description));
        s.bookmarkAddresses.push_back(std::move(parts.address));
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

} // namespace corvanth::app
