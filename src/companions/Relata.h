// View companions: the list a Relata window offers, built without widgets. From the element handed
// over in the family's RelataElement it follows the element's relata links (FARG_B1 to FARG_B9)
// to the Focused lists of the linked probe terms, and lists the probe terms that those members
// link to in turn. The Relata windows drive it:
//
//   PREINIT          RelataList list(family); list.preInit();  (steps below, reading the tables)
//   INIT (list)      fill the list box from options(), in that order
//   POSTINIT         options() empty: RelataEmpty raised, pointer back, the window closes
//   LISTBOXSELECT    choice := the selected position; "&Launch Probe" enabled
//   launch           chosenName(choice), then the probe launch by term name (close-first)
//
// Every table read follows the order below. A seek whose result is not tested (the Focused row
// of a linked term) relies on the engine's end-of-file reads: an unknown key gives no members.
#pragma once

#include "views/ProbeTerms.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvanth::companions {

class RelataList {
public:
    explicit RelataList(app::Family family) : family_(family) {}

    // The whole building: RelataPointers from the element's FARG_B1 to FARG_B9 (nothing when the
    // element is not in HALVOREN.DBF), then chk4NewAnns(), convert2Sorites() and the sort.
    void preInit();
    // RelataMembers: the Focused members of every pointer's term, each list read from ANN1, in
    // reading order, repeats kept. The Fuzzy window leaves out the members in ShownElementSet.
    void chk4NewAnns();
    // The unsorted RelataOptions: the FARG_B terms of every member, one entry per link, blank
    // texts left out.
    void convert2Sorites();

    const std::vector<std::uint16_t>& pointers() const { return pointers_; }
    const std::vector<std::int16_t>& members() const { return members_; }
    const std::vector<std::string>& options() const { return options_; }
    // Entry `choice` (1-based) of options(); none for 0 or a position outside the list.
    std::optional<std::string> chosenName(int choice) const;

private:
    app::Family family_;
    views::ProbeTermIndex terms_;
    std::vector<std::uint16_t> pointers_;
    std::vector<std::int16_t> members_;
    std::vector<std::string> options_;
    std::vector<std::size_t> optionRows_; // the ProbeTermList row of each option
    void sortOptions();
};

} // namespace corvanth::companions
