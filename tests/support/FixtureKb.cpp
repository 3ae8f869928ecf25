// Test support: the fixture knowledge-base builder.
#include "FixtureKb.h"

#include "app/App.h"
#include "app/ProgramState.h"
#include "app/layouts/TableLayouts.h"
#include "table/Table.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h> // mkdtemp

namespace corvanth::support {

namespace {

using app::KbTable;
using table::Table;

// The two numbers belong together: the constructor makes items 1 to 20, and the first metaphor
// goes right behind them. If one changes, the other must follow.
constexpr int kSettingsItems = 20;
constexpr int kFirstMetaphorItem = 21;

// Writes the numbered fields name(1), name(2), ... from `values`.
void writeNumbered(Table& t, std::string (*name)(int), const std::vector<int>& values) {
    // The vector counts from 0 and the fields from 1: {5, 7, 7} writes 5 to name(1) and 7 to
    // name(2) and name(3). Fields past the end of the vector are not written. There is no bound
    // here; the setters that fill the vectors limit their length.
    for (std::size_t k = 0; k < values.size(); ++k)
        t.write(name(static_cast<int>(k) + 1), values[k]);
}

// A new table with one record per row, filled by `fill`; with an index on `indexKey` when given.
template <typename Rows, typename Fill>
void writeTable(const std::string& folder, KbTable table, const Rows& rows, Fill fill) {
    // The table is created even when there are no rows, so every table's file exists for the
    // opening. Records follow the order of `rows`: call order for a vector, ascending key for a
    // map.
    auto t = app::createTable(table, folder);
    for (const auto& row : rows) {
        t->append();
        fill(*t, row);
    }
    // The rows are committed before any index is made, so each index is built over the complete
    // table.
    t->commit();
    for (const auto& index : app::indexLayouts())
        if (index.table == table)
            app::createIndex(*t, index, folder);
}

} // namespace

FixtureKb::Element& FixtureKb::Element::citation(std::string text) {
    citation_ = std::move(text);
    return *this;
}
FixtureKb::Element& FixtureKb::Element::source(int key) {
    source_ = key;
    return *this;
}
FixtureKb::Element& FixtureKb::Element::soWhat(std::string text) {
    soWhat_ = std::move(text);
    return *this;
}
FixtureKb::Element& FixtureKb::Element::metaphors(std::vector<int> numbers) {
    metaphors_ = std::move(numbers);
    return *this;
}
FixtureKb::Element& FixtureKb::Element::relata(std::vector<int> terms) {
    // The limit matches the number of related-term fields in the record. It is tested before the
    // move, so a list that is too long leaves the element as it was.
    if (terms.size() > 9)
        throw std::invalid_argument("an element has at most 9 related terms");
    relata_ = std::move(terms);
    return *this;
}
FixtureKb::Element& FixtureKb::Element::whatElse(std::vector<int> terms) {
    if (terms.size() > 27)
        throw std::invalid_argument("an element has at most 27 expanding terms");
    whatElse_ = std::move(terms);
    return *this;
}

// The state is reset before anything that can throw. mkdtemp() replaces the six X's in place,
// which is why it gets the string's own writable buffer; the changed string is then the folder's
// path.
FixtureKb::FixtureKb() : settings_(kSettingsItems) {
    resetState();
    std::string templ = (std::filesystem::temp_directory_path() / "corvanth-kb-XXXXXX").string();
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("cannot make a temporary folder for the knowledge base");
    folder_ = templ;
}

// The reset comes first because it closes the tables whose files lie in the folder. remove_all()
// takes an error code so that a failed removal does not throw out of the destructor.
FixtureKb::~FixtureKb() {
    resetState();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void FixtureKb::resetState() {
    app::state() = app::ProgramState{};
}

std::string FixtureKb::path(const std::string& fileName) const {
    return (std::filesystem::path(folder_) / fileName).string();
}

FixtureKb& FixtureKb::term(std::string text, int number, int focusedKey, int fuzzyKey) {
    terms_.push_back({std::move(text), number, focusedKey, fuzzyKey});
    return *this;
}
// A second call with the same key replaces the row, as it does for source(); term() and the links
// instead add a row on every call.
FixtureKb& FixtureKb::morvel(int key, std::vector<int> members) {
    if (members.size() > 123)
        throw std::invalid_argument("a MORVEL.DBF row holds at most 123 members");
    morvel_[key] = std::move(members);
    return *this;
}
FixtureKb::Element& FixtureKb::element(int number) {
    // Makes an empty element the first time a number is used. The reference stays valid while
    // other elements are added, since a std::map does not move its entries.
    return elements_[number];
}
FixtureKb& FixtureKb::source(int key, std::string text) {
    sources_[key] = std::move(text);
    return *this;
}
FixtureKb& FixtureKb::setting(int item, std::string text) {
    if (item < 1)
        throw std::invalid_argument("settings items count from 1");
    // Growing the list fills the gap with blank items: setting(23, ...) on the first 20 also makes
    // items 21 and 22, both empty.
    if (settings_.size() < static_cast<std::size_t>(item))
        settings_.resize(item);
    settings_[item - 1] = std::move(text);
    return *this;
}
FixtureKb& FixtureKb::metaphor(const std::string& name, int number) {
    // The list never shrinks below 20, so the first metaphor becomes item 21 and the next 22.
    // After setting(25, ...) the next one is item 26, so settings given by number should come
    // first if they are not to overwrite a metaphor.
    const int item = std::max<int>(kFirstMetaphorItem, static_cast<int>(settings_.size()) + 1);
    return setting(item, name + " | " + std::to_string(number));
}
FixtureKb& FixtureKb::link(std::string entry, int smt) {
    links_.emplace_back(std::move(entry), smt);
    return *this;
}
FixtureKb& FixtureKb::userLink(std::string entry) {
    userLinks_.push_back(std::move(entry));
    return *this;
}
FixtureKb& FixtureKb::webHistory(std::string entry, std::string when) {
    webHistory_.emplace_back(std::move(entry), std::move(when));
    return *this;
}
FixtureKb& FixtureKb::probeHistory(std::string line) {
    probeHistory_.push_back(std::move(line));
    return *this;
}

// Each call below pairs one table with the rows collected for it; the lambda says which field
// takes which value. The settings go in first to last, so item n is record n.
void FixtureKb::write() {
    using namespace app::field;
    writeTable(folder_, KbTable::DrumeDbt, settings_,
               [](Table& t, const std::string& item) { t.write(ART, item); });
    writeTable(folder_, KbTable::DrumeDbf, terms_, [](Table& t, const Term& row) {
        t.write(SORITES, row.text);
        t.write(MATRIX, row.number);
        t.write(SIGMOID, row.focusedKey);
        t.write(HEAP, row.fuzzyKey);
    });
    writeTable(folder_, KbTable::MorvelDbf, morvel_, [](Table& t, const auto& row) {
        t.write(HEURISTIC, row.first);
        writeNumbered(t, app::annField, row.second);
    });
    writeTable(folder_, KbTable::HalvorenDbf, elements_, [](Table& t, const auto& row) {
        const Element& e = row.second;
        t.write(ANN_NO, row.first);
        t.write(AI, e.source_);
        t.write(FCM, e.citation_);
        t.write(OOP, e.soWhat_);
        // Only the flags listed are written; the other flag fields keep what append() gave them.
        for (const int k : e.metaphors_)
            t.write(app::metaphorFlagField(k), true);
        writeNumbered(t, app::relatedTermField, e.relata_);
        writeNumbered(t, app::expandingTermField, e.whatElse_);
    });
    writeTable(folder_, KbTable::TeskDbf, sources_, [](Table& t, const auto& row) {
        t.write(AI, row.first);
        t.write(NORAND, row.second);
    });
    writeTable(folder_, KbTable::QuistDbf, links_, [](Table& t, const auto& row) {
        t.write(BOOK_URL, row.first);
        t.write(SMT, row.second);
    });
    writeTable(folder_, KbTable::QuistDbt, userLinks_,
               [](Table& t, const std::string& entry) { t.write(BOOK_URL, entry); });
    writeTable(folder_, KbTable::QuistNtx, webHistory_, [](Table& t, const auto& row) {
        t.write(BOOK_URL, row.first);
        t.write(WHEN, row.second);
    });
    writeTable(folder_, KbTable::MorvelDbt, probeHistory_,
               [](Table& t, const std::string& line) { t.write(NUMBLE, line); });
}

// `io` serves the opening only. The tables are written without it, so a faulty or counting layer
// neither spoils the fixture nor counts the writes that made it.
void FixtureKb::open(std::shared_ptr<table::FileIO> io) {
    write();
    openKnowledgeBase(folder_, std::move(io));
}

// `application` lives only for this call; what the tests use afterwards is in app::state(). A
// failure to open becomes an exception, so a test stops here with the message and does not run on
// a half-open knowledge base.
void openKnowledgeBase(const std::string& folder, std::shared_ptr<table::FileIO> io) {
    FixtureKb::resetState();
    // Start-up's own steps, so that the fixtures open a knowledge base as the program does.
    app::APP application(folder, std::move(io));
    if (const auto failure = application.openKnowledgeBase())
        throw std::runtime_error("fixture knowledge base did not open: " + failure->message);
}

std::string readFile(const std::string& path) {
    // Binary mode keeps line ends as they are on disk, which matters when table files are compared
    // byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace corvanth::support
