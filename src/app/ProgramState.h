// Application frame: the program-wide state, in one place, with who owns each part.
//
// Corvanth runs on one GUI thread; the windows read and write this state directly, as the
// system has always done. Each block says which part of the system creates and writes it; the
// rest only read it. Text taken from the tables is held as stored (8-bit Windows-1252); windows
// convert it where they show it.
#pragma once

#include "table/Table.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace corvanth::wcl {
class SHELLWINDOW;
class Window;
} // namespace corvanth::wcl

namespace corvanth::app {

using table::Table;

// The two view families. Per-family values are arrays indexed by family.
enum class Family { Focused = 0, Fuzzy = 1 };
constexpr std::size_t index(Family f) {
    return static_cast<std::size_t>(f);
}
template <typename T> using PerFamily = std::array<T, 2>;

constexpr int kViewSlots = 24;

// Makes the first build of BookmarkList when start-up left it due (Bookmarks.cpp).
void buildDueBookmarkList();

// One of BookmarkList's two lists: reading it first makes a build that is due.
class BookmarkTexts {
public:
    using value_type = std::string;
    using const_iterator = std::vector<std::string>::const_iterator;
    using iterator = const_iterator;

    const std::vector<std::string>& texts() const {
        buildDueBookmarkList();
        return texts_;
    }
    operator const std::vector<std::string>&() const { return texts(); }
    std::size_t size() const { return texts().size(); }
    bool empty() const { return texts().empty(); }
    const std::string& operator[](std::size_t i) const { return texts()[i]; }
    const std::string& front() const { return texts().front(); }
    const_iterator begin() const { return texts().begin(); }
    const_iterator end() const { return texts().end(); }
    friend bool operator==(const BookmarkTexts& a, const std::vector<std::string>& b) {
        return a.texts() == b;
    }

    // The build's side.
    std::vector<std::string>& forBuild() { return texts_; }

private:
    std::vector<std::string> texts_;
};

struct ProbeTermRow {
    std::string term;             // SORITES as stored, trailing blanks kept
    std::uint16_t number = 0;     // MATRIX
    std::uint16_t focusedKey = 0; // SIGMOID
    std::uint16_t fuzzyKey = 0;   // HEAP
};

struct Metaphor {
    std::string name;
    std::uint16_t number = 0;
};

// The view of one workspace as the companion windows read it.
struct ViewSlot {
    std::vector<std::string> titles;
    std::vector<std::string> soWhats;
    std::vector<std::int16_t> elements;
    std::int16_t currentMember = 0;
};

// Element numbers shown since the slot numbering last restarted. Kept as the list the views
// append to (duplicates allowed), with a constant-time membership test beside it.
class ShownElementSet {
public:
    void clear() {
        list_.clear();
        present_.reset();
    }
    void append(std::int16_t element) {
        list_.push_back(element);
        present_.set(static_cast<std::uint16_t>(element));
    }
    bool contains(std::int16_t element) const {
        return present_.test(static_cast<std::uint16_t>(element));
    }
    const std::vector<std::int16_t>& list() const { return list_; }

private:
    std::vector<std::int16_t> list_;
    std::bitset<65536> present_;
};

struct ProgramState {
    // --- Start-up (APP:START) opens these and the shell's exit closes them. DRUME.DBF is read
    // whole into probeTerms and closed at start-up; DRUME.DBT stays open until the program ends.
    std::unique_ptr<Table> drumeDbt;    // settings
    std::unique_ptr<Table> drumeDbf;    // probe terms
    std::unique_ptr<Table> quistDbf;    // supplied web links
    std::unique_ptr<Table> quistDbt;    // the user's own links
    std::unique_ptr<Table> quistNtx;    // web history
    std::unique_ptr<Table> morvelDbf;   // element lists per probe term (index MORVEL.NTX)
    std::unique_ptr<Table> morvelDbt;   // probe history
    std::unique_ptr<Table> halvorenDbf; // elements (index HALVOREN.NTX)
    std::unique_ptr<Table> teskDbf;     // sources (index TESK.NTX)

