// Rich text layer, text at the edges: the tables hold 8-bit Windows-1252 text; the windows show
// Unicode. Conversion both ways; a character without an 8-bit form becomes '?'.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace corvanth::rtf {

QString fromCp1252(std::string_view bytes);
std::string toCp1252(const QString& text);
// The Unicode character of one Windows-1252 byte (bytes with no character map to U+FFFD).
char16_t cp1252ToUnicode(unsigned char byte);

} // namespace corvanth::rtf
