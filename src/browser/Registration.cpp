// Web-browser control layer: registration of the control's factory.
#include "Registration.h"

#ifdef CORVANTH_WITH_WEBENGINE
#include "BrowserControl.h"
#include "wcl/ControlRegistry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>
#endif

namespace corvanth::browser {

#ifdef CORVANTH_WITH_WEBENGINE

// The engine looks in the same places: the path given in the environment, else beside the
// program, else among Qt's helper programs.
QStringList webEngineHelperCandidates() {
    const QString name = QStringLiteral("/QtWebEngineProcess");
    const QString given = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    QStringList candidates;
    if (!given.isEmpty()) {
        candidates.append(given);
    } else {
        if (QCoreApplication::instance())
            candidates.append(QCoreApplication::applicationDirPath() + name);
        candidates.append(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + name);
    }
    return candidates;
}

QString webEngineHelperPath() {
    for (const QString& candidate : webEngineHelperCandidates()) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return {};
}

void registerControls() {
    if (webEngineHelperPath().isEmpty())
        return;
    wcl::ControlRegistry::instance().add(
        BrowserControl::kProgId,
        [](const wcl::ControlContext& context) -> std::unique_ptr<wcl::HostedControl> {
            return std::make_unique<BrowserControl>(context);
        });
}

#else

QStringList webEngineHelperCandidates() {
    return {};
}

QString webEngineHelperPath() {
    return {};
}

void registerControls() {}

#endif

} // namespace corvanth::browser
