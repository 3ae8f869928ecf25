// Application frame: start-up (APP), the closing of the tables, and the connection of the table
// engine's errors to the window library's error handler.
#include "App.h"

#include "Bookmarks.h"
#include "Hello.h"
#include "Menus.h"
#include "ProgramState.h"
#include "Shell.h"
#include "TextRules.h"
#include "app/layouts/TableLayouts.h"

#include "browsercontrol/Registration.h"
#include "table/Paths.h"
#include "table/Table.h"
#include "wcl/ControlRegistry.h"
#include "wcl/ErrorHandler.h"
#include "wcl/Services.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QStringList>

#include <future>
#include <system_error>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace corvanth::app {

using table::Table;
using table::TableError;

namespace {

constexpr std::size_t kSettingsItems = 20;

// A start-up notice: no owner window, the stop icon, OK.
void stopNotice(const QString& title, const QString& text) {
    wcl::TEXTBOX(nullptr, title, text, 16).SHOW();
}

void closeTable(std::unique_ptr<Table>& t) {
    if (!t)
        return;
    if (t->isOpen())
        t->close();
    t.reset();
}

} // namespace

std::unique_ptr<Table>& tableObject(KbTable t) {
    ProgramState& s = state();
    switch (t) {
    case KbTable::DrumeDbt:
        return s.drumeDbt;
    case KbTable::DrumeDbf:
        return s.drumeDbf;
    case KbTable::QuistDbf:
        return s.quistDbf;
    case KbTable::QuistDbt:
        return s.quistDbt;
    case KbTable::QuistNtx:
        return s.quistNtx;
    case KbTable::MorvelDbf:
        return s.morvelDbf;
    case KbTable::MorvelDbt:
        return s.morvelDbt;
    case KbTable::HalvorenDbf:
        return s.halvorenDbf;
    case KbTable::TeskDbf:
        return s.teskDbf;
    }
    return s.drumeDbt;
}

APP::APP(std::filesystem::path folder, std::shared_ptr<table::FileIO> io)
    : folder_(std::move(folder)), io_(std::move(io)) {}

APP::~APP() = default;

void APP::openInto(KbTable t) {
    tableObject(t) = openForStartup(folder_.string(), io_, t, repairs_);
}

// Step 2: the settings, item n from record n, as stored.
void APP::loadSettings() {
    ProgramState& s = state();
    openInto(KbTable::DrumeDbt);
    Table& settings = *s.drumeDbt;
    settings.goTop();
    for (; !settings.eof(); settings.skip())
        s.settings.push_back(settings.readText(field::ART));
}

void APP::GETMETAPHORS() {
    ProgramState& s = state();
    s.metaphors.clear();
    for (std::size_t i = 21; i <= s.settings.size(); ++i) {
        const std::string t = trimRight(s.settings[i - 1]);
        if (textMatches(t, "Reserved"))
            continue;
        // p: the 1-based position of the first "|", 0 when there is none. The name is the
        // text before " | "; a cut of zero or fewer characters is empty.
        const auto bar = t.find('|');
        const long p = bar == std::string::npos ? 0 : static_cast<long>(bar) + 1;
        Metaphor m;
        if (p - 2 > 0)
            m.name = t.substr(0, static_cast<std::size_t>(p - 2));
        const auto from = static_cast<std::size_t>(p + 1);
        m.number = from < t.size() ? narrow16(numericValue(std::string_view(t).substr(from))) : 0;
        s.metaphors.push_back(std::move(m));
    }
}

// Step 4: the tables after the settings, in start-up order (DRUME.DBF, QUIST.DBF, QUIST.DBT,
// QUIST.NTX, MORVEL.DBF, MORVEL.DBT, HALVOREN.DBF, TESK.DBF), as checkForStartup opens them.
void APP::openKnowledgeTables() {
    for (KbTable t : allTables())
        if (t != KbTable::DrumeDbt)
            openInto(t);
}

// Attaches the three indexes; an index file that is missing or damaged, or out of step, joins
// the repairs (attachIndexForStartup).
void APP::SETINDEXES(StartupErrorScope& errors) {
    for (const IndexLayout& index : indexLayouts())
        attachIndexForStartup(folder_.string(), index, *tableObject(index.table), repairs_, errors);
}

// After every check: the repairs, each recorded in the error log, then the rebuild that the
// settings ask for.
void APP::makeRepairs() {
    ProgramState& s = state();
    repairs_.run([this](const std::string& done) {
        appendToStartupLog(QString::fromLatin1(kRepairedTitle), QString::fromStdString(done));
    });
    const bool rebuild =
        s.settings.size() >= 2 && settingMatches(s.settings[1], IndexRebuildMarker);
    if (rebuild) {
        for (const IndexLayout& index : indexLayouts())
            tableObject(index.table)->rebuildIndex();
        s.drumeDbt->goTo(2);
        s.drumeDbt->write(field::ART, std::string(IndexBuiltMarker));
        s.drumeDbt->commit();
    }
}

