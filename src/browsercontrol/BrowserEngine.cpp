// Web-browser control layer: loading the browser engine module.
#include "BrowserEngine.h"

#include "wcl/ErrorHandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>

// Qt's own setter of the global share context (exported by Qt GUI, declared in a private
// header); Qt WebEngine sets it the same way when it is linked into the program.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace corvanth::browsercontrol {

namespace {

struct Engine {
    QLibrary library;
    EngineCreateFunction create = nullptr;
};

Engine& engine() {
    static Engine instance;
    return instance;
}

// Qt WebEngine shares its textures with Qt's own OpenGL contexts through the global share
// context, which QGuiApplication makes only when Qt::AA_ShareOpenGLContexts is set before the
// application exists, and then at every start, with an OpenGL driver loaded for it. It is made
// here instead, before the engine is loaded, as QGuiApplication would have made it.
void shareOpenGlContexts() {
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    QObject::connect(context, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
}

bool load() {
    Engine& e = engine();
    if (e.create)
        return true;
    const QString path = engineModulePath();
    if (path.isEmpty()) {
        wcl::reportWarning(
            QStringLiteral("The web browser cannot start: its module was not found (looked for "
                           "at %1).")
                .arg(engineModuleCandidates(QCoreApplication::applicationDirPath())
                         .join(QStringLiteral(", "))));
        return false;
    }
    shareOpenGlContexts();
    e.library.setFileName(path);
    if (!e.library.load()) {
        wcl::reportWarning(
            QStringLiteral("The web browser cannot start: %1").arg(e.library.errorString()));
        return false;
    }
    const auto start = reinterpret_cast<EngineStartFunction>(e.library.resolve(kEngineStartSymbol));
    const auto create =
        reinterpret_cast<EngineCreateFunction>(e.library.resolve(kEngineCreateSymbol));
    if (!start || !create) {
        wcl::reportWarning(QStringLiteral("The web browser cannot start: %1 is not the browser "
                                          "engine module.")
                               .arg(path));
        return false;
    }
    start();
    e.create = create;
    return true;
}

} // namespace

QStringList engineModuleCandidates(const QString& programFolder) {
    const QString name = QLatin1Char('/') + QString::fromLatin1(kEngineModuleName);
    return {
        QDir::cleanPath(programFolder + QStringLiteral("/" CORVANTH_MODULE_FROM_PROGRAM) + name),
        QDir::cleanPath(programFolder + name)};
}

QString engineModulePath() {
    if (!QCoreApplication::instance())
        return {};
    for (const QString& path : engineModuleCandidates(QCoreApplication::applicationDirPath())) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

bool engineLoaded() {
    return engine().create != nullptr;
}

std::unique_ptr<WebBrowser> createBrowserControl(const wcl::ControlContext& context) {
    if (!load())
        return nullptr;
    return std::unique_ptr<WebBrowser>(
        engine().create(context, BrowserState::load(context.workingFolder)));
}

} // namespace corvanth::browsercontrol
