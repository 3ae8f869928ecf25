// Browser tests: the "Shell.Explorer" control in a plain widget, against the local server.
#include "ForeignModals.h"
#include "TestEnvironment.h"
#include "TestServer.h"
#include "browsercontrol/BrowserState.h"
#include "browsercontrol/Registration.h"
#include "browsercontrol/SearchPage.h"
#include "browsercontrol/WebBrowser.h"
#include "wcl/ControlRegistry.h"
#include "wcl/ErrorHandler.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <gtest/gtest.h>

using corvanth::browsercontrol::WebBrowser;

namespace {

// Drives a real browser control, made through the control registry and placed in a plain widget,
// and checks what it reports. SetUp writes a state file, builds the control and shows the host;
// from then on the control's event sink fills the shared `events` list. A fixture test routes
// pages on the local server, passes the step that starts a navigation to `load`, and examines the
// slice of events it returns with the help of `only`, `locationsAtTitles` and `titleAtCompletion`.
// Loads and scripts finish asynchronously, so their results are waited for with the event loop
// running, up to kTimeoutMs.
constexpr int kTimeoutMs = 15000;

// `location` has to be captured in the sink itself: when a test looks at the list later, another
// navigation may have changed LOCATIONURL.
struct Event {
    QString name;
    QVariantList args;
    QString location; // the control's LOCATIONURL while the event was delivered
};

// GoogleTest builds a new fixture object for each test, so requests, events and the state folder
// do not carry over from one test to the next.
class BrowserControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        corvanth::browsercontrol::registerControls();
        // The file must be in place before createControl, because a control takes its settings
        // from this folder when it is created.
        QFile state(QDir(folder.path()).filePath(QStringLiteral("BROWSER.STG")));
        ASSERT_TRUE(state.open(QIODevice::WriteOnly));
        // The server's port is known only at run time, so the address is put together here. It
        // ends in `q=` because the search page appends the encoded query to it.
        state.write("[Browser/HTML]\nSearchAddress=" + server.url("/search?q=").toUtf8() + "\n");
        state.close();
        host.resize(800, 600);
        host.setLayout(new QVBoxLayout);
        // Without margins the view can fill the 800 by 600 host, so the hover test's point 400
        // pixels down still lies on the page.
        host.layout()->setContentsMargins(0, 0, 0, 0);
        control = createControl();
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // Returns null, with a failed expectation, if the registry gives something other than a
    // WebBrowser. The damaged-state test calls it a second time to get a control that reads the
    // changed file.
    std::unique_ptr<WebBrowser> createControl() {
        auto hosted = corvanth::wcl::ControlRegistry::instance().create(
            QStringLiteral("Shell.Explorer"), {folder.path(), &host});
        auto* browser = dynamic_cast<WebBrowser*>(hosted.get());
        EXPECT_NE(browser, nullptr);
        if (!browser)
            return nullptr;
        // For a moment both pointers own the same object. Nothing that can return or throw may
        // come between this line and the release, or the control would be deleted twice.
        std::unique_ptr<WebBrowser> result(browser);
        static_cast<void>(hosted.release()); // `result` owns the control now
        host.layout()->addWidget(result->widget());
        // The sink uses the raw `browser` pointer because the `control` member is assigned only
        // after this function returns: until then it is null, or still the previous control.
        result->setEventSink([this, browser](const QString& name, const QVariantList& args) {
            events.append({name, args, browser->LOCATIONURL()});
        });
        return result;
    }

    QStringList names() const {
        QStringList all;
        for (const Event& e : events)
            all.append(e.name);
        return all;
    }

    // Counts over the whole test so far, not over the latest load.
    qsizetype count(const QString& name) const { return names().count(name); }

