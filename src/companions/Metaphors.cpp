// View companions: the texts of the metaphor windows.
#include "Metaphors.h"

#include "views/PlainText.h"

namespace corvanth::companions {

// Reads a family's metaphor texts out of the program state anew on each call. The pointer returned
// aims into that state, so use it before anything changes the family's metaphorText.
const std::pair<std::string, std::string>* metaphorText(app::Family family) {
    const auto& text = app::state().metaphorText[app::index(family)];
    return text.empty() ? nullptr : &text.front();
}

SoWhatContent metaphorSoWhat(app::Family family) {
    return {std::string(), app::state().metaphorSoWhat[app::index(family)]};
}

std::optional<std::string> metaphorClipboardText(app::Family family) {
    const auto* text = metaphorText(family);
    if (!text)
        return std::nullopt;
    return views::rtfClear(text->first + "\r\n" + text->second);
}

} // namespace corvanth::companions
