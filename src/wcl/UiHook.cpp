// Window class library: the person-facing dialogs behind the test hook.
#include "UiHook.h"

#include "SaveAsDialog.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

namespace corvanth::wcl {

namespace {

UiHook& installed() {
    static UiHook hook;
    return hook;
}

QMessageBox::Icon iconOf(int type) {
    switch (type & 0xF0) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QString buttonText(int button) {
    switch (button) {
    case BoxOk:
        return QStringLiteral("OK");
    case BoxCancel:
        return QStringLiteral("Cancel");
    case BoxAbort:
        return QStringLiteral("&Abort");
    case BoxRetry:
        return QStringLiteral("&Retry");
    case BoxIgnore:
        return QStringLiteral("&Ignore");
    case BoxYes:
        return QStringLiteral("&Yes");
    case BoxNo:
        return QStringLiteral("&No");
    default:
        return QString::number(button);
    }
}

// A box is at least as wide as its title on the title bar: the title (which title bars often
// set in bold) and the icon and boxes beside it.
void makeRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont font = box.font();
    font.setBold(true);
    const int boxes = 4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + boxes;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

UiHook setUiHook(UiHook hook) {
    UiHook previous = std::move(installed());
    installed() = std::move(hook);
    return previous;
}

const UiHook& uiHook() {
    return installed();
}

int askMessageBox(const MessageBoxRequest& request) {
    if (installed().messageBox)
        return installed().messageBox(request);
    QMessageBox box(iconOf(request.type), request.title, request.text, QMessageBox::NoButton,
                    request.owner);
    // A title and a close box, as every dialog has; nothing the platform would add.
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                       Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QVector<QPair<QAbstractButton*, int>> buttons;
    for (int code : request.buttons)
        buttons.append({box.addButton(buttonText(code), QMessageBox::AcceptRole), code});
    makeRoomForTitle(box);
    box.exec();
    for (const auto& [button, code] : buttons) {
        if (box.clickedButton() == button)
            return code;
    }
    // Closed without a button: the last button (No, Cancel or OK) is the safe answer.
    return request.buttons.isEmpty() ? BoxOk : request.buttons.last();
}

QString askSaveAs(const SaveAsRequest& request) {
    if (installed().saveAs)
        return installed().saveAs(request);
    return showSaveAsDialog(request);
}

bool askPrint(QPrinter& printer, QWidget* owner) {
    if (installed().print)
        return installed().print(printer, owner);
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace corvanth::wcl
