// Window class library: the base of every window kind. A window is built from its dialog
// template (INIT: PREINIT, the template's controls by id with their labels, POSTINIT), delivers
// events to its methods by name through its class's method table, closes through one path
// (QUERYCLOSE, owned windows, AXIT, the repaint hand-over to the windows it covered) and deletes
// itself once closed.
//
// A system window is a small subclass:
//
//   class ZAPHISTORY : public wcl::DIALOGWINDOW {
//       WCL_METHODS(ZAPHISTORY)
//   public:
//       explicit ZAPHISTORY(wcl::Window* owner) : DIALOGWINDOW(owner, true) { INIT("ZapHistory"); }
//       void CANCELBUTTON() { ENDDIALOG(0); }
//       void CONTINUEBUTTON();
//       void LISTBOXSELECT(const wcl::Event& e);
//   };
//   // .cpp
//   WCL_METHOD_TABLE(ZAPHISTORY, DIALOGWINDOW, WCL_METHOD(CANCELBUTTON),
//   WCL_METHOD(CONTINUEBUTTON),
//                    WCL_METHOD(LISTBOXSELECT))
//
// INIT called in the constructor runs the class's own PREINIT/POSTINIT, so the class that calls
// it must be the most derived one. Twins (two classes of one implementation, differing in their
// family and template) are one WCL_TWIN line each. Windows are created with new and delete
// themselves after they have closed; hold a QPointer to one that may close.
#pragma once

#include "Control.h"
#include "DialogTemplate.h"
#include "HyperLabel.h"
#include "MethodTable.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <typeinfo>

class QEventLoop;
class QShortcut;
class QStatusBar;
class QTimer;
class QVBoxLayout;

namespace corvanth::wcl {

class MENU;
class TOOLBAR;

#define WCL_METHODS(Class)                                                                         \
public:                                                                                            \
    static const ::corvanth::wcl::MethodTable& classMethods();                                     \
    const ::corvanth::wcl::MethodTable& methodTable() const override {                             \
        return classMethods();                                                                     \
    }                                                                                              \
                                                                                                   \
private:

// The method table of Class, its parent the table of Base. Entries are WCL_METHOD(NAME): the
// member NAME of Class, called by the name "NAME". (A table written out by hand, as in a class
// template, declares `using WclSelf = Class;` before its entries.)
#define WCL_METHOD_TABLE(Class, Base, ...)                                                         \
    const ::corvanth::wcl::MethodTable& Class::classMethods() {                                    \
        using WclSelf [[maybe_unused]] = Class;                                                    \
        static const ::corvanth::wcl::MethodTable table(#Class, &Base::classMethods(),             \
                                                        {__VA_ARGS__});                            \
        return table;                                                                              \
    }

#define WCL_METHOD(NAME)                                                                           \
    ::corvanth::wcl::MethodTable::Entry {                                                          \
        ::corvanth::wcl::MethodTable::Entry::FromMember{}, #NAME, &WclSelf::NAME                   \
    }

// A twin: the class Class with every method of Shared, built by Shared(owner, family) on the
// template `templateName` (a name under :/dialogs/ or a path). Its table, empty, gives it its
// own class name.
//   WCL_TWIN(SKIPTOFOC, SkipToWindow, app::Family::Focused, "SkipToFoc")
// NOLINTBEGIN(bugprone-macro-parentheses): Shared is a base class name, never an expression
#define WCL_TWIN(Class, Shared, family, templateName)                                              \
    class Class final : public Shared {                                                            \
    public:                                                                                        \
        explicit Class(::corvanth::wcl::Window* owner = nullptr) : Shared(owner, family) {         \
            INIT(QString(templateName));                                                           \
        }                                                                                          \
        static const ::corvanth::wcl::MethodTable& classMethods() {                                \
            static const ::corvanth::wcl::MethodTable table(#Class, &Shared::classMethods(), {});  \
            return table;                                                                          \
        }                                                                                          \
        const ::corvanth::wcl::MethodTable& methodTable() const override {                         \
            return classMethods();                                                                 \
        }                                                                                          \
    };
// NOLINTEND(bugprone-macro-parentheses)

// The library's coordinates count y upward from the bottom edge of the canvas (a window's
// client area, the shell's MDI area, a tool bar). The rectangle in Qt's top-down pixels of a
// place given by its bottom-left origin and size there.
QRect bottomUpRect(const QWidget* canvas, const QPoint& origin, const QSize& size);

class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(Window* owner);
    ~Window() override;

    static const MethodTable& classMethods();
    virtual const MethodTable& methodTable() const { return classMethods(); }
    QString className() const { return methodTable().className(); }

    Window* OWNER() const { return owner_; }
    QList<Window*> ownedWindows() const;

    // ---- Building
    // Loads the template (a name under :/dialogs/ or a file path) and builds the window; a
    // template that cannot be loaded, or that wires a method the class lacks, is reported.
    void INIT(const QString& templateNameOrPath);
    void INIT(const DialogTemplate& dialog);
    virtual void PREINIT() {}
    virtual void POSTINIT() {}
    virtual void AXIT() {}
    const DialogTemplate& dialogTemplate() const { return template_; }
    QFont dialogFont() const;
    QRect toPixels(const QRect& dialogUnits) const;
    // The form surface the controls are placed on.
    QWidget* surface() const { return surface_; }

