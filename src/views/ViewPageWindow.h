// Probe views, window side: the view page window that both twin pages are (the Focused page
// ALTTABCONTROL1_PAGE1 and the Fuzzy page ALTTABCONTROL1_PAGE2). It holds the page model
// (ViewPage) of its family and keeps the controls in step with it: the member shown as rich
// text, the position and title fields, the metaphor box and the enabled states of the buttons.
// The twins differ only in what PageFamily names.
#pragma once

#include "ViewPage.h"

#include "wcl/WindowClasses.h"
#include "wcl/WindowKinds.h"

#include <QString>

namespace corvanth::wcl {
class COMBOBOX;
class RICHEDIT;
} // namespace corvanth::wcl

namespace corvanth::views {

// What one twin has of its own: its family, its controls' labels, the windows its buttons open.
struct PageFamily {
    Family family;
    const char* citationField;
    const char* sourceField;
    const char* metaphorBox;
    wcl::WindowClassName soWhatWindow;
    wcl::WindowClassName transferWindow;
    wcl::WindowClassName whatElseWindow;
    wcl::WindowClassName relataWindow;
    wcl::WindowClassName metaphorWindow;
    wcl::WindowClassName skipToWindow;
    wcl::WindowClassName contextWindow;
};

extern const PageFamily kFocusedPage;
extern const PageFamily kFuzzyPage;

class ViewPageWindow : public wcl::DATAWINDOW {
    WCL_METHODS(ViewPageWindow)
public:
    const ViewPage& page() const { return page_; }
    wcl::COMBOBOX* metaphorBox() const;
    wcl::RICHEDIT* citationField() const;
    wcl::RICHEDIT* sourceField() const;

    void PREINIT() override;
    void POSTINIT() override;
    void BUTTON_FIRST();
    void BUTTON_PREVIOUS();
    void BUTTON_NEXT();
    void BUTTON_LAST();
    void VIEWSET();
    void PREDICTRELATA();
    void EXPOSE();
    void FOCUSCHANGE(const wcl::Event& event);
    void WHICHMETAPHORS2();
    void LISTBOXSELECT(const wcl::Event& event);
    void CLIPBOARDBUTTON();
    void SOWHATBUTTON();
    void TRANSFERBUTTON();
    void WHATELSEBUTTON();
    void RELATABUTTON();
    void METAPHORBUTTON();
    void SKIPTOBUTTON();
    void BROWSERBUTTON();

protected:
    ViewPageWindow(wcl::Window* owner, const PageFamily& family);

private:
    void showMember();
    void afterMove();
    void applyButtons();
    void open(wcl::WindowClassName className);

    const PageFamily& family_;
    ViewPage page_;
};

WCL_TWIN(ALTTABCONTROL1_PAGE1, ViewPageWindow, kFocusedPage, "AltTabControl1_Page1")
WCL_TWIN(ALTTABCONTROL1_PAGE2, ViewPageWindow, kFuzzyPage, "AltTabControl1_Page2")

} // namespace corvanth::views
