// Window class library: SHELLWINDOW, the MDI frame (a QMainWindow with a QMdiArea inside the
// window). It holds the menu bar, the tool bar, the status bar (clock, hint area, status text,
// message time-out), the mouse pointer, the arrangement of its child windows, and the routing
// of commands: the front child's method, else the shell's own, else a registered window class
// of that name created with the shell as owner and shown by its kind, else nothing.
#pragma once

#include "Window.h"

class QLabel;
class QMainWindow;
class QMdiArea;
class QTimer;

namespace corvanth::wcl {

class STATUSBAR {
public:
    explicit STATUSBAR(QStatusBar* bar);
    // The status text that windows set; it is cleared after the message time-out, if one is set.
    void SETTEXT(const QString& text);
    QString TEXT() const;
    // The hint area: descriptions of highlighted menu items and focused or hovered controls.
    void SETHINT(const QString& text);
    QString HINT() const { return hint_; }
    // A control's description in the hint area; it goes when the control's window closes.
    void showControlHint(QWidget* control, const QString& text);
    // Clears the hint when a control of the closing window gave it.
    void windowClosing(QWidget* window);
    // Milliseconds after which the status text is cleared; 0 keeps it.
    void MESSAGETIMEOUT(int milliseconds) { timeout_ = milliseconds; }
    void CLOCK(bool on);
    QString CLOCKTEXT() const;
    QStatusBar* widget() const { return bar_; }

private:
    QStatusBar* bar_;
    QLabel* text_;
    QLabel* clock_;
    QTimer* clockTimer_;
    QTimer* clearTimer_;
    QString hint_;
    QPointer<QWidget> hintControl_;
    int timeout_ = 0;
};

enum PointerKind { POINTER_DEFAULT = 0, POINTER_BUSY = 5 };

class SHELLWINDOW : public Window {
    Q_OBJECT
    WCL_METHODS(SHELLWINDOW)
public:
    explicit SHELLWINDOW(Window* owner = nullptr);
    ~SHELLWINDOW() override;
    // The shell of the running program (the last one created and still open).
    static SHELLWINDOW* current();

    QMainWindow* mainWindow() const { return main_; }
    QMdiArea* mdiArea() const { return mdi_; }
    STATUSBAR* STATUSBAROBJ() { return status_.get(); }
    void setSTATUSBARON(bool on);

    // 5: busy; POINTER_DEFAULT restores the default pointer.
    void POINTER(int kind);
    int POINTERKIND() const { return pointer_; }
    // 1: cascade the child windows.
    void ARRANGE(int how);
    // The front child window, or null.
    Window* FRONTCHILD() const;
    // The child windows from the top of the z-order.
    QList<Window*> CHILDREN() const;
    // Puts a form window into the MDI area and shows it.
    void addChildWindow(Window* child);
    // Delivers a command by its event name; false when nothing took it.
    bool ROUTE(const QString& eventName);

    // Keeps the shell's place (position, size, maximised or not) from one run of the program
    // to the next, in the user's configuration folder under the program's name (never in the
    // working folder): shown the first time, the shell comes up where and as large as it was
    // when it last closed, cut and moved to lie wholly on the screen. Without a kept place it
    // opens centred at a size that suits the screen, as every shell does.
    void REMEMBERPLACE(const QString& programName);
    // The configuration file that holds the kept place of that program.
    static QString placeFile(const QString& programName);

protected:
    void installMenu(MENU* menu) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showFrame() override;

private:
    QMainWindow* main_;
    QMdiArea* mdi_;
    std::unique_ptr<STATUSBAR> status_;
    int pointer_ = POINTER_DEFAULT;
    QMetaObject::Connection focusHints_;
    QString placeKeeper_;
    bool placed_ = false;

    void placeOnFirstShow();
    void keepPlace() const;
};

// Where a frame with these margins around its client area lies wholly in `free`: the client
// area's size cut to what fits, its position moved just enough.
QRect placeWhollyIn(const QRect& client, const QMargins& frame, const QRect& free);
// The client area of a shell opened for the first time: centred in `free`, four fifths of it
// each way (at least 800 by 600 where that fits).
QRect firstPlaceIn(const QMargins& frame, const QRect& free);

} // namespace corvanth::wcl
