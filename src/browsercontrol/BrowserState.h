// Web-browser control layer: the control's stored initial state, kept in the working folder as
// the small text file BROWSER.STG. The first line names the storage and the object inside it
// ("[Browser/HTML]"); `key=value` lines follow. SearchAddress is the address to which the search
// page appends the URL-encoded query.
#pragma once

#include <QString>

#include <optional>

namespace corvanth::browsercontrol {

struct BrowserSettings {
    QString searchAddress;

    bool operator==(const BrowserSettings&) const = default;
};

class BrowserState {
public:
    static const QString kFileName; // "BROWSER.STG"
    static const QString kStorage;  // "Browser"
    static const QString kObject;   // "HTML"

    // Parses the file's text. Empty with `error` set when the text is not a valid state.
    static std::optional<BrowserSettings> parse(const QByteArray& text, QString* error);
    static QByteArray format(const BrowserSettings& settings);

    // Reads the state file of `folder`. A missing or damaged file gives the defaults and a
    // warning through the error handler; it never fails otherwise.
    static BrowserSettings load(const QString& folder);
    // Writes the state file of `folder` whole or not at all. False with `error` set on failure.
    static bool save(const QString& folder, const BrowserSettings& settings, QString* error);
};

} // namespace corvanth::browsercontrol