// Step 6: DRUME.DBF whole into ProbeTermList, then closed for good.
void APP::loadProbeTerms() {
    ProgramState& s = state();
    s.probeTerms.clear();
    s.focusedKeys.clear();
    s.fuzzyKeys.clear();
    Table& terms = *s.drumeDbf;
    const FieldByName sorites{terms, field::SORITES}, matrix{terms, field::MATRIX},
        sigmoid{terms, field::SIGMOID}, heap{terms, field::HEAP};
    // As many rows as records at most: the lists are made at their size, not grown to it.
    s.probeTerms.reserve(terms.recordCount());
    s.focusedKeys.reserve(terms.recordCount());
    s.fuzzyKeys.reserve(terms.recordCount());
    terms.goTop();
    for (; !terms.eof(); terms.skip()) {
        ProbeTermRow row;
        row.term = sorites.text();
        row.number = narrow16(matrix.number());
        row.focusedKey = narrow16(sigmoid.number());
        row.fuzzyKey = narrow16(heap.number());
        s.focusedKeys.push_back(row.focusedKey);
        s.fuzzyKeys.push_back(row.fuzzyKey);
        s.probeTerms.push_back(std::move(row));
    }
    closeTable(s.drumeDbf);
}

void APP::LOADURLS() {
    markBookmarkListDue();
}

std::optional<TableError> APP::openKnowledgeBase(const std::function<void()>& alongside) {
    ProgramState& s = state();
    StartupErrorScope errors;
    try {
        s.settings.clear();
        repairs_ = {};
        loadSettings();
        const auto rest = [&] {
            GETMETAPHORS();
            openKnowledgeTables();
            SETINDEXES(errors);
            addIndexRepairs([](KbTable t) -> Table& { return *tableObject(t); }, repairs_);
            loadProbeTerms();
            LOADURLS();
            makeRepairs();
        };
        // The rest on a thread of its own while `alongside` runs here (here after it when no
        // thread can be had): the settings stay as they are from now on, and nothing else of
        // what the rest fills in is read until it ends.
        std::future<void> running;
        try {
            running = std::async(std::launch::async, rest);
        } catch (const std::system_error&) {
        }
        if (alongside)
            alongside();
        if (running.valid())
            running.get();
        else
            rest();
        s.relataEmpty = false;
        return std::nullopt;
    } catch (const table::TableAbort& abort) {
        repairs_ = {};
        s.bookmarkListDue = false; // start-up stops: nothing reads the list
        closeAllTables();
        return errors.first() ? *errors.first() : abort.error;
    }
}

