// Window class library: the help display. A help file of ours (:/help/<Name>.help, or a path)
// holds named topics:
//   [TopicName]
//   Heading of the topic
//
//   the topic's text, any number of lines; a blank line ends a paragraph
// A topic whose first line stands alone (a blank line after it) and is followed by more text has
// that line as its heading; the others are known by their name with blanks for underscores.
// F1 in a window with a help display opens a help window showing the topic of the focused
// control's help context, else the window's: titled with the topic's heading, its paragraphs
// wrapped to the window's width (the line breaks inside a paragraph of the file do not show).
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace corvanth::wcl {

struct HelpTopic {
    QString title;
    QString text; // the paragraphs, each on one line, with an empty line between two
};

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Opens a help window over `owner`; a missing file or topic shows a line that says so.
    static HelpWindow* open(const QString& helpFile, const QString& topic, QWidget* owner);
    // The topic as a help window shows it; the text is empty when the file or the topic is
    // missing.
    static HelpTopic readTopic(const QString& helpFile, const QString& topic);
    static QString topicText(const QString& helpFile, const QString& topic) {
        return readTopic(helpFile, topic).text;
    }
    QString shownText() const;
    QString topic() const { return topic_; }

private:
    HelpWindow(QWidget* owner);
    QTextBrowser* text_;
    QString topic_;
};

} // namespace corvanth::wcl
