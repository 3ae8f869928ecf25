// Web mode, window side: BROWSER, the browser window: an MDI child of the shell that hosts the
// web-browser control (label HTML) over its form surface, with its own BROWSERMENU (browser
// tool bar and keys), an address box (HISTORYBOX) and the download animation on a row under the
// tool bar's buttons, and a status bar of its own fed by the control's status text. The shell's
// CALLBROWSER opens one on UrlToOpen, which becomes its home address. The page commands stay
// disabled until a download completes.
#pragma once

#include "AddressBox.h"

#include "wcl/OtherControls.h"
#include "wcl/WindowKinds.h"

#include <QPointer>
#include <QString>

namespace corvanth::browsercontrol {
class WebBrowser;
struct PageDialog;
struct PageDialogAnswer;
} // namespace corvanth::browsercontrol

namespace corvanth::webmode {

inline constexpr const char* kCaptionPrefix = "Context - ";
inline constexpr int kBrowserWidth = 625;
// A page shows two alerts or confirms; before each further one the window asks this (Yes/No).
inline constexpr int kDialogsBeforeAsking = 2;
inline constexpr const char* kMoreDialogsQuestion =
    "This page keeps opening dialogs. Show its next dialog?\n\nNo stops its dialogs until you "
    "open a page yourself; their messages then show in the status bar.";
// The status bar's note of a dialog that was not shown, followed by its message.
inline constexpr const char* kDialogNotShownText = "A dialog of this page was not shown: ";
// The status bar's note of a prompt, which is never shown, followed by its message.
inline constexpr const char* kPromptNotShownText =
    "Corvanth takes no typed answers for a page; not shown: ";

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
    // A new LOCATIONURL needs nothing here: every load raises TITLECHANGE, whose handler puts
    // the page's address into the address box and the history.
    void HTMLPROPERTYCHANGE() {}
    void HTMLTITLECHANGE(const wcl::Event& event);
    // Nothing to decide before a load: the control has already refused what it does not open
    // and lets every other load through, and the page enters the history on its title change.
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

    browsercontrol::WebBrowser* html() const;
    HISTORYBOX* addressBox() const { return addressBox_; }
    wcl::ANIMATIONCONTROL* animation() const { return animation_; }
    const QString& homeAddress() const { return home_; }
    QString statusText() const;

private:
    // Answers a dialog of the page: an alert or a confirm shown as a message box, or noted in
    // the status bar once the user has stopped the page's dialogs; a prompt noted there.
    browsercontrol::PageDialogAnswer pageDialog(const browsercontrol::PageDialog& dialog);
    // Each page the user opens may show its dialogs again.
    void allowPageDialogs();
    void noteDialog(const char* note, const QString& message);

    QPointer<HISTORYBOX> addressBox_;
    QPointer<wcl::ANIMATIONCONTROL> animation_;
    QString home_;
    int pageDialogs_ = 0;
    bool pageDialogsStopped_ = false;
};

// The number of browser windows among the shell's child windows.
int countBrowserWindows();

} // namespace corvanth::webmode
