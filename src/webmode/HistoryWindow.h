// Web mode, window side: DUALHISTORY, the history window, with the probe history
// (PROBEHISTORY) and the web history (WEBHISTORY) as two tab pages, each read from its table
// when the window is built and listed newest first. A probe line relaunches its probe through
// the probe launch by term name; a web line reopens its page without a history row and without
// a menu change. Choosing the placeholder of an empty table closes the window.
#pragma once

#include "wcl/WindowKinds.h"

#include <string>
#include <vector>

namespace corvanth::webmode {

class DUALHISTORY : public wcl::DATADIALOG {
    WCL_METHODS(DUALHISTORY)
public:
    explicit DUALHISTORY(wcl::Window* owner);
    void PREINIT() override {}
    void POSTINIT() override {}
};

class PROBEHISTORY : public wcl::DATAWINDOW {
    WCL_METHODS(PROBEHISTORY)
public:
    explicit PROBEHISTORY(wcl::Window* owner);
    void LAUNCHPROBEBUTTON();
    void CANCELPROBEBUTTON();
    void PREINIT() override;
    void POSTINIT() override;
    void LISTBOXCLICK(const wcl::Event& event);
    void LISTBOXSELECT(const wcl::Event& event);
    void AXIT() override;

    const std::vector<std::string>& lines() const { return lines_; }

private:
    void launch();
    std::vector<std::string> lines_;
    int chosen_ = 0;
};

class WEBHISTORY : public wcl::DATAWINDOW {
    WCL_METHODS(WEBHISTORY)
public:
    explicit WEBHISTORY(wcl::Window* owner);
    void PREINIT() override;
    void POSTINIT() override;
    void LISTBOXCLICK(const wcl::Event& event);
    void LISTBOXSELECT(const wcl::Event& event);
    void CANCELFETCHBUTTON();
    void FETCHURLBUTTON();

private:
    void fetch();
    std::vector<std::string> lines_;
    std::vector<std::string> addresses_;
    int chosen_ = 0;
};

} // namespace corvanth::webmode
