// Tests of the window class library: shared helpers: test data paths, a hook that records
// every box and answers from a script, and an error handler that records reports.
#pragma once

#include "wcl/ErrorHandler.h"
#include "wcl/UiHook.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace wcltest {

QString dataPath(const QString& file);

// Installs a UI hook for the lifetime of the object and restores the previous one after.
class ScriptedUi {
public:
    ScriptedUi();
    ~ScriptedUi();
    QVector<corvanth::wcl::MessageBoxRequest> boxes;
    QVector<corvanth::wcl::SaveAsRequest> saveAs;
    int boxAnswer = corvanth::wcl::BoxOk;
    QString saveAsAnswer;
    std::function<void(corvanth::wcl::Window&)> modal;

private:
    corvanth::wcl::UiHook previous_;
};

// Records error reports and answers them with `answer`, restoring the handler afterwards.
class RecordedErrors {
public:
    explicit RecordedErrors(corvanth::wcl::ErrorAnswer answer = corvanth::wcl::ErrorAnswer::Ignore);
    ~RecordedErrors();
    QVector<corvanth::wcl::ErrorReport> reports;
    corvanth::wcl::ErrorAnswer answer;
    QStringList descriptions() const;

private:
    corvanth::wcl::ErrorHandlerFunction previous_;
};

// Runs pending events, including deferred deletes.
void settle();

} // namespace wcltest
