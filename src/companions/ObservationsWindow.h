// View companions, window side: the windows that show So What observations, one text in a
// read-only field with the keyboard focus back in it on every repaint:
//
//   SOWHATFOCUSED, SOWHATFUZZY ("So What !"): a member's title line and its observations, the
//       member that was current on the family's page when its So What button opened the window;
//   METAPHORSFOCUSEDSOWHAT, METAPHORSFUZZYSOWHAT ("Contextual observations"): the observations
//       of the metaphor or mode that the family's page opened last, brought to the top.
//
// Each window reads its text once, when it opens, and keeps it for its whole life. The four
// classes differ only in what ObservationsFamily names.
#pragma once

#include "Metaphors.h"
#include "SoWhat.h"
#include "wcl/WindowKinds.h"

namespace corvanth::wcl {
class RICHEDIT;
}

namespace corvanth::companions {

struct ObservationsFamily {
    const char* titleLine; // null: the window has none
    const char* field;
    SoWhatContent (*content)();
    std::string_view status;
    bool toTop;
};

inline const ObservationsFamily kSoWhatFocused{"SLESOWHATFOCUSED", "RTFSOWHATFOCUSED",
                                               [] { return currentSoWhat(app::Family::Focused); },
                                               kSoWhatStatus, false};
inline const ObservationsFamily kSoWhatFuzzy{"SLESOWHATFUZZY", "RTFSOWHATFUZZY",
                                             [] { return currentSoWhat(app::Family::Fuzzy); },
                                             kSoWhatStatus, false};
inline const ObservationsFamily kMetaphorSoWhatFocused{
    nullptr, "RTFMETAPHORPRINCIPLESFOCUSED", [] { return metaphorSoWhat(app::Family::Focused); },
    kMetaphorSoWhatStatus, true};
inline const ObservationsFamily kMetaphorSoWhatFuzzy{
    nullptr, "RTFMETAPHORPRINCIPLESFUZZY", [] { return metaphorSoWhat(app::Family::Fuzzy); },
    kMetaphorSoWhatStatus, true};

class ObservationsWindow : public wcl::DATADIALOG {
    WCL_METHODS(ObservationsWindow)
public:
    wcl::RICHEDIT* field() const;

    void POSTINIT() override;
    void CANCELBUTTON() { ENDWINDOW(); }
    void EXPOSE();

protected:
    ObservationsWindow(wcl::Window* owner, const ObservationsFamily& family);

private:
    const ObservationsFamily& family_;
};

WCL_TWIN(SOWHATFOCUSED, ObservationsWindow, kSoWhatFocused, "SoWhatFocused")
WCL_TWIN(SOWHATFUZZY, ObservationsWindow, kSoWhatFuzzy, "SoWhatFuzzy")
WCL_TWIN(METAPHORSFOCUSEDSOWHAT, ObservationsWindow, kMetaphorSoWhatFocused,
         "MetaphorsFocusedSoWhat")
WCL_TWIN(METAPHORSFUZZYSOWHAT, ObservationsWindow, kMetaphorSoWhatFuzzy, "MetaphorsFuzzySoWhat")

} // namespace corvanth::companions