    // Runs `step` and waits until the load it starts has ended; the events since are returned.
    QList<Event> load(const std::function<void()>& step) {
        // Both marks are taken before the step, so events raised during the call itself belong to
        // the slice. Waiting for one more completion than before keeps an earlier load from ending
        // the wait: in a second load `completes` is 1 and the wait goes on until the count is 2.
        const qsizetype from = events.size();
        const qsizetype completes = count(QStringLiteral("DOWNLOADCOMPLETE"));
        step();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return count(QStringLiteral("DOWNLOADCOMPLETE")) > completes; }, kTimeoutMs));
        // After a timeout the test is marked as failed but the events so far are still returned.
        // Events delivered after the wait are not in the slice.
        return events.mid(from);
    }

    QWebEngineView* view() const { return qobject_cast<QWebEngineView*>(control->widget()); }

    // The engine hands the value to a callback later, so the event loop has to run until `done` is
    // set. The value is that of the script's last expression.
    QVariant runScript(const QString& script) {
        QVariant result;
        bool done = false;
        view()->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kTimeoutMs)) << script.toStdString();
        return result;
    }

    TestServer server;
    QTemporaryDir folder;
    QWidget host;
    // Declared after `folder` and `host`, so it is destroyed before them, while the widget that
    // holds its view still exists.
    std::unique_ptr<WebBrowser> control;
    QList<Event> events;
};

// The names among `wanted`, in the order raised.
QStringList only(const QList<Event>& events, const QStringList& wanted) {
    // Repeated events stay in the result: two title changes give two entries.
    QStringList picked;
    for (const Event& e : events) {
        if (wanted.contains(e.name))
            picked.append(e.name);
    }
    return picked;
}

// Used only as a set of names to keep. The order that the tests check comes from the recorded
// events, not from this list.
const QStringList kLoadEvents = {QStringLiteral("DOWNLOADBEGIN"), QStringLiteral("TITLECHANGE"),
                                 QStringLiteral("DOWNLOADCOMPLETE")};

// The addresses the control reported while it delivered TITLECHANGE.
QStringList locationsAtTitles(const QList<Event>& events) {
    QStringList locations;
    for (const Event& e : events) {
        if (e.name == QLatin1String("TITLECHANGE"))
            locations.append(e.location);
    }
    return locations;
}

// The title of the last TITLECHANGE before the first DOWNLOADCOMPLETE.
QString titleAtCompletion(const QList<Event>& events) {
    // Stays empty if no title came before the completion. A title that changes afterwards, for
    // instance by a late script, is ignored.
    QString title;
    for (const Event& e : events) {
        if (e.name == QLatin1String("DOWNLOADCOMPLETE"))
            break;
        if (e.name == QLatin1String("TITLECHANGE"))
            title = e.args.value(0).toString();
    }
    return title;
}

} // namespace

TEST_F(BrowserControlTest, NavigateRaisesBeginTitleCompleteInOrderAndReportsTheLocation) {
    server.route("/first", htmlPage("First page"));
    server.route("/second", htmlPage("Same title"));
    server.route("/third", htmlPage("Same title"));

    // This is the test's first load, so a count of 0 inside the step shows that NAVIGATE did not
    // raise the completion during the call.
    const QList<Event> first = load([&] {
        control->NAVIGATE(server.url("/first"));
        // The call only starts the load.
        EXPECT_EQ(count(QStringLiteral("DOWNLOADCOMPLETE")), 0);
    });
    const QStringList order = only(first, kLoadEvents);
    // At least three and not exactly three, since a page may report more than one title. The
    // assertion also guards first() and last() against an empty list.
    ASSERT_GE(order.size(), 3) << order.join(' ').toStdString();
    EXPECT_EQ(order.first(), QStringLiteral("DOWNLOADBEGIN"));
    EXPECT_EQ(order.last(), QStringLiteral("DOWNLOADCOMPLETE"));
    // indexOf finds the first completion, so its being the last entry proves there is just one:
    // for begin, title, complete it is 2, and the size less one is 2 as well.
    EXPECT_EQ(order.indexOf(QStringLiteral("DOWNLOADCOMPLETE")), order.size() - 1);
    EXPECT_EQ(titleAtCompletion(first), QStringLiteral("First page"));
    EXPECT_EQ(control->LOCATIONNAME(), QStringLiteral("First page"));
    EXPECT_EQ(control->LOCATIONURL(), server.url("/first"));

    // Before the load: the address it goes to; while it runs: the location has changed.
    const qsizetype before = names().indexOf(QStringLiteral("BEFORENAVIGATE"));
    // indexOf gives -1 for an event that was not raised, which must not reach `events[before]`
    // below. names() has one entry per event, so the index fits both lists.
    ASSERT_GE(before, 0);
    EXPECT_LT(before, names().indexOf(QStringLiteral("DOWNLOADBEGIN")));
    EXPECT_EQ(events[before].args, QVariantList{server.url("/first")});
    EXPECT_TRUE(names().contains(QStringLiteral("PROPERTYCHANGE")));

    // The window reads LOCATIONURL on each title change: by then it is the new page's. A page
    // whose title equals the one before still reports it, so the window's history sees it.
    EXPECT_EQ(locationsAtTitles(first).last(), server.url("/first"));
    // Loaded only to leave "Same title" behind, so that the title does not change when /third
    // follows.
    load([&] { control->NAVIGATE(server.url("/second")); });
    const QList<Event> third = load([&] { control->NAVIGATE(server.url("/third")); });
    EXPECT_EQ(titleAtCompletion(third), QStringLiteral("Same title"));
    const QStringList locations = locationsAtTitles(third);
    // Needed beside the count below, which would also hold for an empty list, as 0 equals 0.
    EXPECT_FALSE(locations.isEmpty());
    EXPECT_EQ(locations.count(server.url("/third")), locations.size())
        << locations.join(' ').toStdString();
    EXPECT_EQ(control->LOCATIONURL(), server.url("/third"));
}

