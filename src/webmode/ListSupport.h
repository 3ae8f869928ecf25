// Web mode, window side: what the web windows' lists share: filling a list with stored 8-bit
// texts in its colours, and a selection that either is the placeholder of an empty history
// (which closes the window) or enables the window's fetch or launch button.
#pragma once

#include <QColor>

#include <string>
#include <vector>

namespace corvanth::wcl {
class LISTBOX;
class Window;
} // namespace corvanth::wcl

namespace corvanth::webmode {

void fillList(wcl::LISTBOX& list, const std::vector<std::string>& texts, const QColor& text,
              const QColor& background);

// After a selection in `list`: closes `toClose` when the selected text is the placeholder and
// returns 0; otherwise enables the push button `button` of `window` and returns the selected
// item number.
int chooseLine(wcl::Window& window, const QString& list, const QString& button,
               wcl::Window& toClose);

} // namespace corvanth::webmode
