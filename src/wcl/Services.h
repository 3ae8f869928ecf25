// Window class library: the small services windows use: message boxes (TEXTBOX), the Save As
// dialog, the clipboard, beep, running pending events, the one-second pause, dates as text.
#pragma once

#include <QDate>
#include <QString>

class QWidget;

namespace corvanth::wcl {

// Box types: 0 OK; 16 stop icon, OK; 48 warning icon, OK; 36 question icon, Yes and No. SHOW
// returns the button (1 OK, 6 Yes, 7 No).
class TEXTBOX {
public:
    TEXTBOX(QWidget* owner, const QString& title, const QString& text, int type = 0);
    int SHOW();

private:
    QWidget* owner_;
    QString title_;
    QString text_;
    int type_;
};

// Starts in the folder of the last save, else in the user's documents folder.
class SAVEASDIALOG {
public:
    SAVEASDIALOG(QWidget* owner, const QString& initialName);
    void setCAPTION(const QString& caption) { caption_ = caption; }
    QString CAPTION() const { return caption_; }
    void SHOW();
    // The chosen path; empty when cancelled.
    QString FILENAME() const { return fileName_; }

private:
    QWidget* owner_;
    QString initialName_;
    QString caption_;
    QString fileName_;
};

class CLIPBOARD {
public:
    void CLEAR();
    // Puts plain text on the clipboard, with CR LF line ends.
    void INSERT(const QString& text);
};

void BEEP();
// APPLICATIONEXEC 1: runs every pending window event, then returns.
void APPLICATIONEXEC(int how = 1);
// Pauses the one thread for `seconds` (the welcome window's one-second pause).
void PAUSE(int seconds = 1);
// A date in the locale's short-date order and separator, with a four-digit year and the day in
// as many digits as the month.
QString DATETEXT(const QDate& date);
// Takes the locale's order and separator (at start-up); DATETEXT uses what was taken last.
void takeDateFormat();

} // namespace corvanth::wcl