TEST_F(BrowserControlTest, ThePagesDialogsGoToTheHandlerAndWithoutOneAreDismissed) {
    server.route("/dialogs", htmlPage("Asking", "<script>alert('hello');"
                                                "const sure = confirm('sure?');"
                                                "const name = prompt('name?', 'guess');"
                                                "document.title = sure + ',' + name;</script>"));
    ForeignModals foreign;
    using corvanth::browsercontrol::PageDialog;
    QStringList asked;
    // The page joins the answers of confirm and prompt into its title. An accepting handler that
    // types "typed" gives "true,typed"; a dismissed confirm returns false and a dismissed prompt
    // null, which join to "false,null".
    const struct {
        const char* what;
        corvanth::browsercontrol::PageDialogHandler handler;
        QString title;
    } cases[] = {
        {"answered",
         [&](const PageDialog& d) {
             // Kind, message and default text are joined with spaces, so a dialog without a
             // default text leaves a space at the end, as in "0 hello ".
             asked.append(QString::number(d.kind) + ' ' + d.message + ' ' + d.defaultText);
             return corvanth::browsercontrol::PageDialogAnswer{true, QStringLiteral("typed")};
         },
         QStringLiteral("true,typed")},
        {"no handler", {}, QStringLiteral("false,null")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come before NAVIGATE, since the page's script asks its questions while the page
        // loads.
        control->setPageDialogHandler(c.handler);
        load([&] { control->NAVIGATE(server.url("/dialogs")); });
        // The script sets the title itself, and that change may reach the control after the
        // completion that ended `load`, so it is waited for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return control->LOCATIONNAME() == c.title; }, kTimeoutMs))
            << control->LOCATIONNAME().toStdString();
    }
    // Three entries although the page was loaded twice: the second round had no handler that could
    // record anything.
    EXPECT_EQ(asked, QStringList({"0 hello ", "1 sure? ", "2 name? guess"}));
    EXPECT_EQ(foreign.count, 0) << "boxes of the engine's own";
}

// An address the control does not open ends its load at once: the window's page commands
// wait for that end.
TEST_F(BrowserControlTest, ARefusedAddressEndsItsLoadAndSaysWhy) {
    const QList<Event> refused = load([&] {
        control->NAVIGATE(QStringLiteral("javascript:alert(1)"));
        EXPECT_EQ(count(QStringLiteral("DOWNLOADCOMPLETE")), 0) << "the end follows the call";
    });
    // Neither a begin nor a title: the load ends without having been announced.
    EXPECT_EQ(only(refused, kLoadEvents), QStringList{"DOWNLOADCOMPLETE"});
    ASSERT_FALSE(refused.isEmpty());
    EXPECT_EQ(refused.first().name, "STATUSTEXTCHANGE");
    // The text names only the scheme of the refused address, "javascript:", and leaves out the
    // rest of it.
    EXPECT_EQ(refused.first().args, QVariantList{WebBrowser::kRefusedText + "javascript:"});
}

TEST_F(BrowserControlTest, RefreshThreeRequestsThePageAgainPastTheCache) {
    // With an hour of max-age an ordinary load could be answered from the cache. A second request
    // at the server therefore shows that REFRESH(3) went past it.
    server.route("/cached", {htmlPage("Cached"), "Cache-Control: max-age=3600\r\n", false});
    load([&] { control->NAVIGATE(server.url("/cached")); });
    ASSERT_EQ(server.requestsFor("/cached"), 1);

    const QList<Event> refresh = load([&] { control->REFRESH(3); });
    ASSERT_EQ(server.requestsFor("/cached"), 2);
    const TestRequest again = server.pageRequests().last();
    EXPECT_EQ(again.path, "/cached");
    // Either header tells a cache to ask the server again, so the test accepts both. The server
    // stores header names in lower case, hence the lower-case keys.
    EXPECT_TRUE(again.headers.value("cache-control").contains("no-cache") ||
                again.headers.value("pragma").contains("no-cache"))
        << again.headers.value("cache-control").constData();
    EXPECT_EQ(only(refresh, kLoadEvents).first(), QStringLiteral("DOWNLOADBEGIN"));
    EXPECT_EQ(titleAtCompletion(refresh), QStringLiteral("Cached"));
}

TEST_F(BrowserControlTest, StopEndsASlowPageAtOnce) {
    // The last member is `hang`: the server sends this much and keeps the connection open, so the
    // load cannot complete until something stops it.
    server.route("/slow", {htmlPage("Slow", "<p>The first part") + "<p>", {}, true});
    QElapsedTimer timer;
    const QList<Event> stopped = load([&] {
        control->NAVIGATE(server.url("/slow"));
        // Without this wait STOP could come before the engine had asked for the page, and no open
        // response would be there to let go. An assertion that fails here leaves only the lambda,
        // not the test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsFor("/slow") == 1; }, kTimeoutMs));
        QTest::qWait(200); // let the first part arrive; the page keeps loading
        ASSERT_EQ(count(QStringLiteral("DOWNLOADCOMPLETE")), 0);
        // Started right before STOP, so the limit below covers the time from the stop to the
        // completion and not the waits before it.
        timer.start();
        control->STOP();
    });
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(only(stopped, kLoadEvents).first(), QStringLiteral("DOWNLOADBEGIN"));
    EXPECT_EQ(only(stopped, kLoadEvents).last(), QStringLiteral("DOWNLOADCOMPLETE"));
    // The engine has let the unfinished response go.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.abandonedHangs() == 1; }, kTimeoutMs));
}

TEST_F(BrowserControlTest, HoveringALinkShowsItsAddressAndLeavingItClearsIt) {
    // The link is a block 200 pixels high at the top of the page. A point at height 100 therefore
    // lies on it, and one at height 400 lies on the empty block below.
    server.route("/links", htmlPage("Links", "<a id=\"l\" href=\"/target\" style=\"display:block;"
                                             "height:200px;background:#ccc\">Target</a>"
                                             "<div style=\"height:1000px\"></div>"));
    load([&] { control->NAVIGATE(server.url("/links")); });
    // QWebEngineView does not take mouse input itself; its focus proxy is the child widget that
    // does.
    QWidget* surface = view()->focusProxy();
    ASSERT_NE(surface, nullptr);

    auto statusTexts = [&] {
        QStringList texts;
        for (const Event& e : events) {
            if (e.name == QLatin1String("STATUSTEXTCHANGE"))
                texts.append(e.args.value(0).toString());
        }
        return texts;
    };
    // The move is repeated on each poll, so one sent before the page was ready for input does not
    // decide the result.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QTest::mouseMove(surface, QPoint(100, 100));
            return statusTexts().contains(server.url("/target"));
        },
        kTimeoutMs));
    // An empty last text means that the status was cleared. The check for an empty list has to
    // come first, because last() needs an element.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QTest::mouseMove(surface, QPoint(100, 400));
            return !statusTexts().isEmpty() && statusTexts().last().isEmpty();
        },
        kTimeoutMs));
}

