// Browser tests: reading and writing the stored state file BROWSER.STG.
#include "browsercontrol/BrowserState.h"
#include "wcl/ErrorHandler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using corvanth::browsercontrol::BrowserSettings;
using corvanth::browsercontrol::BrowserState;

namespace {

// Records the reports that reach the error handler while it lives.
class RecordedReports {
public:
    // The handler captures `this`, so it may stay installed only as long as the object lives.
    // Answering Ignore lets the code under test carry on after its report.
    RecordedReports() {
        previous_ = corvanth::wcl::setErrorHandler([this](const corvanth::wcl::ErrorReport& r) {
            reports.append(r);
            return corvanth::wcl::ErrorAnswer::Ignore;
        });
    }
    // Recorders must end in the reverse order of their creation, which scopes ensure, because each
    // puts back the handler it found.
    ~RecordedReports() { corvanth::wcl::setErrorHandler(std::move(previous_)); }
    QList<corvanth::wcl::ErrorReport> reports;

private:
    corvanth::wcl::ErrorHandlerFunction previous_;
};

// Returns void because the ASSERT macros need that. A failure marks the test as failed but leaves
// only this function, so the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

TEST(BrowserState, ReadsTheSearchAddressInEveryLineEndAndWithAByteOrderMark) {
    // The value itself holds two `=` and a letter outside ASCII, so the line has to be split at
    // its first `=` only and the rest decoded as UTF-8.
    const QString address = QStringLiteral("http://127.0.0.1:8080/find?über=1&q=");
    const QByteArray cases[] = {
        "[Browser/HTML]\nSearchAddress=" + address.toUtf8() + "\n",
        "[Browser/HTML]\r\nSearchAddress=" + address.toUtf8() + "\r\n",
        "\xEF\xBB\xBF[Browser/HTML]\nSearchAddress=" + address.toUtf8(),
        "[Browser/HTML]\n\nSearchAddress=" + address.toUtf8() + "\n\n",
    };
    // Besides the line ends, the cases cover a last line without one and blank lines between and
    // after the entries.
    for (const QByteArray& text : cases) {
        QString error;
        const auto settings = BrowserState::parse(text, &error);
        ASSERT_TRUE(settings) << text.constData() << ": " << error.toStdString();
        EXPECT_EQ(settings->searchAddress, address) << text.constData();
    }
}

TEST(BrowserState, RejectsDamagedText) {
    const struct {
        QByteArray text;
        const char* errorPart;
    } cases[] = {
        {"", "first line"},
        {"SearchAddress=http://127.0.0.1/?q=\n", "first line"},
        {"[Browser/Other]\nSearchAddress=http://127.0.0.1/?q=\n", "first line"},
        {"[Browser/HTML]\n", "no SearchAddress"},
        {"[Browser/HTML]\nSearchAddress http://127.0.0.1/?q=\n", "line 2"},
        {"[Browser/HTML]\n=http://127.0.0.1/?q=\n", "line 2"},
        {"[Browser/HTML]\nSearchAdress=http://127.0.0.1/?q=\n", "unknown key"},
        {"[Browser/HTML]\nSearchAddress=http://a/?q=\nSearchAddress=http://b/?q=\n", "twice"},
        {"[Browser/HTML]\nSearchAddress=search?q=\n", "absolute"},
        {"[Browser/HTML]\nSearchAddress=\n", "absolute"},
        {"[Browser/HTML]\nSearchAddress=http://127.0.0.1/\xFF?q=\n", "UTF-8"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(BrowserState::parse(c.text, &error)) << c.text.constData();
        EXPECT_TRUE(error.contains(QLatin1String(c.errorPart))) << error.toStdString();
    }
}

TEST(BrowserState, SaveThenLoadGivesTheSameSettingsWithoutWarning) {
    QTemporaryDir folder;
    const BrowserSettings settings{QStringLiteral("http://127.0.0.1:9/search?lang=en&q=")};
    QString error;
    ASSERT_TRUE(BrowserState::save(folder.path(), settings, &error)) << error.toStdString();

    QFile file(QDir(folder.path()).filePath(QStringLiteral("BROWSER.STG")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the exact bytes: no byte order mark, plain \n as line end and one after the last
    // entry.
    EXPECT_EQ(file.readAll(),
              "[Browser/HTML]\nSearchAddress=" + settings.searchAddress.toUtf8() + "\n");

    // Created after the save, so it records only what load reports.
    RecordedReports recorded;
    EXPECT_EQ(BrowserState::load(folder.path()), settings);
    EXPECT_TRUE(recorded.reports.isEmpty());
}

TEST(BrowserState, SaveRefusesWhatCouldNotBeReadBackAndKeepsTheOldFile) {
    QTemporaryDir folder;
    const BrowserSettings good{QStringLiteral("http://127.0.0.1/?q=")};
    ASSERT_TRUE(BrowserState::save(folder.path(), good, nullptr));
    // The first address contains a line break. Written as it is, it would put a second
    // SearchAddress line in the file, which parse rejects as "twice". The other two are not
    // absolute.
    for (const QString& bad : {QStringLiteral("http://127.0.0.1/?a=1\nSearchAddress=x&q="),
                               QStringLiteral("relative?q="), QString()}) {
        QString error;
        EXPECT_FALSE(BrowserState::save(folder.path(), {bad}, &error)) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    // A folder that does not exist makes the save fail as well, here with no place given for the
    // error text.
    EXPECT_FALSE(
        BrowserState::save(folder.path() + QStringLiteral("/no/such/folder"), good, nullptr));
    RecordedReports recorded;
    // The refused saves must not have touched the file, so the first settings still load.
    EXPECT_EQ(BrowserState::load(folder.path()), good);
}

TEST(BrowserState, MissingOrDamagedFileGivesDefaultsAndOneWarningNamingTheFile) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("BROWSER.STG"));
    // The binary text is given its length of 7, as a plain C string would end at its leading zero
    // byte. "bad line" holds a valid address first and must still give the defaults, not half of
    // the file.
    const struct {
        const char* name;
        bool write;
        QByteArray text;
    } cases[] = {
        {"missing", false, {}},
        {"binary", true, QByteArray("\x00\x01\x02\xD0\xCF\x11\xE0", 7)},
        {"bad line", true, "[Browser/HTML]\nSearchAddress=http://127.0.0.1/?q=\ngarbage\n"},
    };
    for (const auto& c : cases) {
        // Clears away the file of the case before. The result is ignored, since in the first round
        // there is nothing to remove.
        QFile::remove(path);
        if (c.write)
            writeFile(path, c.text);
        // A new recorder per round, so the single report counted below belongs to this case.
        RecordedReports recorded;
        EXPECT_EQ(BrowserState::load(folder.path()), BrowserSettings{}) << c.name;
        ASSERT_EQ(recorded.reports.size(), 1) << c.name;
        EXPECT_EQ(recorded.reports[0].severity, corvanth::wcl::ErrorReport::Severity::Warning);
        EXPECT_TRUE(recorded.reports[0].description.contains(QStringLiteral("BROWSER.STG")))
            << recorded.reports[0].description.toStdString();
    }
}
