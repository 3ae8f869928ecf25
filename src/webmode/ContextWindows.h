// Web mode, window side: the web-context windows, which list the supplied web links of one
// element or of one metaphor or mode and open the chosen link in a browser window.
// CONTEXTSMT (Focused) and CONTEXTSMTFUZ (Fuzzy) show the links of the current member of a
// view, read once through the family's CurrentViewSlot; a fetch records the visit, switches the
// shell to web mode, opens the browser window and then closes. CONTEXTURL_MM shows the links
// of SelectedMetaphor; its fetch closes first, records nothing and then opens the page.
#pragma once

#include "app/ProgramState.h"
#include "wcl/WindowKinds.h"

#include <string>
#include <vector>

namespace corvanth::webmode {

inline constexpr const char* kNoElementLinks = "No available web enhancements for this Trellide";
inline constexpr const char* kNoMetaphorLinks =
    "No available web enhancements for this Metaphor/Mode";

// What every web-context window shares: the list of links, the picture frame, the selection
// that enables "&Fetch", and the double click that fetches.
class ContextWindow : public wcl::DATADIALOG {
    WCL_METHODS(ContextWindow)
public:
    void AXIT() override;
    void CANCELBUTTON() { ENDWINDOW(); }
    void FETCHBUTTON();
    void LISTBOXCLICK(const wcl::Event& event);
    void LISTBOXSELECT(const wcl::Event& event);
    void POSTINIT() override;

    const std::vector<std::string>& labels() const { return labels_; }
    const std::vector<std::string>& addresses() const { return addresses_; }

protected:
    explicit ContextWindow(wcl::Window* owner);
    // Fetches the link at the list's selected position `itemNo` (0: none).
    virtual void fetch(int itemNo) = 0;
    void setLinks(std::int16_t owner, const char* emptyText);

    std::vector<std::string> labels_;
    std::vector<std::string> addresses_;
};

// The element windows, one implementation for both families.
class ElementContextWindow : public ContextWindow {
    WCL_METHODS(ElementContextWindow)
public:
    void PREINIT() override;

protected:
    ElementContextWindow(wcl::Window* owner, app::Family family); // the twin runs INIT
    void fetch(int itemNo) override;

private:
    app::Family family_;
    bool linksFound_ = false;
};

WCL_TWIN(CONTEXTSMT, ElementContextWindow, app::Family::Focused, "ContextSMT")
WCL_TWIN(CONTEXTSMTFUZ, ElementContextWindow, app::Family::Fuzzy, "ContextSMTFuz")

class CONTEXTURL_MM : public ContextWindow {
    WCL_METHODS(CONTEXTURL_MM)
public:
    explicit CONTEXTURL_MM(wcl::Window* owner);
    void PREINIT() override;

protected:
    void fetch(int itemNo) override;
};

} // namespace corvanth::webmode
