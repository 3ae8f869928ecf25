// Test support: the fixture knowledge-base builder.
#include "FixtureKb.h"

#include "app/ProgramState.h"
#include "app/TableLayouts.h"
#include "table/Table.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <stdlib.h> // mkdtemp

namespace corvanth::support {

namespace {

using app::KbTable;
using table::Table;

constexpr int kSettingsItems = 20;
constexpr int kFirstMetaphorItem = 21;

// Writes the numbered fields name(1), name(2), ... from `values`.
void writeNumbered(Table& t, std::string (*name)(int), const std::vector<int>& values) {
    for (std::size_t k = 0; k < values.size(); ++k)
        t.write(name(static_cast<int>(k) + 1), values[k]);
}

// A new table with one record per row, filled by `fill`; with an index on `indexKey` when given.
template <typename Rows, typename Fill>
void writeTable(const std::string& folder, KbTable table, const Rows& rows, Fill fill) {
    auto t = app::createTable(table, folder);
    for (const auto& row : rows) {
        t->append();
        fill(*t, row);
    }
    t->commit();
    for (const auto& index : app::indexLayouts())
        if (index.table == table)
            app::createIndex(*t, index, folder);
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

void FixtureKb::open(std::shared_ptr<table::FileIO> io) {
    write();
    openKnowledgeBase(folder_, std::move(io));
}

void openKnowledgeBase(const std::string& folder, std::shared_ptr<table::FileIO> io) {
    using namespace app::field;
    FixtureKb::resetState();
    auto& s = app::state();
    auto open = [&](KbTable t) {
        return Table::open(folder + "/" + std::string(app::layout(t).fileName), io);
    };
    // The order of start-up: the settings first, then the other tables, then the indexes.
    s.drumeDbt = open(KbTable::DrumeDbt);
    for (s.drumeDbt->goTop(); !s.drumeDbt->eof(); s.drumeDbt->skip())
        s.settings.push_back(s.drumeDbt->readText(ART));
    loadMetaphors(s);
    s.drumeDbf = open(KbTable::DrumeDbf);
    s.quistDbf = open(KbTable::QuistDbf);
    s.quistDbt = open(KbTable::QuistDbt);
    s.quistNtx = open(KbTable::QuistNtx);
    s.morvelDbf = open(KbTable::MorvelDbf);
    s.morvelDbt = open(KbTable::MorvelDbt);
    s.halvorenDbf = open(KbTable::HalvorenDbf);
    s.teskDbf = open(KbTable::TeskDbf);
    for (const auto& index : app::indexLayouts()) {
        Table& t = index.table == KbTable::MorvelDbf     ? *s.morvelDbf
                   : index.table == KbTable::HalvorenDbf ? *s.halvorenDbf
                                                         : *s.teskDbf;
        t.attachIndex(std::string(index.baseName));
    }
    Table& terms = *s.drumeDbf;
    for (terms.goTop(); !terms.eof(); terms.skip()) {
        app::ProbeTermRow row;
        row.term = terms.readText(SORITES);
        row.number = narrow(terms.readNumber(MATRIX));
        row.focusedKey = narrow(terms.readNumber(SIGMOID));
        row.fuzzyKey = narrow(terms.readNumber(HEAP));
        s.focusedKeys.push_back(row.focusedKey);
        s.fuzzyKeys.push_back(row.fuzzyKey);
        s.probeTerms.push_back(std::move(row));
    }
    s.drumeDbf.reset();
    for (s.quistDbt->goTop(); !s.quistDbt->eof(); s.quistDbt->skip())
        appendBookmark(s, s.quistDbt->readText(BOOK_URL));
    for (s.quistDbf->goTop(); !s.quistDbf->eof(); s.quistDbf->skip())
        if (s.quistDbf->readNumber(SMT) == 0)
            appendBookmark(s, s.quistDbf->readText(BOOK_URL));
    s.relataEmpty = false;
}

} // namespace corvanth::support
