// View companions, window side: the metaphor window that METAPHORSFOCUSED (Focused) and
// METAPHORSFUZZY (Fuzzy) are ("Selected metaphor / mode"). It shows the citation and source of
// the metaphor or mode that its family's page opened (MetaphorText), copies them to the
// clipboard, and leads on to its So What window, the metaphor transfer window and the web
// context of the metaphor; each of its buttons closes it. The twins differ only in what
// MetaphorFamily names, and in the order in which Transfer Out closes the window and opens the
// transfer window.
#pragma once

#include "MetaphorTransferWindow.h"
#include "ObservationsWindow.h"
#include "app/ProgramState.h"
#include "wcl/WindowKinds.h"

namespace corvanth::wcl {
class RICHEDIT;
}

namespace corvanth::companions {

struct MetaphorFamily {
    app::Family family;
    const char* citationField;
    const char* sourceField;
    // The metaphor So What and metaphor transfer windows of the family, built, not yet shown.
    wcl::Window* (*makeSoWhat)(wcl::Window* owner);
    wcl::Window* (*makeTransfer)(wcl::Window* owner);
    // Focused: close, then build and show; Fuzzy: build, close, then focus and show.
    bool closeBeforeTransfer;
};

inline const MetaphorFamily kMetaphorFocused{
    app::Family::Focused,
    "RTF_FOCUSEDMETAPHOR",
    "RTF_FOCUSEDMETAPHORSOURCE",
    [](wcl::Window* owner) -> wcl::Window* { return new METAPHORSFOCUSEDSOWHAT(owner); },
    [](wcl::Window* owner) -> wcl::Window* { return new METAPHORSFOCUSEDTRANSFER(owner); },
    true};
inline const MetaphorFamily kMetaphorFuzzy{
    app::Family::Fuzzy,
    "RTF_FUZZYMETAPHOR",
    "RTF_FUZZYMETAPHORSOURCE",
    [](wcl::Window* owner) -> wcl::Window* { return new METAPHORSFUZZYSOWHAT(owner); },
    [](wcl::Window* owner) -> wcl::Window* { return new METAPHORSFUZZYTRANSFER(owner); },
    false};

class MetaphorWindow : public wcl::DATADIALOG {
    WCL_METHODS(MetaphorWindow)
public:
    wcl::RICHEDIT* citationField() const;
    wcl::RICHEDIT* sourceField() const;

    void POSTINIT() override;
    void CLOSEBUTTON() { ENDWINDOW(); }
    void CLIPBOARDBUTTON();
    void TRANSFERBUTTON();
    void SOWHATBUTTON();
    void EXPOSE();
    void WWWBUTTON();

protected:
    MetaphorWindow(wcl::Window* owner, const MetaphorFamily& family);

private:
    const MetaphorFamily& family_;
};

WCL_TWIN(METAPHORSFOCUSED, MetaphorWindow, kMetaphorFocused, "MetaphorsFocused")
WCL_TWIN(METAPHORSFUZZY, MetaphorWindow, kMetaphorFuzzy, "MetaphorsFuzzy")

} // namespace corvanth::companions
