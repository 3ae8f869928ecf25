// Application frame: start-up (APP), the closing of the tables, and the connection of the table
// engine's errors to the window library's error handler.
#include "App.h"

#include "Bookmarks.h"
#include "Hello.h"
#include "Menus.h"
#include "ProgramState.h"
#include "Shell.h"
#include "TableLayouts.h"
#include "TextRules.h"

#include "table/Table.h"
#include "wcl/ControlRegistry.h"
#include "wcl/ErrorHandler.h"
#include "wcl/Services.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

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

// While start-up opens and reads the tables, a failing table operation ends start-up: the hook
// keeps the first report and answers Abort, which makes the engine throw.
class StartupErrorScope {
public:
    StartupErrorScope() {
        table::setErrorHook([this](const TableError& e) {
            if (!first_)
                first_ = e;
            return table::ErrorAnswer::Abort;
        });
    }
    ~StartupErrorScope() { table::setErrorHook({}); }
    StartupErrorScope(const StartupErrorScope&) = delete;
    StartupErrorScope& operator=(const StartupErrorScope&) = delete;
    const std::optional<TableError>& first() const { return first_; }

private:
    std::optional<TableError> first_;
};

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
    const std::string path = (folder_ / std::string(layout(t).fileName)).string();
    auto opened = Table::open(path, io_);
    if (!opened) // an engine that gives up instead of throwing
        throw table::TableAbort(
            {TableError::Kind::Io, path, 0, path + " could not be opened", "open", false});
    tableObject(t) = std::move(opened);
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

// Step 4, in the order the tables are listed.
void APP::openKnowledgeTables() {
    for (KbTable t :
         {KbTable::DrumeDbf, KbTable::QuistDbf, KbTable::QuistDbt, KbTable::QuistNtx,
          KbTable::MorvelDbf, KbTable::MorvelDbt, KbTable::HalvorenDbf, KbTable::TeskDbf})
        openInto(t);
}

void APP::SETINDEXES() {
    ProgramState& s = state();
    const bool rebuild =
        s.settings.size() >= 2 && settingMatches(s.settings[1], IndexRebuildMarker);
    // All three are attached before the first is rebuilt, so that a missing or damaged index
    // file stops start-up before anything has been written.
    for (const IndexLayout& index : indexLayouts())
        tableObject(index.table)->attachIndex(std::string(index.baseName));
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
    terms.goTop();
    for (; !terms.eof(); terms.skip()) {
        ProbeTermRow row;
        row.term = terms.readText(field::SORITES);
        row.number = narrow16(terms.readNumber(field::MATRIX));
        row.focusedKey = narrow16(terms.readNumber(field::SIGMOID));
        row.fuzzyKey = narrow16(terms.readNumber(field::HEAP));
        s.focusedKeys.push_back(row.focusedKey);
        s.fuzzyKeys.push_back(row.fuzzyKey);
        s.probeTerms.push_back(std::move(row));
    }
    closeTable(s.drumeDbf);
}

void APP::LOADURLS() {
    rebuildBookmarkList();
}

std::optional<TableError> APP::openKnowledgeBase() {
    ProgramState& s = state();
    StartupErrorScope errors;
    try {
        s.settings.clear();
        loadSettings();
        GETMETAPHORS();
        openKnowledgeTables();
        SETINDEXES();
        loadProbeTerms();
        LOADURLS();
        s.relataEmpty = false;
        return std::nullopt;
    } catch (const table::TableAbort& abort) {
        closeAllTables();
        return errors.first() ? *errors.first() : abort.error;
    }
}

int APP::START() {
    ProgramState& s = state();
    if (const auto failure = openKnowledgeBase()) {
        stopNotice(QStringLiteral("Message"), tableFailureText(*failure, folder_));
        return 1;
    }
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

    auto* shellWindow = new VELK_SHELLWINDOW(nullptr);
    s.shell = shellWindow;
    shellWindow->setMENU(std::make_unique<MAINMENU>(shellWindow));
    shellWindow->STATUSBAROBJ()->MESSAGETIMEOUT(8000);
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
        stopNotice(QStringLiteral("Message"),
                   QStringLiteral("Corvanth requires the Internet Explorer 3.0 ActiveX Control!"));
        shellWindow->DESTROY();
        exitCode = 1;
    }
    s.shell = nullptr;
    closeAllTables();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return exitCode;
}

void APP::INITIALIZE() {
    auto* welcome = new HELLO(nullptr);
    welcome->SHOW();
}

QString APP::tableFailureText(const TableError& error, const std::filesystem::path& folder) {
    const QString file =
        QString::fromStdString(std::filesystem::path(error.file).filename().string());
    const QString where = QString::fromStdString(std::filesystem::absolute(folder).string());
    QString what;
    switch (error.kind) {
    case TableError::Kind::NotFound:
        what = QStringLiteral("is missing");
        break;
    case TableError::Kind::InUse:
        what = QStringLiteral("is in use by another program");
        break;
    case TableError::Kind::Damaged:
        what = QStringLiteral("is damaged (%1)").arg(QString::fromStdString(error.message));
        break;
    case TableError::Kind::Io:
    case TableError::Kind::Usage:
        what = QStringLiteral("cannot be read (%1)").arg(QString::fromStdString(error.message));
        break;
    }
    return QStringLiteral("Corvanth cannot start: the table file %1 in the working folder %2 %3.")
        .arg(file, where, what);
}

bool __CHECKOCX(const QString& className) {
    return wcl::ControlRegistry::instance().canOpenClassKey(QStringLiteral("Software\\Classes\\") +
                                                            className);
}

void closeExitTables() {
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
