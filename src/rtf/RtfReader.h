// Rich text: reads the stored RTF of the knowledge base into a formatted QTextDocument for the
// rich-edit control. No widgets here. Unknown control words are skipped, never shown; malformed
// input never fails: whatever can be shown is shown. Text that is not RTF at all is shown as
// plain text.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace corvanth::rtf {

// Replaces the content of `document` with the formatted text of `rtf` (8-bit, as stored;
// \'hh escapes and bare 8-bit bytes are Windows-1252).
void fillDocument(QTextDocument& document, const QByteArray& rtf);

}  // namespace corvanth::rtf
