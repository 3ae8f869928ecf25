// Test support: a small knowledge base built for one test. It holds just the rows the test
// gives, writes the nine tables and the three indexes into a temporary folder with the table
// engine, and opens them into app::state() as start-up does. The state is reset when the
// fixture is made and again when it goes, so tests do not see each other's values.
//
//   FixtureKb kb;
//   kb.term("word (qualifier)", 12, 1, 2);
//   kb.morvel(1, {5, 7, 7});
//   kb.element(5).citation("...").source(3).relata({12});
//   kb.source(3, "...");
//   kb.open();
//
// Elements are written in ascending number, so metaphor or mode n is record n when the test
// gives the elements 1 to n. The settings table gets 20 blank items unless the test gives more.
#pragma once

#include "table/FileIO.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corvanth::support {

class FixtureKb {
public:
    class Element {
    public:
        Element& citation(std::string text);
        Element& source(int key);
        Element& soWhat(std::string text);
        Element& metaphors(std::vector<int> numbers); // FARG_A flags, 1 to 50
        Element& relata(std::vector<int> terms);      // FARG_B1.., at most 9
        Element& whatElse(std::vector<int> terms);    // FARG_C1.., at most 27

    private:
        friend class FixtureKb;
        std::string citation_, soWhat_;
        int source_ = 0;
        std::vector<int> metaphors_, relata_, whatElse_;
    };

    FixtureKb();
    ~FixtureKb();
    FixtureKb(const FixtureKb&) = delete;
    FixtureKb& operator=(const FixtureKb&) = delete;

    // DRUME.DBF: SORITES (padded to 46 by the engine), MATRIX, SIGMOID, HEAP.
    FixtureKb& term(std::string text, int number, int focusedKey, int fuzzyKey);
    // MORVEL.DBF: the row with key HEURISTIC and ANN1 on (the rest 0).
    FixtureKb& morvel(int key, std::vector<int> members);
    // HALVOREN.DBF: the element with this number, made on first use.
    Element& element(int number);
    // TESK.DBF.
    FixtureKb& source(int key, std::string text);
    // DRUME.DBT item n (1-based).
    FixtureKb& setting(int item, std::string text);
    // The next settings item from 21 on, written as "name | number".
    FixtureKb& metaphor(const std::string& name, int number);
    // QUIST.DBF (supplied links), QUIST.DBT (the user's links), QUIST.NTX (web history),
    // MORVEL.DBT (probe history).
    FixtureKb& link(std::string entry, int smt);
    FixtureKb& userLink(std::string entry);
    FixtureKb& webHistory(std::string entry, std::string when);
    FixtureKb& probeHistory(std::string line);

    // Writes the tables and indexes; open() writes them too, then opens them into app::state()
    // through `io` (a counting or faulty file layer when a test needs one).
    void write();
    void open(std::shared_ptr<table::FileIO> io = table::defaultFileIO());

    const std::string& folder() const { return folder_; }
    std::string path(const std::string& fileName) const;

    // Resets app::state() to its start values, closing any table it holds.
    static void resetState();

private:
    std::string folder_;
    struct Term {
        std::string text;
        int number, focusedKey, fuzzyKey;
    };
    std::vector<Term> terms_;
    std::map<int, std::vector<int>> morvel_;
    std::map<int, Element> elements_;
    std::map<int, std::string> sources_;
    std::vector<std::string> settings_;
    std::vector<std::pair<std::string, int>> links_;
    std::vector<std::string> userLinks_;
    std::vector<std::pair<std::string, std::string>> webHistory_;
    std::vector<std::string> probeHistory_;
};

// Opens the knowledge base in `folder` into a freshly reset app::state(), as start-up does: the
// settings and the lists loaded, the tables open with their indexes attached, DRUME.DBF read
// whole and closed. For folders made elsewhere (the synthetic knowledge base).
void openKnowledgeBase(const std::string& folder,
                       std::shared_ptr<table::FileIO> io = table::defaultFileIO());

// The whole content of a file, byte for byte; empty when it cannot be read.
std::string readFile(const std::string& path);

} // namespace corvanth::support
