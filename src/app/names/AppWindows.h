// Window class names of the application frame: registration and every opener use these.
#pragma once

#include "wcl/WindowClasses.h"

namespace corvanth::windows {

inline constexpr wcl::WindowClassName VELK_SHELLWINDOW{"VELK_SHELLWINDOW"};
inline constexpr wcl::WindowClassName HELLO{"HELLO"};
inline constexpr wcl::WindowClassName _HELPABOUT{"_HELPABOUT"};

} // namespace corvanth::windows
