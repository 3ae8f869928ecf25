// Web mode, window side: list filling and selection.
#include "ListSupport.h"

#include "WebText.h"

#include "app/WindowSupport.h"
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"
#include "wcl/Window.h"

#include <string_view>

namespace corvanth::webmode {

void fillList(wcl::LISTBOX& list, const std::vector<std::string>& texts, const QColor& text,
              const QColor& background) {
    // The list keeps the stored texts and makes each entry's text when it is shown.
    list.setUpdatesEnabled(false);
    list.FILLUSING(texts, [](std::string_view t) { return app::shown(t); });
    list.setUpdatesEnabled(true);
    list.TEXTCOLOR(text);
    list.BACKGROUND(background);
}

int chooseLine(wcl::Window& window, const QString& list, const QString& button,
               wcl::Window& toClose) {
    auto* box = window.control<wcl::LISTBOX>(list);
    if (box->CURRENTTEXT() == QLatin1String(kPlaceholder.data(), kPlaceholder.size())) {
        toClose.ENDWINDOW();
        return 0;
    }
    window.control<wcl::PUSHBUTTON>(button)->ENABLE();
    return box->CURRENTITEMNO();
}

} // namespace corvanth::webmode
