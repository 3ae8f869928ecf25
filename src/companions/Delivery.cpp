// View companions: delivery of text to the clipboard and to files.
#include "Delivery.h"

#include "app/WindowSupport.h"
#include "table/Paths.h"
#include "wcl/Services.h"
#include "wcl/Window.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace corvanth::companions {

namespace {

std::shared_ptr<table::FileIO>& deliveryIO() {
    static std::shared_ptr<table::FileIO> io = table::defaultFileIO();
    return io;
}

// A name beside the target that no file bears yet.
std::string freeTemporaryName(table::FileIO& io, const std::string& path) {
    const std::string folder = table::folderOf(path);
    const std::string base = "." + table::fileNameOf(path) + ".~";
    for (int n = 1;; ++n) {
        std::string candidate = table::joinPath(folder, base + std::to_string(n) + ".tmp");
        table::FileIO::OpenResult result{};
        std::string ignored;
        if (!io.open(candidate, false, result, ignored) &&
            result == table::FileIO::OpenResult::NotFound)
            return candidate;
        if (n == 1000)
            return {};
    }
}

// Why an existing `path` may not be replaced although the system would let this program do it:
// a file marked read-only keeps its text also when root saves (the rename would replace it), and
// a device or a pipe is not replaced by a plain file. Empty when nothing speaks against it.
std::string refusal(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code failed;
    const fs::file_status status = fs::status(path, failed);
    if (failed || !fs::exists(status) || fs::is_directory(status))
        return {};
    if (!fs::is_regular_file(status))
        return "it is not a plain file";
    constexpr auto writable =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & writable) == fs::perms::none)
        return std::strerror(EACCES);
    return {};
}

} // namespace

bool deliverToFile(const std::string& text8bit, wcl::Window* owner) {
    wcl::SAVEASDIALOG dialog(owner, QString::fromLatin1(kSaveAsInitialName));
    dialog.setCAPTION(QString::fromLatin1(kSaveAsCaption));
    dialog.SHOW();
    const QString name = dialog.FILENAME();
    if (name.isEmpty())
        return false;
    return writeFileOrWarn(*deliveryIO(), name.toStdString(), fileBytes(text8bit), owner);
}

std::string fileBytes(std::string_view text8bit) {
    QString text = app::shown(text8bit);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toUtf8().toStdString();
}

bool writeFileSafely(table::FileIO& io, const std::string& path, std::string_view bytes,
                     std::string& reason) {
    // An existing file must be one this program could write in place: not read-only, not a
    // folder, and not held by a table (the knowledge base's own files are open and locked).
    reason = refusal(path);
    if (!reason.empty())
        return false;
    {
        table::FileIO::OpenResult result{};
        std::string why;
        if (!io.open(path, false, result, why)) {
            if (result == table::FileIO::OpenResult::InUse) {
                reason = "the file is in use";
                return false;
            }
            if (result != table::FileIO::OpenResult::NotFound) {
                reason = why;
                return false;
            }
        }
    }
    const std::string temporary = freeTemporaryName(io, path);
    if (temporary.empty()) {
        reason = "no name is free for a temporary file in its folder";
        return false;
    }
    table::FileIO::OpenResult result{};
    std::unique_ptr<table::File> file = io.open(temporary, true, result, reason);
    if (!file) {
        // The name was free a moment ago: whatever an open that failed half-way left is ours.
        io.remove(temporary);
        return false;
    }
    const bool written = file->write(0, bytes.data(), bytes.size()) && file->sync();
    if (!written)
        reason = file->errorText();
    file.reset();
    if (!written || !io.rename(temporary, path, reason)) {
        io.remove(temporary);
        return false;
    }
    // The rename lasts once the folder that holds the name is on disk too. Nothing is lost if
    // this fails: the file already holds the whole text under its name.
    std::string ignored;
    io.syncFolder(table::folderOf(path), ignored);
    return true;
}

bool writeFileOrWarn(table::FileIO& io, const std::string& path, std::string_view bytes,
                     wcl::Window* owner) {
    std::string reason;
    if (writeFileSafely(io, path, bytes, reason))
        return true;
    wcl::TEXTBOX(owner, QString::fromLatin1(kNotSavedTitle),
                 QStringLiteral("The file %1 could not be written: %2.")
                     .arg(QString::fromStdString(path), QString::fromStdString(reason)),
                 48)
        .SHOW();
    return false;
}

std::shared_ptr<table::FileIO> setDeliveryFileIO(std::shared_ptr<table::FileIO> io) {
    std::shared_ptr<table::FileIO> previous = deliveryIO();
    deliveryIO() = io ? std::move(io) : table::defaultFileIO();
    return previous;
}

} // namespace corvanth::companions