TEST_F(BrowserControlTest, SearchPageSendsTheEncodedQueryToTheStoredSearchAddress) {
    // The space becomes %20 and ü its two UTF-8 bytes, %C3%BC. The & must travel as %26, or the
    // server would see it as the start of another parameter.
    const QByteArray query = "/search?q=dark%20%26%20bright%20%C3%BC";
    server.route(query, htmlPage("Results"));
    const QList<Event> search = load([&] { control->GOSEARCH(); });
    EXPECT_EQ(control->LOCATIONURL(), QStringLiteral("corvanth:search"));
    EXPECT_EQ(titleAtCompletion(search), QStringLiteral("Search the web"));
    EXPECT_EQ(control->LOCATIONNAME(), QStringLiteral("Search the web"));

    load([&] {
        // The click is put off with setTimeout so that the script can return its value to
        // runScript before the navigation replaces the page it runs in.
        runScript(QStringLiteral("document.getElementById('query').value = 'dark & bright ü';"
                                 "setTimeout(() => document.getElementById('go').click());"));
    });
    // One request in all, though two pages were loaded: the search page itself does not come from
    // the server.
    ASSERT_EQ(server.pageRequests().size(), 1);
    EXPECT_EQ(server.pageRequests().first().path, query);
    // The address as it travels, so that it can be stored and typed again as it is.
    EXPECT_EQ(control->LOCATIONURL(), server.url(query));
    EXPECT_EQ(control->LOCATIONNAME(), QStringLiteral("Results"));
}

