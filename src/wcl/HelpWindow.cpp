// Window class library: the help display.
#include "HelpWindow.h"

#include "TextTokens.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace corvanth::wcl {

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Dialog), text_(new QTextBrowser(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    resize(420, 320);
}

QString HelpWindow::topicText(const QString& helpFile, const QString& topic) {
    QString text;
    try {
        text = readResource(helpFile, "help", "help", nullptr);
    } catch (const ResourceError&) {
        return {};
    }
    QStringList lines;
    bool inTopic = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            if (inTopic)
                break;
            inTopic = trimmed.mid(1, trimmed.size() - 2) == topic;
            continue;
        }
        if (inTopic)
            lines.append(line);
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

HelpWindow* HelpWindow::open(const QString& helpFile, const QString& topic, QWidget* owner) {
    auto* window = new HelpWindow(owner);
    window->topic_ = topic;
    window->setWindowTitle(topic.isEmpty() ? helpFile : topic);
    QString text = topicText(helpFile, topic);
    if (text.isEmpty())
        text = QStringLiteral("No help is available on \"%1\".").arg(topic);
    window->text_->setPlainText(text);
    window->show();
    return window;
}

QString HelpWindow::shownText() const {
    return text_->toPlainText();
}

} // namespace corvanth::wcl
