// Window class library: VERTICALSLIDER, TABCONTROL (pages are form windows), FIXEDBITMAP,
// ANIMATIONCONTROL (frames of a picture resource at a given rate), RICHEDIT (stored RTF shown
// formatted and read-only) and AXCONTROL (the container that hosts a registered control; its
// events reach the window as methods named label + event name).
#pragma once

#include "Control.h"
#include "HostedControl.h"

#include <QLabel>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVector>

#include <memory>

namespace corvanth::wcl {

class VERTICALSLIDER : public QSlider, public Control {
public:
    VERTICALSLIDER(Window* window, QWidget* parent);
    void applySpec(const ControlSpec& spec) override;
    void RANGE(int low, int high) { setRange(low, high); }
    int THUMBPOSITION() const { return value(); }
    void setTHUMBPOSITION(int position) { setValue(position); }
};

class TABCONTROL : public QTabWidget, public Control {
public:
    TABCONTROL(Window* window, QWidget* parent);
    // Adds `page` (a form window) as a page named `pageName` with the tab caption.
    void APPENDTAB(const QString& pageName, const QString& caption, Window* page);
    void SELECTTAB(const QString& pageName);
    QString CURRENTTAB() const;
    Window* PAGE(const QString& pageName) const;
};

class FIXEDBITMAP : public QLabel, public Control {
public:
    FIXEDBITMAP(Window* window, QWidget* parent);
    void applySpec(const ControlSpec& spec) override;
    // A picture resource by name (:/images/<name>.png).
    void BITMAP(const QString& name);
};

class ANIMATIONCONTROL : public QLabel, public Control {
public:
    ANIMATIONCONTROL(Window* window, QWidget* parent);
    // The animation resource by number: 111 is the 25-frame download animation, four frames
    // a second.
    bool OPEN(int resourceId);
    void OPEN(const QVector<QPixmap>& frames, int framesPerSecond);
    void PLAY();
    void STOP();
    bool PLAYING() const { return timer_.isActive(); }
    int FRAME() const { return frame_; }
    int FRAMECOUNT() const { return static_cast<int>(frames_.size()); }

private:
    void showFrame(int n);
    QVector<QPixmap> frames_;
    QTimer timer_;
    int frame_ = 0;
};

class RICHEDIT : public QTextEdit, public Control {
public:
    enum Option { AUTOVSCROLL = 64, READONLY = 2048 };
    RICHEDIT(Window* window, QWidget* parent);
    void applySpec(const ControlSpec& spec) override;
    // The stored RTF text (8-bit, as the tables hold it).
    // While the field is hidden (a window not yet shown, a page behind another) the text is
    // kept and laid out when the field shows, at the width it shows with: laying it out at once
    // would be done again at that width, or never needed.
    void setVALUE(const QByteArray& rtf);
    void setVALUE(const QString& rtf);
    QString VALUE() const { return toPlainText(); }
    QString TEXTVALUE() const override { return toPlainText(); }
    void setTEXTVALUE(const QString& t) override { setVALUE(t); }
    // The field's text and document, the one kept for showing included.
    QString toPlainText() const;
    QTextDocument* document() const;
    void setPlainText(const QString& text);
    // 1: left.
    void ALIGNMENT(int how);
    // AUTOVSCROLL: a vertical scroll bar while the text needs one (none when off), unless the
    // template asks for one always.
    void SETOPTION(int option, bool on = true);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void takeDocument(QTextDocument* filled);
    void takeKept();
    bool templateScrollBar_ = false;
    // The text set while hidden, not yet the field's document.
    QTextDocument* kept_ = nullptr;
};

class AXCONTROL : public QWidget, public Control {
public:
    AXCONTROL(Window* window, QWidget* parent);
    void applySpec(const ControlSpec& spec) override;
    // Creates the registered control of that identifier; false when none is registered.
    bool CREATE(const QString& progId);
    HostedControl* control() const { return hosted_.get(); }

private:
    std::unique_ptr<HostedControl> hosted_;
};

} // namespace corvanth::wcl
