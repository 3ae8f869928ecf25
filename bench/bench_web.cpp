// Benchmarks of web mode: a browser window opened on a small local page until its download has
// completed (the first in a run, which starts the web engine, and a later one); the bookmark
// list opening on 10,000 user links; and the history window opening on 10,000 probe-history and
// 10,000 web-history rows. Pages are local files; the engine's traffic for anything else goes
// to a proxy on 127.0.0.1 that does not exist.
#include "support/FixtureKb.h"

#include "app/Menus.h"
#include "app/ProgramState.h"
#include "app/Shell.h"
#include "browsercontrol/ProcessSetup.h"
#include "browsercontrol/Registration.h"
#include "views/Register.h"
#include "wcl/OtherControls.h"
#include "wcl/UiHook.h"
#include "webmode/BookmarkWindows.h"
#include "webmode/BrowserWindow.h"
#include "webmode/HistoryWindow.h"
#include "webmode/Register.h"
#include "webmode/WebCaller.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using namespace corvanth;

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct WebKb {
    explicit WebKb(int rows) {
        for (int i = 1; i <= rows; ++i) {
            const std::string n = std::to_string(i);
            kb.userLink("A link of the user's, number " + n + " | http://127.0.0.1:9/link/" + n);
            kb.probeHistory("Probe term " + n + " | 31.12.2026");
            kb.webHistory("A page visited, number " + n + " | http://127.0.0.1:9/page/" + n,
                          "31.12.2026");
        }
        kb.write();
        QFile state(QString::fromStdString(kb.path("BROWSER.STG")));
        state.open(QIODevice::WriteOnly);
        state.write("[Browser/HTML]\nSearchAddress=http://127.0.0.1:9/search?q=\n");
        state.close();
        QFile page(QString::fromStdString(kb.path("small.htm")));
        page.open(QIODevice::WriteOnly);
        page.write("<!DOCTYPE html><html><head><title>Small</title></head><body><p>A small "
                   "local page.</p></body></html>");
        page.close();
        kb.open();
        QDir::setCurrent(QString::fromStdString(kb.folder()));
        shell = new app::VELK_SHELLWINDOW(nullptr);
        shell->setCONFIRMCLOSE(false);
        app::state().shell = shell;
        shell->setMENU(std::make_unique<app::MAINMENU>(shell));
        shell->resize(1000, 800);
        shell->SHOW();
        settle();
    }
    ~WebKb() {
        for (wcl::Window* child : shell->CHILDREN())
            child->DESTROY();
        shell->DESTROY();
        settle();
        delete shell;
        app::state().shell = nullptr;
        support::FixtureKb::resetState();
    }
    std::string smallPage() const {
        return QUrl::fromLocalFile(QString::fromStdString(kb.path("small.htm")))
            .toString(QUrl::FullyEncoded)
            .toStdString();
    }
    support::FixtureKb kb;
    app::VELK_SHELLWINDOW* shell = nullptr;
};

std::optional<WebKb>& slot() {
    static std::optional<WebKb> kb;
    return kb;
}
WebKb& webKb() {
    if (!slot())
        slot().emplace(10000);
    return *slot();
}

// Runs the event loop, as the program does, until `done` holds or `timeoutMs` have passed. The
// web engine does its browser-side work on this thread, one task after another; a wait that
// sleeps between its passes of the events (QTest::qWaitFor sleeps 10 ms) holds up every task of
// a page load that is posted meanwhile, and a small page then takes seconds instead of tens of
// milliseconds.
template <typename Predicate> bool runUntil(Predicate done, int timeoutMs) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// From the caller's CALLBROWSER to the page's DownloadComplete.
void openBrowserToComplete(benchmark::State& st) {
    WebKb& kb = webKb();
    const std::string page = kb.smallPage();
    for (auto _ : st) {
        webmode::callBrowser(page);
        auto* w = dynamic_cast<webmode::BROWSER*>(kb.shell->FRONTCHILD());
        const bool loaded = w && runUntil(
                                     [&] {
                                         return w->CAPTION() == QLatin1String("Context - Small") &&
                                                !w->animation()->PLAYING() &&
                                                w->menu()->ITEMENABLED(28532);
                                     },
                                     30000);
        st.PauseTiming();
        if (!loaded)
            st.SkipWithError("the page did not load");
        if (w)
            w->DESTROY();
        settle();
        st.ResumeTiming();
    }
}

void BM_BrowserWindowFirstInARun(benchmark::State& st) {
    openBrowserToComplete(st);
}
BENCHMARK(BM_BrowserWindowFirstInARun)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BrowserWindowLater(benchmark::State& st) {
    openBrowserToComplete(st);
}
BENCHMARK(BM_BrowserWindowLater)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_BookmarkListOn10000UserLinks(benchmark::State& st) {
    WebKb& kb = webKb();
    std::size_t listed = 0;
    for (auto _ : st) {
        auto* list = new webmode::EXURLS(kb.shell);
        list->SHOW(); // the hook ends it once shown
        st.PauseTiming();
        listed = app::state().bookmarkDescriptions.size();
        settle();
        st.ResumeTiming();
    }
    st.counters["entries"] = static_cast<double>(listed);
}
BENCHMARK(BM_BookmarkListOn10000UserLinks)->Unit(benchmark::kMillisecond);

void BM_HistoryWindowOn10000And10000Rows(benchmark::State& st) {
    WebKb& kb = webKb();
    for (auto _ : st) {
        auto* history = new webmode::DUALHISTORY(kb.shell);
        history->SHOW();
        st.PauseTiming();
        history->DESTROY();
        settle();
        st.ResumeTiming();
    }
    st.counters["probeRows"] = static_cast<double>(app::state().morvelDbt->recordCount());
    st.counters["webRows"] = static_cast<double>(app::state().quistNtx->recordCount());
}
BENCHMARK(BM_HistoryWindowOn10000And10000Rows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--disable-gpu --disable-features=Vulkan --proxy-server=http://127.0.0.1:9");
    browsercontrol::prepareProcess();
    QApplication app(argc, argv);
    browsercontrol::registerControls();
    views::registerWindowClasses();
    webmode::registerWindowClasses();
    wcl::UiHook hook;
    hook.messageBox = [](const wcl::MessageBoxRequest&) { return int(wcl::BoxOk); };
    hook.modal = [](wcl::Window&) {};
    wcl::setUiHook(hook);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    slot().reset();
    benchmark::Shutdown();
    return 0;
}