    // --- Start-up: the shell window, and the lists loaded from the tables.
    wcl::SHELLWINDOW* shell = nullptr;
    std::vector<std::string> settings;      // SettingsList: item n = settings[n - 1], as stored
    std::vector<Metaphor> metaphors;        // MetaphorList
    std::vector<ProbeTermRow> probeTerms;   // ProbeTermList, in record order
    std::vector<std::uint16_t> focusedKeys; // the Focused keys of probeTerms, same order
    std::vector<std::uint16_t> fuzzyKeys;   // the Fuzzy keys of probeTerms, same order
    // BookmarkList: first build at start-up; rebuilt by the web windows when the links change.
    // Start-up only marks the first build due; it is made when the list is first read
    // (BookmarkTexts), from the tables as they still are then.
    BookmarkTexts bookmarkDescriptions;
    BookmarkTexts bookmarkAddresses;
    bool bookmarkListDue = false;

    // --- Probe workspace: every launcher fills probeSelection before it creates a workspace.
    struct {
        std::string term; // as shown, trailing blanks removed
        std::int16_t focusedKey = 0;
        std::int16_t fuzzyKey = 0;
    } probeSelection;
    std::int16_t openViewCount = 0;   // raised by each new workspace; see the shell too
    std::int16_t viewSlotCounter = 0; // the slot of the workspace being built, 1 to 24
    // The term each workspace window was built for (probeSelection's term when it opened), from
    // its PREINIT until it is deleted; the windows a workspace owns find their term here.
    std::unordered_map<const wcl::Window*, std::string> workspaceTerms;

    // --- View building: the slots and the elements on show.
    PerFamily<std::array<ViewSlot, kViewSlots>> viewSlots; // slot k at [k - 1]
    PerFamily<std::int16_t> currentViewSlot{};             // 0 until a page has published
    std::vector<std::int16_t> currentFocusedMembers;       // Focused members being built
    ShownElementSet shownElements;

    // --- View pages: values handed to the windows a page opens.
    PerFamily<std::vector<Metaphor>> elementMetaphors;
    std::int16_t selectedMetaphor = 0;
    PerFamily<std::vector<std::pair<std::string, std::string>>> metaphorText; // {citation, source}
    PerFamily<std::string> metaphorSoWhat;
    PerFamily<std::int16_t> relataElement{};
    PerFamily<std::int16_t> whatElseElement{};
    PerFamily<std::vector<std::string>> skipToTitles;
    PerFamily<std::int16_t> skipToChoice{}; // 0: none
    bool relataEmpty = false;               // start-up lowers it; Relata windows raise it

    // --- What Else: the building in the first What Else window of a family replaces that
    // family's elicitingTerms and whatElseOptions (the other family's stay as they are); the
    // family's eliciting-pointers window sorts elicitingTerms into sortedElicitingTerms. Term
    // texts as stored, trailing blanks kept.
    PerFamily<std::vector<std::string>> elicitingTerms;       // in the order found, repeats kept
    PerFamily<std::vector<std::string>> sortedElicitingTerms; // the same, sorted
    PerFamily<std::vector<std::string>> whatElseOptions;      // each text once, sorted

    // --- Transfer Out: what a Transfer Out window hands to the options window it opens; kept
    // until the next hand-over.
    std::int16_t transferLevel = 0; // 0 to 3
    bool transferToClipboard = false;

    // --- Web mode.
    std::string urlToOpen; // the address the next browser window opens
    std::int32_t openBrowserCount = 0;
};

// The one program-wide state.
inline ProgramState& state() {
    static ProgramState programState;
    return programState;
}

// The current member of a family's current view slot, as the family's pages last published it.
struct CurrentMember {
    const ViewSlot* slot = nullptr; // null while CurrentViewSlot is not a slot from 1 to 24
    int number = 0;                 // the slot's currentMember; 0 without a slot

    // The member's title, So What text and element: null when the slot holds no such member.
    const std::string* title() const { return entry(&ViewSlot::titles); }
    const std::string* soWhat() const { return entry(&ViewSlot::soWhats); }
    const std::int16_t* element() const { return entry(&ViewSlot::elements); }

private:
    template <typename T> const T* entry(std::vector<T> ViewSlot::*list) const {
        if (!slot || number < 1 || number > static_cast<int>((slot->*list).size()))
            return nullptr;
        return &(slot->*list)[static_cast<std::size_t>(number - 1)];
    }
};

// The one place the companion windows look it up (So What, Transfer Out, the Relata and What
// Else title lines, the element's web context).
inline CurrentMember currentViewMember(Family family) {
    const ProgramState& s = state();
    const int k = s.currentViewSlot[index(family)];
    if (k < 1 || k > kViewSlots)
        return {};
    const ViewSlot& slot = s.viewSlots[index(family)][static_cast<std::size_t>(k - 1)];
    return {&slot, slot.currentMember};
}

} // namespace corvanth::app
