// Web mode: the web windows' table reads and writes.
#include "WebTables.h"

#include "WebText.h"

#include "app/Bookmarks.h"
#include "app/ProgramState.h"
#include "app/TextRules.h"
#include "app/layouts/TableLayouts.h"

#include <algorithm>

namespace corvanth::webmode {

using app::state;
using table::Table;
namespace field = app::field;

namespace {

// Appends a row with the texts and commits; Failed when the engine gave up on a step (it has
// reported the error then).
StoreResult appendRow(Table* table,
                      const std::vector<std::pair<std::string_view, std::string>>& values) {
    if (!table)
        return StoreResult::Failed;
    const std::uint32_t before = table->recordCount();
    table->append();
    // The record count shows whether the append worked: from 12 rows it must reach 13. Otherwise
    // the writes below are skipped, as they could land in an existing row.
    if (table->recordCount() != before + 1)
        return StoreResult::Failed;
    for (const auto& [name, value] : values)
        table->write(name, table::FieldValue(value));
    table->commit();
    return StoreResult::Stored;
}

} // namespace

StoreResult addUserLink(std::string_view description, std::string_view address) {
    // The entry is built before the table is touched, so an address that is too long leaves both
    // the table and the bookmark list as they were.
    const auto entry = linkEntry(description, address);
    if (!entry)
        return StoreResult::TooLong;
    Table* links = state().quistDbt.get();
    const StoreResult result = appendRow(links, {{field::BOOK_URL, *entry}});
    // The table goes back to its first row even when the append failed.
    if (links)
        links->goTop();
    app::rebuildBookmarkList();
    return result;
}

StoreResult recordVisit(std::string_view description, std::string_view address,
                        std::string_view date) {
    const auto entry = linkEntry(description, address);
    if (!entry)
        return StoreResult::TooLong;
    // A table that is not open comes back as Failed, through the null check in appendRow.
    return appendRow(state().quistNtx.get(),
                     {{field::BOOK_URL, *entry}, {field::WHEN, std::string(date)}});
}

std::vector<std::string> probeHistoryLines() {
    std::vector<std::string> lines;
    if (Table* history = state().morvelDbt.get()) {
        const app::FieldByName numble{*history, field::NUMBLE};
        history->goTop();
        for (; !history->eof(); history->skip())
            lines.push_back(numble.text());
    }
    // This covers a null table as well as an empty one, so callers get at least one line.
    if (lines.empty())
        return {std::string(kPlaceholder)};
    // Rows are appended, so record order is oldest first: A, B, C becomes C, B, A.
    std::reverse(lines.begin(), lines.end());
    return lines;
}

WebHistoryList webHistoryLines() {
    WebHistoryList list;
    if (Table* history = state().quistNtx.get()) {
        const app::FieldByName bookUrl{*history, field::BOOK_URL}, when{*history, field::WHEN};
        history->goTop();
        for (; !history->eof(); history->skip()) {
            WebHistoryLine line = webHistoryLine(bookUrl.text(), when.text());
            list.lines.push_back(std::move(line.line));
            list.addresses.push_back(std::move(line.address));
        }
    }
    if (list.lines.empty())
        return {{std::string(kPlaceholder)}, {}};
    // Both vectors must be reversed together, or a line would open another line's address.
    std::reverse(list.lines.begin(), list.lines.end());
    std::reverse(list.addresses.begin(), list.addresses.end());
    return list;
}

ContextLinks contextLinks(std::int16_t owner) {
    ContextLinks links;
    Table* supplied = state().quistDbf.get();
    // A null table gives the same empty result as an owner without links, and the context windows
    // then show their placeholder.
    if (!supplied)
        return links;
    supplied->goTop();
    for (; !supplied->eof(); supplied->skip()) {
        // The stored number is narrowed to 16 bits before the comparison, so that both sides have
        // the owner's signed 16-bit type.
        if (static_cast<std::int16_t>(app::narrow16(supplied->readNumber(field::SMT))) != owner)
            continue;
        app::LinkParts parts = app::splitLinkEntry(supplied->readText(field::BOOK_URL));
        // Both halves of an entry are added in the same pass, which keeps a label and its address
        // at one index.
        links.labels.push_back(std::move(parts.description));
        links.addresses.push_back(std::move(parts.address));
    }
    supplied->goTop();
    return links;
}

} // namespace corvanth::webmode
