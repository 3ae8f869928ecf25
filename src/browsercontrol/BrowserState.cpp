// Web-browser control layer: reading and writing the stored initial state (BROWSER.STG).
#include "BrowserState.h"

#include "wcl/ErrorHandler.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

namespace corvanth::browsercontrol {

// Converts the control's settings to and from a small line-based UTF-8 text and keeps that text in
// a folder. Reading is strict: parse() gives either complete settings or the reason for the first
// fault it meets, and load() turns that reason into a warning and default settings. Writing goes
// through save(), which checks the address before format() lays it out, since format() itself
// checks nothing. Both directions share header(), the key name and isUsableAddress(), so a change
// to one of these changes what is written and what is accepted together.
const QString BrowserState::kFileName = QStringLiteral("BROWSER.STG");
const QString BrowserState::kStorage = QStringLiteral("Browser");
const QString BrowserState::kObject = QStringLiteral("HTML");

namespace {

const QString kSearchAddressKey = QStringLiteral("SearchAddress");

QString header() {
    return QLatin1Char('[') + BrowserState::kStorage + QLatin1Char('/') + BrowserState::kObject +
           QLatin1Char(']');
}

// The search page appends the query to this text, so it has to be an absolute address.
bool isUsableAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.isRelative();
}

} // namespace

std::optional<BrowserSettings> BrowserState::parse(const QByteArray& text, QString* error) {
    // Lets each check leave parse() in one statement; a caller that passes a null `error` just
    // gets no reason.
    auto fail = [error](const QString& why) -> std::optional<BrowserSettings> {
        if (error)
            *error = why;
        return std::nullopt;
    };

    // Stateless makes a multi-byte sequence cut off at the end of the text count as an error,
    // instead of being held back for a next call. The error flag is valid only after the decoded
    // text has been assigned to a QString.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder(text);
    if (decoder.hasError())
        return fail(QStringLiteral("it is not UTF-8 text"));
    // A byte order mark left in place would make the first line differ from the header.
    if (decoded.startsWith(QChar(0xFEFF)))
        decoded.remove(0, 1);

    QStringList lines = decoded.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // Splitting empty text still yields one empty line, so first() is valid and an empty file
    // fails here.
    if (lines.first() != header())
        return fail(QStringLiteral("its first line is not %1").arg(header()));

    BrowserSettings settings;
    bool haveSearchAddress = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const QString where = QStringLiteral("line %1: ").arg(i + 1);
        if (line.isEmpty())
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return fail(where + QStringLiteral("not a key=value line"));
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (key != kSearchAddressKey)
            return fail(where + QStringLiteral("unknown key %1").arg(key));
        if (haveSearchAddress)
            return fail(where + QStringLiteral("%1 given twice").arg(key));
        if (!isUsableAddress(value))
            return fail(where + QStringLiteral("%1 is not an absolute address").arg(key));
        settings.searchAddress = value;
        haveSearchAddress = true;
    }
    if (!haveSearchAddress)
        return fail(QStringLiteral("it holds no %1").arg(kSearchAddressKey));
    return settings;
}

QByteArray BrowserState::format(const BrowserSettings& settings) {
    return (header() + QLatin1Char('\n') + kSearchAddressKey + QLatin1Char('=') +
            settings.searchAddress + QLatin1Char('\n'))
        .toUtf8();
}

BrowserSettings BrowserState::load(const QString& folder) {
    const QString path = QDir(folder).filePath(kFileName);
    const QString fallback = QStringLiteral("; the web browser starts with its default settings.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        wcl::reportWarning(QStringLiteral("The browser state file %1 cannot be read (%2)")
                               .arg(QDir::toNativeSeparators(path), file.errorString()) +
                           fallback);
        return {};
    }
    QString why;
    const auto settings = parse(file.readAll(), &why);
    if (!settings) {
        wcl::reportWarning(QStringLiteral("The browser state file %1 is damaged: %2")
                               .arg(QDir::toNativeSeparators(path), why) +
                           fallback);
        return {};
    }
    return *settings;
}

bool BrowserState::save(const QString& folder, const BrowserSettings& settings, QString* error) {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // A line break inside the address would split its line in the file, and parse() would then
    // refuse or misread the rest.
    if (!isUsableAddress(settings.searchAddress) ||
        settings.searchAddress.contains(QLatin1Char('\n')) ||
        settings.searchAddress.contains(QLatin1Char('\r')))
        return fail(QStringLiteral("the search address is not an absolute address"));

    QSaveFile file(QDir(folder).filePath(kFileName));
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const QByteArray bytes = format(settings);
    // QSaveFile replaces the old file only in commit(). After a short write commit() is not
    // reached, and the destructor discards the new data.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace corvanth::browsercontrol
