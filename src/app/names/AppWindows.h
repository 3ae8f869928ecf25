// Window class names of the application frame: registration and every opener use these.
#pragma once

#include "wcl/WindowClasses.h"

namespace corvanth::windows {

inline constexpr wcl::WindowClassName VELK_SHELLWINDOW{"VELK_SHELLWINDOW"};
inline constexpr wcl::WindowClassName HELLO{"HELLO"};
inline constexpr wcl::WindowClassName _HELPABOUT{"_HELPABOUT"};

// The Help menu's windows and the dataset-update window.
inline constexpr wcl::WindowClassName STARTUPHELP{"STARTUPHELP"};
inline constexpr wcl::WindowClassName SOURCES{"SOURCES"};
inline constexpr wcl::WindowClassName HISTORYHELP{"HISTORYHELP"};
inline constexpr wcl::WindowClassName TRANSFEROUT{"TRANSFEROUT"};
inline constexpr wcl::WindowClassName TOCLIPBOARD{"TOCLIPBOARD"};
inline constexpr wcl::WindowClassName TOPRINT{"TOPRINT"};
inline constexpr wcl::WindowClassName TOFILE{"TOFILE"};
inline constexpr wcl::WindowClassName INTENSIVE{"INTENSIVE"};
inline constexpr wcl::WindowClassName EXTENSIVE{"EXTENSIVE"};
inline constexpr wcl::WindowClassName MM_HELP{"MM_HELP"};
inline constexpr wcl::WindowClassName COMMANDCENT{"COMMANDCENT"};
inline constexpr wcl::WindowClassName EL_UPDATE{"EL_UPDATE"};

} // namespace corvanth::windows
