// A long memo of one paragraph with many short format runs, the shape of a citation pasted
// from a word processor: the stored header, then "said " plain, "so" italic, " " plain, "it"
// bold, "is" underlined, over and over, to about 144 KB (some 25 000 runs).
#pragma once

#include <QByteArray>

namespace corvanth::rtf::samples {

inline constexpr int kManyRunsRepeats = 5300;
inline constexpr int kRunsPerRepeat = 5;

inline QByteArray manyRunsMemo() {
    QByteArray rtf("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
                   "{\\f1\\froman\\fcharset2 SYMBOL;}}\r\n\\deflang1033\\pard\\plain\\f0 \\fs16 ");
    for (int n = 0; n < kManyRunsRepeats; ++n)
        rtf += "said {\\i so} {\\b it}{\\ul is}";
    rtf += "\r\n\\par }";
    return rtf;
}

} // namespace corvanth::rtf::samples