int APP::START() {
    ProgramState& s = state();
    // The shell is made while the tables are opened and checked (it reads only the settings,
    // there by then); it shows only once every check has passed.
    VELK_SHELLWINDOW* shellWindow = nullptr;
    const auto makeShell = [&] {
        shellWindow = new VELK_SHELLWINDOW(nullptr);
        shellWindow->setMENU(std::make_unique<MAINMENU>(shellWindow));
        shellWindow->STATUSBAROBJ()->MESSAGETIMEOUT(8000);
    };
    if (const auto failure = openKnowledgeBase(makeShell)) {
        if (shellWindow) { // made, never shown
            shellWindow->DESTROY();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        startupStop(tableFailureText(*failure, folder_));
        return 1;
    }
#if defined(__GLIBC__)
    // What the opening's thread allocated and freed is handed back, not kept beside the
    // memory the windows take from here on.
    malloc_trim(0);
#endif
    connectTableErrors();
    if (s.settings.size() < kSettingsItems) {
        // Items are read by number up to 20; a shorter table is the knowledge base's fault.
        wcl::ErrorReport report;
        report.description =
            QStringLiteral("The settings table DRUME.DBT in %1 holds %2 records; "
                           "Corvanth needs at least %3.")
                .arg(QString::fromStdString(std::filesystem::absolute(folder_).string()))
                .arg(s.settings.size())
                .arg(kSettingsItems);
        wcl::reportError(report);
    }

    s.shell = shellWindow;
    // Where the user left the shell is the user's, kept with the user's configuration.
    shellWindow->REMEMBERPLACE(QStringLiteral("corvanth"));
    applyHistoryRule(*shellWindow->menu());

    if (s.settings.size() < 5 || !settingMatches(s.settings[4], WelcomeMarker))
        INITIALIZE();

    int exitCode = 0;
    if (__CHECKOCX(QStringLiteral("Shell.Explorer"))) {
        QEventLoop loop;
        QObject::connect(shellWindow, &wcl::Window::windowClosed, &loop, &QEventLoop::quit);
        shellWindow->SHOW();
        loop.exec();
    } else {
        startupStop(missingControlText());
        shellWindow->DESTROY();
        exitCode = 1;
    }
    s.shell = nullptr;
    closeAllTables();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return exitCode;
}

void APP::appendToStartupLog(const QString& title, const QString& text) const {
    wcl::appendToErrorLog(title, text, QString::fromStdString(folder_.string()));
}

void APP::startupStop(const QString& text) const {
    appendToStartupLog(QStringLiteral("ERROR"), text);
    stopNotice(QStringLiteral("Message"), unbreakablePaths(text));
}

void APP::INITIALIZE() {
    auto* welcome = new HELLO(nullptr);
    welcome->SHOW();
}

QString APP::tableFailureText(const TableError& error, const std::filesystem::path& folder) {
    const std::string name = std::filesystem::path(error.file).filename().string();
    const QString file = QString::fromStdString(name);
    const QString where = QString::fromStdString(std::filesystem::absolute(folder).string());
    // The engine names files by their paths; the notice names the folder once.
    QString detail = QString::fromStdString(error.message);
    for (const std::filesystem::path& f : {folder, std::filesystem::absolute(folder)})
        detail.replace(QString::fromStdString((f / "").string()), QString());
    QString what;
    switch (error.kind) {
    case TableError::Kind::NotFound:
        what = QStringLiteral("is missing");
        break;
    case TableError::Kind::InUse:
        what = QStringLiteral("is in use by another program (is Corvanth already running?)");
        break;
    case TableError::Kind::Damaged:
        what = QStringLiteral("is damaged (%1)").arg(detail);
        break;
    case TableError::Kind::Io:
    case TableError::Kind::Usage:
        what = QStringLiteral("cannot be read (%1)").arg(detail);
        break;
    }
    QString kind = QStringLiteral("memo file");
    for (KbTable t : allTables())
        if (table::sameNameIgnoringCase(name, std::string(layout(t).fileName)))
            kind = QStringLiteral("table file");
    for (const IndexLayout& index : indexLayouts())
        if (table::sameNameIgnoringCase(name, std::string(index.fileName)))
            kind = QStringLiteral("index file");
    return QStringLiteral("Corvanth cannot start: the %1 %2 in the working folder %3 %4.")
        .arg(kind, file, where, what);
}

QString APP::missingControlText() {
    const QStringList helper = browsercontrol::webEngineHelperCandidates();
    if (helper.isEmpty())
        return QStringLiteral("Corvanth cannot show web pages and stops: it needs Qt WebEngine and "
                              "its helper program QtWebEngineProcess, which was not found (looked "
                              "for at no place: this build has no Qt WebEngine).");
    return QStringLiteral("Corvanth cannot show web pages and stops: it needs Qt WebEngine, its "
                          "helper program QtWebEngineProcess and Corvanth's browser module, and "
                          "one of them was not found (the helper program was looked for at %1, "
                          "the module at %2).")
        .arg(helper.join(QStringLiteral(", ")),
             browsercontrol::engineModuleCandidates().join(QStringLiteral(", ")));
}

QString unbreakablePaths(QString text) {
    text.replace(QLatin1Char('/'), QStringLiteral("/\u2060"));
    return text;
}

bool __CHECKOCX(const QString& className) {
    return wcl::ControlRegistry::instance().canOpenClassKey(QStringLiteral("Software\\Classes\\") +
                                                            className);
}

void closeExitTables() {
    // Nothing reads BookmarkList once its tables are closed: a build still due is not made.
    state().bookmarkListDue = false;
    for (KbTable t : {KbTable::QuistDbf, KbTable::QuistDbt, KbTable::QuistNtx, KbTable::MorvelDbt,
                      KbTable::MorvelDbf, KbTable::HalvorenDbf, KbTable::TeskDbf})
        closeTable(tableObject(t));
}

void closeAllTables() {
    closeExitTables();
    closeTable(state().drumeDbf);
    closeTable(state().drumeDbt);
}

void connectTableErrors() {
    table::setErrorHook([](const TableError& e) {
        wcl::ErrorReport report;
        report.description = QString::fromStdString(e.message);
        report.canRetry = e.canRetry;
        report.canIgnore = true;
        switch (wcl::reportError(report)) {
        case wcl::ErrorAnswer::Retry:
            return table::ErrorAnswer::Retry;
        case wcl::ErrorAnswer::Ignore:
            return table::ErrorAnswer::Ignore;
        case wcl::ErrorAnswer::Abort:
            break;
        }
        return table::ErrorAnswer::Abort;
    });
    static bool abortActionAdded = false;
    if (!abortActionAdded) {
        wcl::addAbortAction(closeAllTables);
        abortActionAdded = true;
    }
}

} // namespace corvanth::app
