// Window class library: the help display.
#include "HelpWindow.h"

#include "TextTokens.h"

#include <QStringList>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace corvanth::wcl {

namespace {
// The topic's lines between its "[Name]" line and the next topic, without blank lines at
// either end.
QStringList topicLines(const QString& file, const QString& topic) {
    QStringList lines;
    bool inTopic = false;
    for (const QString& line : file.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            // The next bracketed line ends the topic, so a text line cannot itself stand wholly in
            // brackets, and of two topics with one name the first is used.
            if (inTopic)
                break;
            // The name must match exactly, including case and any blanks inside the brackets.
            inTopic = trimmed.mid(1, trimmed.size() - 2) == topic;
            continue;
        }
        if (inTopic)
            lines.append(trimmed);
    }
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
} // namespace

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Dialog), text_(new QTextBrowser(this)) {
    // The window deletes itself when closed, so a pointer returned by open() must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    // The text breaks at blanks wherever the window's width ends a line.
    text_->setLineWrapMode(QTextEdit::WidgetWidth);
    text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    resize(420, 320);
}

HelpTopic HelpWindow::readTopic(const QString& helpFile, const QString& topic) {
    HelpTopic result;
    // Set before the file is read, so a missing file or topic still has a title: "Print_Setup"
    // gives "Print Setup".
    result.title = QString(topic).replace(QLatin1Char('_'), QLatin1Char(' ')).simplified();
    QString file;
    try {
        file = readResource(helpFile, "help", "help", nullptr);
    } catch (const ResourceError&) {
        return result;
    }
    QStringList lines = topicLines(file, topic);
    // topicLines() has removed blank lines at the end, so more than two lines with the second
    // blank means that text follows the heading.
    if (lines.size() > 2 && lines[1].isEmpty()) {
        result.title = lines.takeFirst();
        lines.removeFirst();
    }
    // Each paragraph becomes one line for the window to break.
    QStringList paragraphs;
    QStringList paragraph;
    // The added empty line closes the last paragraph, which the loop would otherwise drop.
    lines.append(QString());
    for (const QString& line : lines) {
        if (!line.isEmpty()) {
            // Paragraphs are stored only at an empty line, and further empty lines add nothing:
            // "a", "b", "", "", "c" gives "a b" and "c".
            paragraph.append(line);
        } else if (!paragraph.isEmpty()) {
            paragraphs.append(paragraph.join(QLatin1Char(' ')));
            paragraph.clear();
        }
    }
    result.text = paragraphs.join(QStringLiteral("\n\n"));
    return result;
}

HelpWindow* HelpWindow::open(const QString& helpFile, const QString& topic, QWidget* owner) {
    auto* window = new HelpWindow(owner);
    window->topic_ = topic;
    const HelpTopic shown = readTopic(helpFile, topic);
    // The title is empty only when the topic name holds nothing but blanks and underscores.
    window->setWindowTitle(shown.title.isEmpty() ? helpFile : shown.title);
    window->text_->setPlainText(
        shown.text.isEmpty() ? QStringLiteral("No help is available on \"%1\".").arg(shown.title)
                             : shown.text);
    window->show();
    return window;
}

QString HelpWindow::shownText() const {
    return text_->toPlainText();
}

} // namespace corvanth::wcl
