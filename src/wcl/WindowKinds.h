// Window class library: the form window and dialog kinds.
//  DATAWINDOW: a form window; an MDI child of the shell when the shell owns it, a tab page
//   when a TABCONTROL takes it (APPENDTAB), else a window of its own. Its inherited CANCEL
//   closes it; COPY copies the focused control's selection (or its text), PRINT prints it.
//  DATADIALOG: a modeless dialog over its owner; SHOW returns at once.
//  DIALOGWINDOW: a dialog with a modal flag; a modal SHOW returns when the dialog has ended,
//   with the value given to ENDDIALOG.
// Dialogs stay on top of their owner. The windows a dialog owns stay open when it closes (they
// pass to its owner); the windows a form window owns close with it, but for those that a closing
// dialog passed to it: they pass on again, and close only with the shell.
#pragma once

#include "Window.h"

namespace corvanth::wcl {

class DATAWINDOW : public Window {
    Q_OBJECT
    WCL_METHODS(DATAWINDOW)
public:
    explicit DATAWINDOW(Window* owner);
    void CANCEL() { ENDWINDOW(); }
    void COPY();
    void PRINT();

protected:
    void showFrame() override;
};

class DATADIALOG : public Window {
    Q_OBJECT
    WCL_METHODS(DATADIALOG)
public:
    explicit DATADIALOG(Window* owner);

protected:
    bool ownedOutliveMe() const override { return true; }
};

class DIALOGWINDOW : public Window {
    Q_OBJECT
    WCL_METHODS(DIALOGWINDOW)
public:
    DIALOGWINDOW(Window* owner, bool modal = true);
    int SHOW() override;

protected:
    bool ownedOutliveMe() const override { return true; }

private:
    bool modal_;
};

} // namespace corvanth::wcl
