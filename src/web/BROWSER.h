// Web mode, window side: BROWSER, the browser window: an MDI child of the shell that hosts the
// web-browser control (label HTML) over its form surface, with its own BROWSERMENU (browser
// tool bar and keys), an address box (HISTORYBOX) and the download animation on a row under the
// tool bar's buttons, and a status bar of its own fed by the control's status text. The shell's
// CALLBROWSER opens one on UrlToOpen, which becomes its home address. The page commands stay
// disabled until a download completes.
#pragma once

#include "HISTORYBOX.h"

#include "wcl/OtherControls.h"
#include "wcl/WindowKinds.h"

#include <QPointer>
#include <QString>

namespace corvanth::browser {
class WebBrowser;
}

namespace corvanth::web {

inline constexpr const char* kCaptionPrefix = "Context - ";
inline constexpr int kBrowserWidth = 625;

class BROWSER : public wcl::DATAWINDOW {
    WCL_METHODS(BROWSER)
public:
    explicit BROWSER(wcl::Window* owner);

    void RESIZE();
    bool JUMP(const wcl::Event& event); // arg 0: the address
    bool jump(const QString& address);
    void HTMLSTATUSTEXTCHANGE(const wcl::Event& event);
    void HTMLDOWNLOADBEGIN();
    void HTMLDOWNLOADCOMPLETE();
    void HTMLPROPERTYCHANGE() {}
    void HTMLTITLECHANGE(const wcl::Event& event);
    void HTMLBEFORENAVIGATE() {}
    void FILECLOSE() { ENDWINDOW(); }
    void CANCEL();
    void BACK();
    void FORWARD();
    void LISTBOXSELECT(const wcl::Event& event);
    long COUNTBROWSERWINDOWS(const wcl::Event& event = {});
    void GOHOME();
    void GOSEARCH();
    void RELOAD();
    void CLOSETOP();
    void POSTINIT() override;
    void FILEEXIT();
    void RETURNTOMAIN();
    void URL_ADD();

    // Places the window and starts the first navigation once it is a child of the shell.
    int SHOW() override;

    browser::WebBrowser* html() const;
    HISTORYBOX* addressBox() const { return addressBox_; }
    wcl::ANIMATIONCONTROL* animation() const { return animation_; }
    const QString& homeAddress() const { return home_; }
    QString statusText() const;

private:
    QPointer<HISTORYBOX> addressBox_;
    QPointer<wcl::ANIMATIONCONTROL> animation_;
    QString home_;
};

// The number of browser windows among the shell's child windows.
int countBrowserWindows();

} // namespace corvanth::web
