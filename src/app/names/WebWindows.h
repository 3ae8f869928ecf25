// Window class names of web mode and history: registration and every opener (the shell among
// them) use these.
#pragma once

#include "wcl/WindowClasses.h"

namespace corvanth::windows {

// Browser window, bookmarks, history window.
inline constexpr wcl::WindowClassName BROWSER{"BROWSER"};
inline constexpr wcl::WindowClassName EXURLS{"EXURLS"};
inline constexpr wcl::WindowClassName ADD_ADDITION{"ADD_ADDITION"};
inline constexpr wcl::WindowClassName DUALHISTORY{"DUALHISTORY"};
// The web-context windows of an element (Focused, Fuzzy) and of a metaphor or mode.
inline constexpr wcl::WindowClassName CONTEXTSMT{"CONTEXTSMT"};
inline constexpr wcl::WindowClassName CONTEXTSMTFUZ{"CONTEXTSMTFUZ"};
inline constexpr wcl::WindowClassName CONTEXTURL_MM{"CONTEXTURL_MM"};

// Purge and removal of the user's links.
inline constexpr wcl::WindowClassName ZAPHISTORY{"ZAPHISTORY"};
inline constexpr wcl::WindowClassName SELECTURLS{"SELECTURLS"};

} // namespace corvanth::windows
