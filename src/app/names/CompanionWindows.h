// Window class names of the view companions: registration and every opener (the view pages
// among them) use these.
#pragma once

#include "wcl/WindowClasses.h"

namespace corvanth::windows {

// So What.
inline constexpr wcl::WindowClassName SOWHATFOCUSED{"SOWHATFOCUSED"};
inline constexpr wcl::WindowClassName SOWHATFUZZY{"SOWHATFUZZY"};

// Metaphors and modes, metaphor transfer.
inline constexpr wcl::WindowClassName METAPHORSFOCUSED{"METAPHORSFOCUSED"};
inline constexpr wcl::WindowClassName METAPHORSFUZZY{"METAPHORSFUZZY"};
inline constexpr wcl::WindowClassName METAPHORSFOCUSEDSOWHAT{"METAPHORSFOCUSEDSOWHAT"};
inline constexpr wcl::WindowClassName METAPHORSFUZZYSOWHAT{"METAPHORSFUZZYSOWHAT"};
inline constexpr wcl::WindowClassName METAPHORSFOCUSEDTRANSFER{"METAPHORSFOCUSEDTRANSFER"};
inline constexpr wcl::WindowClassName METAPHORSFUZZYTRANSFER{"METAPHORSFUZZYTRANSFER"};

// Transfer Out.
inline constexpr wcl::WindowClassName TRANSFERFOCUSED{"TRANSFERFOCUSED"};
inline constexpr wcl::WindowClassName TRANSFERFUZZY{"TRANSFERFUZZY"};
inline constexpr wcl::WindowClassName TRANSFERFOCUSEDOPTIONS{"TRANSFERFOCUSEDOPTIONS"};
inline constexpr wcl::WindowClassName TRANSFERFUZZYOPTIONS{"TRANSFERFUZZYOPTIONS"};

// Relata and What Else.
inline constexpr wcl::WindowClassName RELATAFOCUSED{"RELATAFOCUSED"};
inline constexpr wcl::WindowClassName RELATAFUZZY{"RELATAFUZZY"};
inline constexpr wcl::WindowClassName WHATELSEFOCUSED1{"WHATELSEFOCUSED1"};
inline constexpr wcl::WindowClassName WHATELSEFUZZY1{"WHATELSEFUZZY1"};
inline constexpr wcl::WindowClassName WHATELSEFOCUSED2{"WHATELSEFOCUSED2"};
inline constexpr wcl::WindowClassName WHATELSEFUZZY2{"WHATELSEFUZZY2"};
inline constexpr wcl::WindowClassName WHATELSEFOCUSED3{"WHATELSEFOCUSED3"};
inline constexpr wcl::WindowClassName WHATELSEFUZZY3{"WHATELSEFUZZY3"};

} // namespace corvanth::windows
