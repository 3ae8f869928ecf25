// Window class library: the help display. A help file of ours (:/help/<Name>.help, or a path)
// holds named topics:
//   [TopicName]
//   the topic's text, any number of lines
// F1 in a window with a help display opens a help window showing the topic of the focused
// control's help context, else the window's.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace corvanth::wcl {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Opens a help window over `owner`; a missing file or topic shows a line that says so.
    static HelpWindow* open(const QString& helpFile, const QString& topic, QWidget* owner);
    // The topic's text; empty when the file or the topic is missing.
    static QString topicText(const QString& helpFile, const QString& topic);
    QString shownText() const;
    QString topic() const { return topic_; }

private:
    HelpWindow(QWidget* owner);
    QTextBrowser* text_;
    QString topic_;
};

} // namespace corvanth::wcl
