// View companions, window side: the pieces the Relata and What Else windows share.
#include "LeadOnSupport.h"

#include "app/WindowSupport.h"
#include "wcl/ListControls.h"

#include <QStringList>

namespace corvanth::companions {

void fillTermList(wcl::LISTBOX& box, const std::vector<std::string>& terms, int textColour) {
    QStringList texts;
    for (const std::string& term : terms)
        texts.append(app::shown(term));
    box.FILLUSING(texts);
    box.TEXTCOLOR(wcl::PREDEFINEDCOLOR(textColour));
    box.BACKGROUND(wcl::PREDEFINEDCOLOR(7));
}

QString currentMemberTitle(app::Family family) {
    const auto& s = app::state();
    const std::int16_t slot = s.currentViewSlot[app::index(family)];
    if (slot < 1 || slot > app::kViewSlots)
        return {};
    const app::ViewSlot& view = s.viewSlots[app::index(family)][slot - 1];
    const int member = view.currentMember;
    if (member < 1 || member > static_cast<int>(view.titles.size()))
        return {};
    return app::shown(view.titles[member - 1]);
}

} // namespace corvanth::companions
