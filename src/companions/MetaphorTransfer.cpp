// View companions: the metaphor transfer text.
#include "MetaphorTransfer.h"

#include "app/TextRules.h"
#include "app/layouts/TableLayouts.h"
#include "views/PlainText.h"

namespace corvanth::companions {

namespace {

// Returns the first match; an unknown number gives an empty name, so its entry starts with the two
// line ends. The number is compared as unsigned 16 bits: -25536 finds 40000.
std::string metaphorName(std::int16_t number) {
    for (const app::Metaphor& m : app::state().metaphors) {
        if (m.number == static_cast<std::uint16_t>(number))
            return m.name;
    }
    return {};
}

} // namespace

std::string metaphorTransferText(const std::vector<std::int16_t>& numbers, bool withObservations) {
    auto& s = app::state();
    table::Table& halvoren = *s.halvorenDbf;
    table::Table& tesk = *s.teskDbf;
    // Stays a single blank only if no number is found; the first entry replaces it, so no blank
    // leads the text.
    std::string text = " ";
    bool written = false;
    for (const std::int16_t n : numbers) {
        if (!halvoren.seek(n))
            continue;
        const double sourceKey = halvoren.readNumber(app::field::AI);
        std::string entry = metaphorName(n);
        entry += "\r\n\r\n";
        entry += halvoren.readText(app::field::FCM);
        entry += "\r\n";
        // The key is read as a double and narrowed to 16 bits for the seek. Without a source
        // record nothing follows the citation's line end but the observations, if wanted.
        if (tesk.seek(static_cast<std::int16_t>(app::narrow16(sourceKey))))
            entry += tesk.readText(app::field::NORAND);
        if (withObservations) {
            entry += "\r\n";
            entry += kObservationsHeading;
            entry += "\r\n\r\n";
            entry += halvoren.readText(app::field::OOP);
        }
        if (!written) {
            text = std::move(entry);
            written = true;
        } else {
            text += kEndOfMetaphor;
            text += "\r\n\r\n";
            text += entry;
        }
    }
    return text;
}

std::vector<app::Metaphor> MetaphorTransfer::entries() const {
    return app::state().elementMetaphors[app::index(family_)];
}

void MetaphorTransfer::select(std::vector<std::int16_t> numbers) {
    selected_ = true;
    // An empty selection is stored as {0}, which anythingChosen() turns down; choice_ is empty
    // only before the first event.
    choice_ = numbers.empty() ? std::vector<std::int16_t>{0} : std::move(numbers);
}

// The result refers to outgoing_ itself, so the next build changes the text a caller still holds.
const std::string& MetaphorTransfer::build(bool withObservations) {
    outgoing_ = views::rtfClear(metaphorTransferText(choice_, withObservations));
    return outgoing_;
}

} // namespace corvanth::companions
