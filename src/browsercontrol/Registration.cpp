// Web-browser control layer: registration of the control's factory.
#include "Registration.h"

#ifdef CORVANTH_WITH_WEBENGINE
#include "BrowserEngine.h"
#include "wcl/ControlRegistry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>
#endif

namespace corvanth::browsercontrol {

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

QStringList engineModuleCandidates() {
    if (!QCoreApplication::instance())
        return {};
    return engineModuleCandidates(QCoreApplication::applicationDirPath());
}

QString webEngineHelperPath() {
    for (const QString& candidate : webEngineHelperCandidates()) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return {};
}

// The factory loads the engine module at the first control, not here.
void registerControls() {
    if (webEngineHelperPath().isEmpty() || engineModulePath().isEmpty())
        return;
    wcl::ControlRegistry::instance().add(
        WebBrowser::kProgId,
        [](const wcl::ControlContext& context) -> std::unique_ptr<wcl::HostedControl> {
            return createBrowserControl(context);
        });
}

#else

QStringList webEngineHelperCandidates() {
    return {};
}

QStringList engineModuleCandidates() {
    return {};
}

QString webEngineHelperPath() {
    return {};
}

void registerControls() {}

#endif

} // namespace corvanth::browsercontrol
