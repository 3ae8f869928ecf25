// Window class library: the label object every control, menu item and window carries: its
// name (the name the library dispatches by), caption, the description shown in the shell's
// status bar while it is highlighted or has the focus, and a help context.
#pragma once

#include <QString>

namespace corvanth::wcl {

struct HYPERLABEL {
    QString NAME;
    QString CAPTION;
    QString DESCRIPTION;
    QString HELPCONTEXT;
};

} // namespace corvanth::wcl
