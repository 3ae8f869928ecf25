// Window class names of the probe views: registration and every opener use these.
#pragma once

#include "wcl/WindowClasses.h"

namespace corvanth::windows {

inline constexpr wcl::WindowClassName DRUMEVIEW{"DRUMEVIEW"};
inline constexpr wcl::WindowClassName PROBEYIELDALT{"PROBEYIELDALT"};
inline constexpr wcl::WindowClassName ALTTABCONTROL1_PAGE1{"ALTTABCONTROL1_PAGE1"};
inline constexpr wcl::WindowClassName ALTTABCONTROL1_PAGE2{"ALTTABCONTROL1_PAGE2"};
inline constexpr wcl::WindowClassName SKIPTOFOC{"SKIPTOFOC"};
inline constexpr wcl::WindowClassName SKIPTOFUZZ{"SKIPTOFUZZ"};

} // namespace corvanth::windows