    // ---- Controls
    // The control of that label or id, null when there is none (for controls that may be
    // absent).
    Control* findControl(const QString& label) const;
    Control* findControl(int id) const;
    // The control of that label (or id) and kind, never null: a label the template lacks, or a
    // control of another kind, is reported with the window's class, template and label, and the
    // dispatched call that asked ends there (CallAbandoned).
    template <class C> C* control(const QString& label) const {
        Control* found = findControl(label);
        if (auto* c = dynamic_cast<C*>(found))
            return c;
        missingControl(label, found != nullptr, typeid(C));
    }
    template <class C> C* control(int id) const {
        Control* found = findControl(id);
        if (auto* c = dynamic_cast<C*>(found))
            return c;
        missingControl(QStringLiteral("id %1").arg(id), found != nullptr, typeid(C));
    }
    const QList<Control*>& controls() const { return controls_; }
    // Adds a control made in code; the window owns it with its widget.
    void addControl(Control* control);
    // Destroys a control of this window (AXIT of a window with the picture frame).
    void DESTROYCONTROL(const QString& label);

    // ---- Calling methods by name
    bool hasMethod(const QString& name) const;
    // Calls the method of that name with the event; an empty result when there is none.
    QVariant SEND(const QString& name, const Event& event = {});
    QVariant SEND(const QString& name, const QVariantList& args);
    // Delivers an event to the method event.name (used by controls and the library).
    QVariant deliver(const Event& event) { return SEND(event.name, event); }

    // ---- Showing and closing
    virtual int SHOW();
    void ENDWINDOW();
    void DESTROY();
    // Ends the window with a result (the value a modal SHOW returns).
    void ENDDIALOG(int result = 0) {
        result_ = result;
        ENDWINDOW();
    }
    bool isClosed() const { return closed_; }
    void TOTOP();
    // Without the system menu the title bar has no close, minimise or maximise box; with it a
    // dialog has a close box, any other window all three.
    void ENABLESYSTEMMENU(bool on);
    void setTOPMOST(bool on);
    QString CAPTION() const;
    void setCAPTION(const QString& caption);
    HYPERLABEL& HYPERLABELOBJ() { return label_; }
    void setHYPERLABEL(const HYPERLABEL& label);
    // Small and large icon by resource name (VELKICON, DARKBLUE: :/images/<name>.png).
    void ICON(const QString& name);
    void LARGEICON(const QString& name);
    // The help file (a name under :/help/ without extension) that F1 opens.
    void HELPDISPLAY(const QString& helpFile);
    void showHelp();
    // Repaints the window; EXPOSE follows once the paint is done.
    void REPAINT();
    // The widget that stands for this window on screen: the MDI frame, or the window itself.
    QWidget* frame() const;

    // ---- Timers: TIMER is delivered after `seconds`, once or every time.
    void REGISTERTIMER(int seconds, bool oneShot);

    // ---- Menu, tool bar, keys and own status bar
    MENU* menu() const { return menu_.get(); }
    // Assigning installs the menu's bar, tool bar and keys in place of the previous menu's.
    void setMENU(std::unique_ptr<MENU> menu);
    QStatusBar* ownStatusBar() const { return statusBar_; }
    void setSTATUSBARON(bool on);

signals:
    void windowClosed(int result);

protected:
    // Kind-specific placement of the frame before it is shown.
    virtual void showFrame();
    // Whether the windows this one owns stay open when it closes (handed to its own owner).
    // A window once handed on so stays open whoever holds it, until the window without an
    // owner (the shell) closes.
    virtual bool ownedOutliveMe() const { return false; }
    // Installs a menu's parts; the shell overrides it for its main-window bar and tool bar.
    virtual void installMenu(MENU* menu);
    int runModal();

    QSize sizeHint() const override;
    void closeEvent(QCloseEvent* event) override;
    // Enter that the focused control leaves alone clicks the default push button.
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ExposeScheduler;
    void runGuardedHook(const char* method, void (Window::*hook)());
    bool clickDefaultButton();
    void escapeDialog();
    void finishClose();
    void handOverExpose();
    void handKeyboardBack();
    void switchPane();
    void reportBuildProblem(const QString& problem) const;
    void applyFrameHints();
    [[noreturn]] void missingControl(const QString& label, bool otherKind,
                                     const std::type_info& kind) const;

    QPointer<Window> owner_;
    QMetaObject::Connection focusWatch_;
    QList<QPointer<Window>> owned_;
    DialogTemplate template_;
    QFont font_;
    QSize formSize_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* topArea_ = nullptr;
    QWidget* surface_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QShortcut* paneKey_ = nullptr;
    QList<Control*> controls_;
    HYPERLABEL label_;
    QString caption_;
    QString helpFile_;
    std::unique_ptr<MENU> menu_;
    QList<QTimer*> timers_;
    QEventLoop* modalLoop_ = nullptr;
    int result_ = 0;
    bool closed_ = false;
    bool deletedWithOwner_ = false; // a tab page closed with the window holding it
    // Handed on by a dialog that closed after opening it: it stays open when the windows it
    // is handed to close in turn, passing on up to the window without an owner.
    bool handedOn_ = false;
    bool systemMenu_ = true;
    // A window has a title bar, with an empty caption too, unless its template has no caption
    // bar ("titlebar none"); without one it has no frame and shows neither caption nor system
    // menu.
    bool titleBar_ = true;
    bool exposeArmed_ = true;
    bool inExpose_ = false;
    bool placed_ = false; // placed beside the other windows of its class at its first show

    void placeBesideOthersOfItsClass();
};

} // namespace corvanth::wcl
