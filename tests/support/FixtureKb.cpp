// Test support: the fixture knowledge-base builder.
#include "FixtureKb.h"

#include "app/ProgramState.h"
#include "table/Table.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <stdlib.h> // mkdtemp

namespace corvanth::support {

namespace {

using table::FieldSpec;
using table::FieldType;
using table::Table;

constexpr int kSettingsItems = 20;
constexpr int kFirstMetaphorItem = 21;

FieldSpec text(std::string name, int width) {
    return {std::move(name), FieldType::Character, width, 0};
}
FieldSpec number(std::string name, int width) {
    return {std::move(name), FieldType::Numeric, width, 0};
}
FieldSpec memo(std::string name) {
    return {std::move(name), FieldType::Memo, 10, 0};
}
FieldSpec logical(std::string name) {
    return {std::move(name), FieldType::Logical, 1, 0};
}
void addNumbered(std::vector<FieldSpec>& fields, const std::string& prefix, int count,
                 FieldSpec (*make)(std::string)) {
    for (int k = 1; k <= count; ++k)
        fields.push_back(make(prefix + std::to_string(k)));
}

// The layouts of the knowledge-base tables, field by field in their positions.
std::vector<FieldSpec> morvelLayout() {
    std::vector<FieldSpec> f{number("HEURISTIC", 5), number("ARTMAP", 3)};
    addNumbered(f, "ANN", 123, [](std::string n) { return number(std::move(n), 4); });
    return f;
}
std::vector<FieldSpec> halvorenLayout() {
    std::vector<FieldSpec> f{number("ANN_NO", 4), number("AI", 4), memo("FCM"), memo("OOP")};
    addNumbered(f, "FARG_A", 50, [](std::string n) { return logical(std::move(n)); });
    addNumbered(f, "FARG_B", 9, [](std::string n) { return number(std::move(n), 5); });
    addNumbered(f, "FARG_C", 27, [](std::string n) { return number(std::move(n), 5); });
    return f;
}

// Writes the numbered link fields `prefix`1.. from `values`.
void writeNumbered(Table& t, const std::string& prefix, const std::vector<int>& values) {
    for (std::size_t k = 0; k < values.size(); ++k)
        t.write(prefix + std::to_string(k + 1), values[k]);
}

// A new table with one record per row, filled by `fill`; with an index on `indexKey` when given.
template <typename Rows, typename Fill>
void writeTable(const std::string& path, const std::vector<FieldSpec>& layout, const Rows& rows,
                Fill fill, const std::string& indexPath = {}, std::string_view indexKey = {}) {
    auto t = Table::create(path, layout);
    for (const auto& row : rows) {
        t->append();
        fill(*t, row);
    }
    t->commit();
    if (!indexPath.empty())
        t->createIndex(indexPath, indexKey);
}

std::string trimRight(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The numeric value at the start of a text, as the settings and link readers take it.
int leadingNumber(const std::string& s) {
    return std::atoi(s.c_str());
}

std::uint16_t narrow(double value) {
    return static_cast<std::uint16_t>(static_cast<std::int32_t>(value));
}

// MetaphorList from SettingsList items 21 on, as start-up builds it.
void loadMetaphors(app::ProgramState& s) {
    for (std::size_t i = kFirstMetaphorItem - 1; i < s.settings.size(); ++i) {
        const std::string t = trimRight(s.settings[i]);
        if (t.rfind("Reserved", 0) == 0)
            continue;
        const auto bar = t.find('|');
        const std::size_t p = bar == std::string::npos ? 0 : bar + 1; // 1-based, 0: none
        const std::string name = p >= 2 ? t.substr(0, p - 2) : std::string();
        const std::string rest = p + 1 < t.size() ? t.substr(p + 1) : std::string();
        s.metaphors.push_back({name, static_cast<std::uint16_t>(leadingNumber(rest))});
    }
}

// One link entry split at its first "|" into BookmarkList.
void appendBookmark(app::ProgramState& s, const std::string& entry) {
    const auto bar = entry.find('|');
    const std::size_t p = bar == std::string::npos ? 0 : bar + 1;
    s.bookmarkDescriptions.push_back(p >= 1 ? entry.substr(0, p - 1) : std::string());
    s.bookmarkAddresses.push_back(trimRight(p + 1 < entry.size() ? entry.substr(p + 1) : ""));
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

FixtureKb::FixtureKb() : settings_(kSettingsItems) {
    resetState();
    std::string templ = (std::filesystem::temp_directory_path() / "corvanth-kb-XXXXXX").string();
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("cannot make a temporary folder for the knowledge base");
    folder_ = templ;
}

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
FixtureKb& FixtureKb::morvel(int key, std::vector<int> members) {
    if (members.size() > 123)
        throw std::invalid_argument("a MORVEL.DBF row holds at most 123 members");
    morvel_[key] = std::move(members);
    return *this;
}
FixtureKb::Element& FixtureKb::element(int number) {
    return elements_[number];
}
FixtureKb& FixtureKb::source(int key, std::string text) {
    sources_[key] = std::move(text);
    return *this;
}
FixtureKb& FixtureKb::setting(int item, std::string text) {
    if (item < 1)
        throw std::invalid_argument("settings items count from 1");
    if (settings_.size() < static_cast<std::size_t>(item))
        settings_.resize(item);
    settings_[item - 1] = std::move(text);
    return *this;
}
FixtureKb& FixtureKb::metaphor(const std::string& name, int number) {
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

void FixtureKb::write() {
    writeTable(path("DRUME.DBT"), {text("ART", 160)}, settings_,
               [](Table& t, const std::string& item) { t.write("ART", item); });
    writeTable(path("DRUME.DBF"),
               {text("SORITES", 46), number("MATRIX", 6), number("SIGMOID", 4), number("HEAP", 4)},
               terms_, [](Table& t, const Term& row) {
                   t.write("SORITES", row.text);
                   t.write("MATRIX", row.number);
                   t.write("SIGMOID", row.focusedKey);
                   t.write("HEAP", row.fuzzyKey);
               });
    writeTable(
        path("MORVEL.DBF"), morvelLayout(), morvel_,
        [](Table& t, const auto& row) {
            t.write("HEURISTIC", row.first);
            writeNumbered(t, "ANN", row.second);
        },
        path("MORVEL.NTX"), "HEURISTIC");
    writeTable(
        path("HALVOREN.DBF"), halvorenLayout(), elements_,
        [](Table& t, const auto& row) {
            const Element& e = row.second;
            t.write("ANN_NO", row.first);
            t.write("AI", e.source_);
            t.write("FCM", e.citation_);
            t.write("OOP", e.soWhat_);
            for (const int k : e.metaphors_)
                t.write("FARG_A" + std::to_string(k), true);
            writeNumbered(t, "FARG_B", e.relata_);
            writeNumbered(t, "FARG_C", e.whatElse_);
        },
        path("HALVOREN.NTX"), "ANN_NO");
    writeTable(
        path("TESK.DBF"), {number("AI", 4), memo("NORAND")}, sources_,
        [](Table& t, const auto& row) {
            t.write("AI", row.first);
            t.write("NORAND", row.second);
        },
        path("TESK.NTX"), "AI");
    writeTable(path("QUIST.DBF"), {text("BOOK_URL", 256), number("SMT", 5)}, links_,
               [](Table& t, const auto& row) {
                   t.write("BOOK_URL", row.first);
                   t.write("SMT", row.second);
               });
    writeTable(path("QUIST.DBT"), {text("BOOK_URL", 256)}, userLinks_,
               [](Table& t, const std::string& entry) { t.write("BOOK_URL", entry); });
    writeTable(path("QUIST.NTX"), {text("BOOK_URL", 256), text("WHEN", 10)}, webHistory_,
               [](Table& t, const auto& row) {
                   t.write("BOOK_URL", row.first);
                   t.write("WHEN", row.second);
               });
    writeTable(path("MORVEL.DBT"), {text("NUMBLE", 58)}, probeHistory_,
               [](Table& t, const std::string& line) { t.write("NUMBLE", line); });
}

void FixtureKb::open(std::shared_ptr<table::FileIO> io) {
    write();
    resetState();
    auto& s = app::state();
    // The order of start-up: the settings first, then the other tables, then the indexes.
    s.drumeDbt = Table::open(path("DRUME.DBT"), io);
    for (s.drumeDbt->goTop(); !s.drumeDbt->eof(); s.drumeDbt->skip())
        s.settings.push_back(s.drumeDbt->readText("ART"));
    loadMetaphors(s);
    s.drumeDbf = Table::open(path("DRUME.DBF"), io);
    s.quistDbf = Table::open(path("QUIST.DBF"), io);
    s.quistDbt = Table::open(path("QUIST.DBT"), io);
    s.quistNtx = Table::open(path("QUIST.NTX"), io);
    s.morvelDbf = Table::open(path("MORVEL.DBF"), io);
    s.morvelDbt = Table::open(path("MORVEL.DBT"), io);
    s.halvorenDbf = Table::open(path("HALVOREN.DBF"), io);
    s.teskDbf = Table::open(path("TESK.DBF"), io);
    s.morvelDbf->attachIndex("Morvel");
    s.halvorenDbf->attachIndex("Halvoren");
    s.teskDbf->attachIndex("Tesk");
    Table& terms = *s.drumeDbf;
    for (terms.goTop(); !terms.eof(); terms.skip()) {
        app::ProbeTermRow row;
        row.term = terms.readText("SORITES");
        row.number = narrow(terms.readNumber("MATRIX"));
        row.focusedKey = narrow(terms.readNumber("SIGMOID"));
        row.fuzzyKey = narrow(terms.readNumber("HEAP"));
        s.focusedKeys.push_back(row.focusedKey);
        s.fuzzyKeys.push_back(row.fuzzyKey);
        s.probeTerms.push_back(std::move(row));
    }
    s.drumeDbf.reset();
    for (s.quistDbt->goTop(); !s.quistDbt->eof(); s.quistDbt->skip())
        appendBookmark(s, s.quistDbt->readText("BOOK_URL"));
    for (s.quistDbf->goTop(); !s.quistDbf->eof(); s.quistDbf->skip())
        if (s.quistDbf->readNumber("SMT") == 0)
            appendBookmark(s, s.quistDbf->readText("BOOK_URL"));
    s.relataEmpty = false;
}

} // namespace corvanth::support
