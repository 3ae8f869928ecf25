// Window class library: message boxes, Save As, clipboard and the other small services.
#include "Services.h"

#include "SaveAsDialog.h"
#include "UiHook.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QRegularExpression>

#include <chrono>
#include <thread>

namespace corvanth::wcl {

TEXTBOX::TEXTBOX(QWidget* owner, const QString& title, const QString& text, int type)
    : owner_(owner), title_(title), text_(text), type_(type) {}

int TEXTBOX::SHOW() {
    MessageBoxRequest request;
    request.owner = owner_;
    request.title = title_;
    request.text = text_;
    request.type = type_;
    // The low four bits choose the buttons and the whole value still travels in request.type: 36
    // is 0x24, so 4 gives Yes and No; 48 is 0x30, so 0 falls to the default, OK alone.
    switch (type_ & 0x0F) {
    case 1:
        request.buttons = {BoxOk, BoxCancel};
        break;
    case 2:
        request.buttons = {BoxAbort, BoxRetry, BoxIgnore};
        break;
    case 3:
        request.buttons = {BoxYes, BoxNo, BoxCancel};
        break;
    case 4:
        request.buttons = {BoxYes, BoxNo};
        break;
    case 5:
        request.buttons = {BoxRetry, BoxCancel};
        break;
    default:
        request.buttons = {BoxOk};
        break;
    }
    return askMessageBox(request);
}

SAVEASDIALOG::SAVEASDIALOG(QWidget* owner, const QString& initialName)
    : owner_(owner), initialName_(initialName) {}

void SAVEASDIALOG::SHOW() {
    SaveAsRequest request;
    request.owner = owner_;
    request.caption = caption_;
    request.initialName = initialName_;
    request.folder = saveAsStartFolder();
    fileName_ = askSaveAs(request);
    // After Cancel the name is empty, which rememberSavedFile ignores, so the folder of the last
    // save stays.
    rememberSavedFile(fileName_);
}

void CLIPBOARD::CLEAR() {
    QGuiApplication::clipboard()->clear();
}

void CLIPBOARD::INSERT(const QString& text) {
    QString crlf = text;
    // Every line end becomes a bare LF first; otherwise the last step would turn an existing CR LF
    // into CR CR LF.
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QGuiApplication::clipboard()->setText(crlf);
}

void BEEP() {
    QApplication::beep();
}

// The argument is ignored. User input is among the events run, so handlers may re-enter the
// caller's window before this returns.
void APPLICATIONEXEC(int) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Blocks the calling thread: on the windows' thread nothing repaints or answers until it ends.
void PAUSE(int seconds) {
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

namespace {
// Empty until a format is taken, which DATETEXT uses as its sign to take one.
QString& dateFormat() {
    static QString format;
    return format;
}
} // namespace

void takeDateFormat() {
    // The locale's short format in its order and with its separators, all in numbers: every year
    // field four digits long, a month name by its number, no day names (with what follows them).
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // Must precede the day widening below, whose d+ would otherwise turn a day name into a second
    // day number.
    format.remove(QRegularExpression(QStringLiteral("d{3,}[^dMy]*")));
    format.replace(QRegularExpression(QStringLiteral("M{3,}")), QStringLiteral("MM"));
    format.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    // The day is as wide as the month: "03 01 2027", never "3 01 2027".
    const QRegularExpressionMatch month = QRegularExpression(QStringLiteral("M+")).match(format);
    // "d.MM.yy", by now "d.MM.yyyy", becomes "dd.MM.yyyy"; "d/M/yyyy" stays as it is.
    if (month.hasMatch())
        format.replace(QRegularExpression(QStringLiteral("d+")),
                       QString(month.capturedLength(), QLatin1Char('d')));
    dateFormat() = format.trimmed();
}

QString DATETEXT(const QDate& date) {
    if (dateFormat().isEmpty())
        takeDateFormat();
    // An invalid date gives an empty string.
    return date.toString(dateFormat());
}

} // namespace corvanth::wcl