TEST_F(BrowserControlTest, AnAddressThatCannotBeLoadedStillRaisesTheEvents) {
    // Listening on port 0 makes the system pick a free port. Closing the server again leaves an
    // address where the connection is refused. The port must be read before close(), after which
    // serverPort() returns 0.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("http://127.0.0.1:%1/gone").arg(closed.serverPort());
    closed.close();

    // The engine's error page stands under the address that failed; an empty address gives
    // the empty page.
    const struct {
        QString target;
        QString location;
    } cases[] = {{address, address}, {QString(), QStringLiteral("about:blank")}};
    for (const auto& c : cases) {
        const QList<Event> failed = load([&] { control->NAVIGATE(c.target); });
        const QStringList order = only(failed, kLoadEvents);
        ASSERT_GE(order.size(), 3) << c.target.toStdString();
        EXPECT_EQ(order.first(), QStringLiteral("DOWNLOADBEGIN"));
        EXPECT_EQ(order.last(), QStringLiteral("DOWNLOADCOMPLETE"));
        EXPECT_TRUE(order.contains(QStringLiteral("TITLECHANGE")));
        EXPECT_EQ(control->LOCATIONURL(), c.location);
        EXPECT_EQ(locationsAtTitles(failed).last(), c.location);
    }
}

TEST_F(BrowserControlTest, DamagedStateGivesDefaultsAWarningAndAWorkingControl) {
    // Replaces the file from SetUp with one whose second line has no `=`. The existing control has
    // read the good file already, which is why a new one is created below.
    QFile state(QDir(folder.path()).filePath(QStringLiteral("BROWSER.STG")));
    ASSERT_TRUE(state.open(QIODevice::WriteOnly | QIODevice::Truncate));
    state.write("[Browser/HTML]\nSearchAddress\n");
    state.close();

    QStringList warnings;
    // Installed only around the creation. The lambda refers to the local `warnings`, so the
    // previous handler must be back in place before this test ends.
    auto previous = corvanth::wcl::setErrorHandler([&](const corvanth::wcl::ErrorReport& r) {
        if (r.severity == corvanth::wcl::ErrorReport::Severity::Warning)
            warnings.append(r.description);
        return corvanth::wcl::ErrorAnswer::Ignore;
    });
    // The new control is built completely before the assignment destroys the old one.
    control = createControl();
    corvanth::wcl::setErrorHandler(std::move(previous));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("BROWSER.STG")));
    EXPECT_EQ(control->settings(), corvanth::browsercontrol::BrowserSettings{});

    server.route("/plain", htmlPage("Plain"));
    load([&] { control->NAVIGATE(server.url("/plain")); });
    EXPECT_EQ(control->LOCATIONNAME(), QStringLiteral("Plain"));

    // Without a search address the search page says so instead of going anywhere.
    load([&] { control->GOSEARCH(); });
    // No navigation is expected here, so the click can run directly and the last expression can
    // read the notice's state after it. A `hidden` of false means the notice is showing.
    const QVariant noticeHidden =
        runScript(QStringLiteral("document.getElementById('query').value = 'x';"
                                 "document.getElementById('go').click();"
                                 "document.getElementById('notice').hidden"));
    EXPECT_EQ(noticeHidden, QVariant(false));
    EXPECT_EQ(control->LOCATIONURL(), QStringLiteral("corvanth:search"));
}

