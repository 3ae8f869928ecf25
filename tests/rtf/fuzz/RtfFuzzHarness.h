// Fuzzing of the RTF reader: the check shared by the fuzz target and the test that replays the
// inputs it found. An input is read as a stored memo; whatever it holds, the reader must end
// and leave a document whose text is sound.
#pragma once

#include "rtf/RtfReader.h"

#include <QByteArray>
#include <QString>
#include <QTextDocument>

#include <string_view>

namespace corvanth::rtf::fuzz {

// Inputs up to this size are read (a memo field holds far less).
inline constexpr qsizetype kMaxInput = qsizetype{1024} * 1024;

// Reads `input` into a document; the text it shows is no longer than the input and holds
// none of the document's frame or object characters, and, read as RTF, no control character
// but tab. Returns the reason when it is not so, else an empty text.
inline QString readAndCheck(const QByteArray& input) {
    QTextDocument document;
    fillDocument(document, input);
    const QString text = document.toRawText();
    if (text.size() > input.size())
        return QStringLiteral("%1 characters from %2 bytes").arg(text.size()).arg(input.size());
    qsizetype start = 0;
    while (start < input.size() &&
           std::string_view(" \t\r\n").find(input[start]) != std::string_view::npos)
        ++start;
    const bool rtf = input.mid(start).startsWith("{\\rtf");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool structure = u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC;
        if ((rtf && u < 0x20 && u != u'\t') || structure)
            return QStringLiteral("character U+%1 in the text").arg(u, 4, 16, QLatin1Char('0'));
    }
    return {};
}

} // namespace corvanth::rtf::fuzz
