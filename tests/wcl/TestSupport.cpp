// Tests of the window class library: shared helpers.
#include "TestSupport.h"

#include "wcl/Window.h"

#include <QCoreApplication>
#include <QEvent>

namespace wcltest {

QString dataPath(const QString& file) {
    return QString::fromLocal8Bit(qgetenv("WCL_TEST_DATA")) + QLatin1Char('/') + file;
}

ScriptedUi::ScriptedUi() {
    corvanth::wcl::UiHook hook;
    hook.messageBox = [this](const corvanth::wcl::MessageBoxRequest& r) {
        boxes.append(r);
        return boxAnswer;
    };
    hook.saveAs = [this](const corvanth::wcl::SaveAsRequest& r) {
        saveAs.append(r);
        return saveAsAnswer;
    };
    hook.modal = [this](corvanth::wcl::Window& w) {
        if (modal)
            modal(w);
    };
    previous_ = corvanth::wcl::setUiHook(hook);
}

ScriptedUi::~ScriptedUi() {
    corvanth::wcl::setUiHook(previous_);
}

RecordedErrors::RecordedErrors(corvanth::wcl::ErrorAnswer a) : answer(a) {
    previous_ = corvanth::wcl::setErrorHandler([this](const corvanth::wcl::ErrorReport& r) {
        reports.append(r);
        return answer;
    });
}

RecordedErrors::~RecordedErrors() {
    corvanth::wcl::setErrorHandler(previous_);
}

QStringList RecordedErrors::descriptions() const {
    QStringList result;
    for (const auto& r : reports)
        result.append(r.description);
    return result;
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace wcltest
