// View companions: what a So What window shows.
#include "SoWhat.h"

namespace corvanth::companions {

SoWhatContent currentSoWhat(app::Family family) {
    const app::CurrentMember member = app::currentViewMember(family);
    SoWhatContent content;
    if (const std::string* title = member.title())
        content.title = *title;
    if (const std::string* soWhat = member.soWhat())
        content.soWhat = *soWhat;
    return content;
}

} // namespace corvanth::companions
