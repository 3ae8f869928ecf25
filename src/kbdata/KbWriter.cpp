// Knowledge-base data: writes a knowledge base held as values into its table files, with the
// layouts of the application and the table engine.
#include "KbModel.h"

#include "app/layouts/TableLayouts.h"

#include <fstream>
#include <stdexcept>

namespace corvanth::kbdata {

using app::KbTable;
namespace field = app::field;

// Fills one table per block, so each table object is gone before the next is created. Rows keep
// the order of the vectors, which makes settings item n record n. The values are written as given;
// checking them is the caller's part.
void writeKnowledgeBase(const KnowledgeBase& kb, const std::string& outDir) {
    {
        auto t = app::createTable(KbTable::DrumeDbt, outDir);
        for (const std::string& item : kb.settings) {
            t->append();
            t->write(field::ART, item);
        }
        t->commit();
    }
    {
        auto t = app::createTable(KbTable::DrumeDbf, outDir);
        for (const Term& term : kb.terms) {
            t->append();
            t->write(field::SORITES, term.text);
            t->write(field::MATRIX, term.number);
            t->write(field::SIGMOID, term.focusedKey);
            t->write(field::HEAP, term.fuzzyKey);
        }
        t->commit();
    }
    {
        auto t = app::createTable(KbTable::MorvelDbf, outDir);
        for (const ViewRow& row : kb.views) {
            t->append();
            t->write(field::HEURISTIC, row.key);
            // ARTMAP holds the number of members, and the fields after the last member get 0.
            // Members 7 and 12 give ARTMAP 2, then 7, 12 and zeros. A row must not hold more than
            // ANN_COUNT members, or the count would exceed what is stored.
            t->write(field::ARTMAP, static_cast<int>(row.members.size()));
            for (int k = 1; k <= app::ANN_COUNT; ++k) {
                const int value =
                    k <= static_cast<int>(row.members.size()) ? row.members[k - 1] : 0;
                t->write(app::annField(k), value);
            }
        }
        // The index is created once all rows are in the table, and before the commit.
        app::createIndex(*t, *app::indexOf(KbTable::MorvelDbf), outDir);
        t->commit();
    }
    {
        auto t = app::createTable(KbTable::HalvorenDbf, outDir);
        for (const Element& e : kb.elements) {
            t->append();
            t->write(field::ANN_NO, e.number);
            t->write(field::AI, e.source);
            t->write(field::FCM, e.citation);
            t->write(field::OOP, e.soWhat);
            // Turns the list of numbers into one flag per metaphor. A number listed twice sets the
            // same flag, and one outside 1 to METAPHOR_COUNT sets none.
            for (int k = 1; k <= app::METAPHOR_COUNT; ++k) {
                bool set = false;
                for (int m : e.metaphors)
                    set = set || m == k;
                t->write(app::metaphorFlagField(k), set);
            }
            // Related and expanding terms fill their fields from the first on, and unused fields
            // get 0. Entries beyond the field count would be dropped, which is why the sample
            // reader limits both lists.
            for (int k = 1; k <= app::RELATED_COUNT; ++k)
                t->write(app::relatedTermField(k),
                         k <= static_cast<int>(e.related.size()) ? e.related[k - 1] : 0);
            for (int k = 1; k <= app::EXPANDING_COUNT; ++k)
                t->write(app::expandingTermField(k),
                         k <= static_cast<int>(e.expanding.size()) ? e.expanding[k - 1] : 0);
        }
        app::createIndex(*t, *app::indexOf(KbTable::HalvorenDbf), outDir);
        t->commit();
    }
    {
        auto t = app::createTable(KbTable::TeskDbf, outDir);
        for (const Source& s : kb.sources) {
            t->append();
            t->write(field::AI, s.key);
            t->write(field::NORAND, s.text);
        }
        app::createIndex(*t, *app::indexOf(KbTable::TeskDbf), outDir);
        t->commit();
    }
    {
        auto t = app::createTable(KbTable::QuistDbf, outDir);
        for (const Link& link : kb.links) {
            t->append();
            t->write(field::BOOK_URL, link.entry);
            t->write(field::SMT, link.owner);
        }
        t->commit();
    }
    // The state tables start empty: the user's links and the two histories.
    for (KbTable state : {KbTable::QuistDbt, KbTable::QuistNtx, KbTable::MorvelDbt})
        app::createTable(state, outDir)->commit();

    // Binary mode keeps the line ends as they are in the string. The flush below reports a failed
    // open as well as a failed write, since either leaves the stream in a failed state.
    std::ofstream stg(outDir + "/BROWSER.STG", std::ios::binary | std::ios::trunc);
    stg << kb.browserState;
    if (!stg.flush())
        throw std::runtime_error("cannot write " + outDir + "/BROWSER.STG");
}

} // namespace corvanth::kbdata
