// View companions: the metaphor transfer, the model behind the metaphor transfer windows. The
// window lists the family's ElementMetaphors, hands every change of its selection here, and on
// Complete transfer builds the metaphor transfer text from the element and source tables:
//
//   entry                 name, CR LF, CR LF, citation, CR LF, source
//   with observations     entry, CR LF, "CONTEXTUAL OBSERVATIONS", CR LF, CR LF, So What text
//   between two entries   "----- End of metaphor description -----", CR LF, CR LF, straight
//                         after the last character of the entry before
//   nothing written       a single blank
//
// The whole text then goes through the plain-text conversion at once. A chosen number whose
// element record is missing is passed over without a trace; a missing source reads empty. The
// seeks leave HALVOREN.DBF and TESK.DBF where they found the last record.
#pragma once

#include "app/ProgramState.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvanth::companions {

inline constexpr std::string_view kTransferStatus =
    "This process does not delete the metaphors and modes";
inline constexpr std::string_view kEndOfMetaphor = "----- End of metaphor description -----";
inline constexpr std::string_view kObservationsHeading = "CONTEXTUAL OBSERVATIONS";

// The metaphor transfer text of the numbers in the order given, before conversion.
std::string metaphorTransferText(const std::vector<std::int16_t>& numbers, bool withObservations);

class MetaphorTransfer {
public:
    explicit MetaphorTransfer(app::Family family) : family_(family) {}

    // The list's entries: the family's ElementMetaphors as they are when the window opens.
    std::vector<app::Metaphor> entries() const;

    // A change of the list's selection: the numbers of the selected entries, top to bottom.
    void select(std::vector<std::int16_t> numbers);
    // Complete transfer is enabled by the first selection event, whatever it left selected.
    bool completeEnabled() const { return selected_; }
    // MetaphorTransferChoice: the single entry 0 when the last event left nothing selected.
    const std::vector<std::int16_t>& choice() const { return choice_; }
    // Whether Complete transfer has something to write.
    bool anythingChosen() const { return !choice_.empty() && choice_.front() > 0; }

    // OutgoingText := the converted metaphor transfer text of the choice.
    const std::string& build(bool withObservations);
    const std::string& outgoingText() const { return outgoing_; }

private:
    app::Family family_;
    bool selected_ = false;
    std::vector<std::int16_t> choice_;
    std::string outgoing_;
};

} // namespace corvanth::companions
