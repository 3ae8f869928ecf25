// View companions, window side: the metaphor window that METAPHORSFOCUSED (Focused) and
// METAPHORSFUZZY (Fuzzy) are ("Selected metaphor / mode"). It shows the citation and source of
// the metaphor or mode that its family's page opened (MetaphorText), copies them to the
// clipboard, and leads on to its So What window, the metaphor transfer window and the web
// context of the metaphor; each of its buttons closes it. The twins differ only in what
// MetaphorFamily names, and in the order in which Transfer Out closes the window and opens the
// transfer window.
#pragma once

#include "app/ProgramState.h"
#include "wcl/WindowKinds.h"

namespace corvanth::wcl {
class RICHEDIT;
}

namespace corvanth::companions {

struct MetaphorFamily {
    app::Family family;
    const char* templateName;
    const char* citationField;
    const char* sourceField;
    // The metaphor So What and metaphor transfer windows of the family.
    wcl::Window* (*makeSoWhat)(wcl::Window* owner);
    wcl::Window* (*makeTransfer)(wcl::Window* owner);
    // Focused: close, then build and show; Fuzzy: build, close, then focus and show.
    bool closeBeforeTransfer;
};

// The web-context window of a metaphor or mode, opened by "&www" when it is registered.
inline constexpr const char* kMetaphorContextWindow = "CONTEXTURL_MM";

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

class METAPHORSFOCUSED : public MetaphorWindow {
    WCL_METHODS(METAPHORSFOCUSED)
public:
    explicit METAPHORSFOCUSED(wcl::Window* owner);
};

class METAPHORSFUZZY : public MetaphorWindow {
    WCL_METHODS(METAPHORSFUZZY)
public:
    explicit METAPHORSFUZZY(wcl::Window* owner);
};

} // namespace corvanth::companions
