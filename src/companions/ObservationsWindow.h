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

#include "SoWhat.h"
#include "wcl/WindowKinds.h"

namespace corvanth::wcl {
class RICHEDIT;
}

namespace corvanth::companions {

struct ObservationsFamily {
    const char* templateName;
    const char* titleLine; // null: the window has none
    const char* field;
    SoWhatContent (*content)();
    std::string_view status;
    bool toTop;
};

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

#define CORVANTH_OBSERVATIONS_WINDOW(Class)                                                        \
    class Class : public ObservationsWindow {                                                      \
        WCL_METHODS(Class)                                                                         \
    public:                                                                                        \
        explicit Class(wcl::Window* owner);                                                        \
    };

CORVANTH_OBSERVATIONS_WINDOW(SOWHATFOCUSED)
CORVANTH_OBSERVATIONS_WINDOW(SOWHATFUZZY)
CORVANTH_OBSERVATIONS_WINDOW(METAPHORSFOCUSEDSOWHAT)
CORVANTH_OBSERVATIONS_WINDOW(METAPHORSFUZZYSOWHAT)

#undef CORVANTH_OBSERVATIONS_WINDOW

} // namespace corvanth::companions
