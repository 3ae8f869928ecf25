// Rich text: reads the stored RTF of the knowledge base into a formatted QTextDocument for the
// rich-edit control. No widgets here. Unknown control words are skipped, never shown; malformed
// input never fails: whatever can be shown is shown. Text that is not RTF at all is shown as
// plain text.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace corvanth::rtf {

// Indents (\li, \fi, \ri) are given in twips; the document gets them in pixels at 96 per inch.
inline constexpr double kTwipsPerPixel = 15.0;

// Replaces the content of `document` with the formatted text of `rtf` (8-bit, as stored;
// \'hh escapes and bare 8-bit bytes are Windows-1252). Bold, italic and underline are set on a
// run only where the text asks for them, and a font size only after \fs, so text without codes
// takes the font of the control that shows it. A \line is U+2028 within its paragraph.
void fillDocument(QTextDocument& document, const QByteArray& rtf);

} // namespace corvanth::rtf
