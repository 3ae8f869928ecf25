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
    const std::string* title = app::currentViewMember(family).title();
    return title ? app::shown(*title) : QString();
}

} // namespace corvanth::companions
