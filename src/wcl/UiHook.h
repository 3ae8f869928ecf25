// Window class library: the one place where the library asks a person. Message boxes, the
// Save As dialog and modal windows go through here; tests install answers so that nothing
// waits for a person. Without an installed answer the library shows Qt's own dialogs.
#pragma once

#include <QString>
#include <QVector>

#include <functional>

class QPrinter;
class QWidget;

namespace corvanth::wcl {

class Window;

// Button codes as message boxes return them.
enum BoxButton {
    BoxOk = 1,
    BoxCancel = 2,
    BoxAbort = 3,
    BoxRetry = 4,
    BoxIgnore = 5,
    BoxYes = 6,
    BoxNo = 7
};

struct MessageBoxRequest {
    QWidget* owner = nullptr;
    QString title;
    QString text;
    int type = 0; // 0 OK, 16 stop icon + OK, 36 question icon + Yes/No; error boxes: see below
    QVector<int> buttons; // the buttons offered, in order
};

struct SaveAsRequest {
    QWidget* owner = nullptr;
    QString caption;
    QString initialName;
    QString folder; // where the dialog starts
};

// Every member is initialised, so that a hook given with designated initializers names only
// what it answers.
struct UiHook {
    // Returns the button pressed (one of request.buttons).
    std::function<int(const MessageBoxRequest&)> messageBox{};
    // Returns the chosen path, or an empty text for Cancel.
    std::function<QString(const SaveAsRequest&)> saveAs{};
    // Called once a modal window is shown, instead of waiting for a person; it may act on the
    // window and should end it (a window it leaves open is ended with result 0).
    std::function<void(Window&)> modal{};
    // Stands for the print dialog: sets up the printer (a PDF file, for instance) and returns
    // true to print, false for Cancel.
    std::function<bool(QPrinter&, QWidget* owner)> print{};
};

// Installs the hook (an empty UiHook restores the real dialogs); returns the previous one.
UiHook setUiHook(UiHook hook);
const UiHook& uiHook();

// Asks through the hook, or with Qt's dialogs.
int askMessageBox(const MessageBoxRequest& request);
QString askSaveAs(const SaveAsRequest& request);
bool askPrint(QPrinter& printer, QWidget* owner);

} // namespace corvanth::wcl