TEST_F(BrowserControlTest, BrowsingLeavesNothingOnDisk) {
    // Gives the engine several things to keep: local storage, a cookie set by script, a cookie set
    // by header and a response that may be cached.
    server.route("/keeps",
                 {htmlPage("Keeps", "<script>localStorage.setItem('k', 'v');"
                                    "document.cookie = 'c=1; max-age=99999';</script>"),
                  "Set-Cookie: s=1; Max-Age=99999\r\nCache-Control: max-age=3600\r\n", false});
    load([&] { control->NAVIGATE(server.url("/keeps")); });
    // Shows that storage works while the page is open. Otherwise an empty disk could simply mean
    // that the script had failed.
    EXPECT_EQ(runScript(QStringLiteral("localStorage.getItem('k')")).toString(),
              QStringLiteral("v"));
    // The control goes before the search, so that files written while it closes are found too.
    control.reset();
    QCoreApplication::processEvents();

    QStringList written;
    // QDir::Hidden is needed because names that begin with a dot, such as .pki, are skipped
    // without it.
    QDirIterator it(testHomeFolder(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The engine's profile folders, and the certificate store Chromium keeps in the home
        // folder.
        if (path.contains(QStringLiteral("QtWebEngine"), Qt::CaseInsensitive) ||
            path.contains(QStringLiteral(".pki")))
            written.append(path);
    }
    EXPECT_TRUE(written.isEmpty()) << written.join('\n').toStdString();
    const QStringList inFolder =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(inFolder, QStringList{QStringLiteral("BROWSER.STG")});
}

TEST(SearchPage, TheAddressStaysOneScriptStringWhateverItHolds) {
    // The second address tries to close the script element, the third to end the string with a
    // backslash, a quote and U+2028, a line separator. The last one is empty and must still give a
    // valid string.
    const QString addresses[] = {
        QStringLiteral("http://127.0.0.1/s?q="),
        QStringLiteral("http://127.0.0.1/s?a=\"</script><script>alert(1)</script>&q="),
        QStringLiteral("http://127.0.0.1/s?a=\\';alert(2);//\u2028&q="),
        QString(),
    };
    const QByteArray opening = "const searchAddress = ";
    for (const QString& address : addresses) {
        const QByteArray page = corvanth::browsercontrol::searchPageHtml(address);
        // The one match is the page's own closing tag. The second address holds two more, so
        // inserting it unescaped would give three.
        EXPECT_EQ(page.count("</script>"), 1) << address.toStdString();
        const qsizetype from = page.indexOf(opening) + opening.size();
        // If the opening is missing, indexOf returns -1 and `from` is one less than the opening's
        // size, which fails here.
        ASSERT_GE(from, opening.size());
        const QByteArray literal = page.mid(from, page.indexOf(";\n", from) - from);
        QJsonParseError error;
        // QJsonDocument accepts only an array or an object at the top, so the literal is put in
        // brackets. Parsing it back must give the address unchanged, which shows that escaping
        // lost nothing.
        const QJsonDocument parsed = QJsonDocument::fromJson("[" + literal + "]", &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << literal.constData();
        EXPECT_EQ(parsed.array().at(0).toString(), address);
    }
}

TEST_F(BrowserControlTest, APageForANewWindowOpensInTheControl) {
    server.route("/opener",
                 htmlPage("Opener", "<a id=\"new\" target=\"_blank\" href=\"/opened\">new</a>"));
    server.route("/opened", htmlPage("Opened"));
    server.route("/scripted", htmlPage("Scripted"));
    load([&] { control->NAVIGATE(server.url("/opener")); });
    const QList<Event> opened = load([&] {
        // A link with target "_blank" asks for a new window. `load` waits for an event of this
        // control, so it succeeds only if the page opens here.
        runScript(QStringLiteral("setTimeout(() => document.getElementById('new').click())"));
    });
    EXPECT_EQ(control->LOCATIONURL(), server.url("/opened"));
    EXPECT_EQ(titleAtCompletion(opened), QStringLiteral("Opened"));
    // The same through window.open, where a script and not a link asks for the window.
    load([&] { runScript(QStringLiteral("setTimeout(() => window.open('/scripted'))")); });
    EXPECT_EQ(control->LOCATIONURL(), server.url("/scripted"));
}
