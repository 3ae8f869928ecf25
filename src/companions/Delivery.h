// View companions: delivery, the one way text leaves the system. Every window that sends text
// out (the metaphor windows, the metaphor transfer windows, the Transfer Out windows) hands its
// converted text here, either to the clipboard with the notice that follows it, or to a file the
// user names in the Save As dialog.
//
// Texts come in as the windows hold them: 8-bit Windows-1252, as RTFCLEAR returns them. They
// leave as Unicode: the clipboard as plain text, a file as UTF-8, both with CR LF line ends.
//
// A file is never written in place. The text goes to a temporary file beside the target, is
// synced, and is then renamed over the target in one step, so that an existing file stays as it
// was until the new text is whole on disk. A failure leaves no temporary file and is told in a
// plain warning (OK only) naming the file and the system's reason: a file the user cannot write
// is no run-time error, and the program goes on.
#pragma once

#include "app/WindowSupport.h"
#include "table/FileIO.h"

#include <memory>
#include <string>
#include <string_view>

namespace corvanth::wcl {
class Window;
}

namespace corvanth::companions {

// The Save As dialog that asks for the file.
inline constexpr std::string_view kSaveAsInitialName = "*.TXT";
inline constexpr std::string_view kSaveAsCaption = "Save selection to a file";

// Text out to the clipboard with its notice: the one the view pages use too.
using app::deliverToClipboard;

// Asks for a file name (Save As, owned by `owner`) and writes the text to that file, the name
// used exactly as returned. False when the dialog was cancelled (nothing is written) or when the
// file could not be written (the warning has been shown); true once the file holds the text.
bool deliverToFile(const std::string& text8bit, wcl::Window* owner);

// The bytes of a file that holds the text: UTF-8, every line end CR LF.
std::string fileBytes(std::string_view text8bit);

// Makes `bytes` the whole content of the file `path` through the file layer `io`: a temporary
// file in the same folder, written, synced and renamed over `path`. An existing file that could
// not be written in place (read-only, also to root; a folder, a device or a pipe; a table this
// program holds open) is refused. On failure returns false with `reason` saying why; `path` is
// then as it was before and the temporary file is gone.
bool writeFileSafely(table::FileIO& io, const std::string& path, std::string_view bytes,
                     std::string& reason);

// The warning a failed write shows.
inline constexpr std::string_view kNotSavedTitle = "File not saved";
// Writes the file as writeFileSafely does; a failure shows the warning, owned by `owner`, that
// names the file and the reason. True once the file is written.
bool writeFileOrWarn(table::FileIO& io, const std::string& path, std::string_view bytes,
                     wcl::Window* owner);

// The file layer deliverToFile writes through; tests put a fault-injecting one in its place.
// Returns the previous one; an empty pointer restores the real file layer.
std::shared_ptr<table::FileIO> setDeliveryFileIO(std::shared_ptr<table::FileIO> io);

} // namespace corvanth::companions
