// Web mode: link entries and history lines.
#include "WebText.h"

#include "app/TextRules.h"

#include <algorithm>

namespace corvanth::webmode {

// Builds and takes apart the "description | address" texts of web mode. linkEntry fits a link into
// the fixed field, webHistoryLine splits such an entry again to list it with its date, and
// probeTermOfLine cuts a probe line at its first separator.
std::optional<std::string> linkEntry(std::string_view description, std::string_view address) {
    std::string text = app::trim(description);
    const std::string url = app::trim(address);
    std::replace(text.begin(), text.end(), '|', kBrokenBar);
    if (url.size() + kLinkSeparator.size() > kLinkFieldWidth)
        return std::nullopt;
    // A 200-character address leaves 256 - 3 - 200 = 53 for the description; the check above keeps
    // this unsigned subtraction from wrapping.
    const std::size_t room = kLinkFieldWidth - kLinkSeparator.size() - url.size();
    if (text.size() > room)
        text = app::trimRight(std::string_view(text).substr(0, room));
    return text + std::string(kLinkSeparator) + url;
}

std::string probeTermOfLine(std::string_view line) {
    const auto p = line.find(" |");
    if (p == std::string_view::npos)
        return {};
    return std::string(line.substr(0, p + 1));
}

WebHistoryLine webHistoryLine(std::string_view bookUrl, std::string_view when) {
    const app::LinkParts parts = app::splitLinkEntry(bookUrl);
    return {app::trimRight(parts.description) + std::string(kLinkSeparator) + app::trim(when),
            parts.address};
}

} // namespace corvanth::webmode
