// View companions, window side: what the windows that show stored texts share: a rich-edit
// field set up for reading, and the status text with the shell's repaint after it.
#pragma once

#include <string>
#include <string_view>

namespace corvanth::wcl {
class RICHEDIT;
}

namespace corvanth::companions {

// Left-aligned, scrolling by itself, read-only, showing the stored rich text formatted.
void showStoredText(wcl::RICHEDIT* field, const std::string& stored);
// The shell's status bar shows the text, and the shell is repainted.
void companionStatus(std::string_view text);

} // namespace corvanth::companions
