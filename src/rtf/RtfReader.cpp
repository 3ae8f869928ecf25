// Rich text layer: a single forward pass over the stored RTF, one byte at a time, with a stack of
// group states. Formatting is kept per group (as RTF scopes it); runs of text with the same
// character format are collected and inserted into the document in one piece. Everything the
// reader does not know is dropped; nothing in the input can make it fail, loop or grow without
// bound: numbers saturate, nesting beyond a fixed depth shares its parent's state, and the
// input is only ever read forwards.
#include "RtfReader.h"

#include "Cp1252.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace corvanth::rtf {
namespace {

// Groups nested deeper than this share the state of the deepest kept one.
constexpr std::size_t kMaxDepth = 1024;
// Largest indent or size accepted, in twips (22 inches) and half-points (1638 points).
constexpr int kMaxTwips = 31680;
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxFallback = 255;

struct CharProps {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 0; // 0: the document's own font size
    bool operator==(const CharProps&) const = default;
};

struct ParaProps {
    int leftTwips = 0;
    int firstTwips = 0;
    int rightTwips = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct GroupState {
    CharProps chr;
    ParaProps para;
    int fallbackLength = 1; // \ucN: characters that follow a \uN for older readers
    bool skip = false;      // inside a destination that is not shown
};

enum class Word {
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Plain,
    Par,
    Pard,
    Line,
    Tab,
    LeftIndent,
    FirstIndent,
    RightIndent,
    FontSize,
    Center,
    Left,
    Right,
    Unicode,
    FallbackLength,
    Binary,
    Destination,
};

struct WordEntry {
    std::string_view name;
    Word word;
};

constexpr std::array kWords = {
    WordEntry{"b", Word::Bold},
    WordEntry{"i", Word::Italic},
    WordEntry{"ul", Word::Underline},
    WordEntry{"ulnone", Word::UnderlineNone},
    WordEntry{"plain", Word::Plain},
    WordEntry{"par", Word::Par},
    WordEntry{"pard", Word::Pard},
    WordEntry{"line", Word::Line},
    WordEntry{"tab", Word::Tab},
    WordEntry{"li", Word::LeftIndent},
    WordEntry{"fi", Word::FirstIndent},
    WordEntry{"ri", Word::RightIndent},
    WordEntry{"fs", Word::FontSize},
    WordEntry{"qc", Word::Center},
    WordEntry{"ql", Word::Left},
    WordEntry{"qr", Word::Right},
    WordEntry{"u", Word::Unicode},
    WordEntry{"uc", Word::FallbackLength},
    WordEntry{"bin", Word::Binary},
    // Destinations whose content is never text of the document.
    WordEntry{"fonttbl", Word::Destination},
    WordEntry{"colortbl", Word::Destination},
    WordEntry{"stylesheet", Word::Destination},
    WordEntry{"info", Word::Destination},
    WordEntry{"pict", Word::Destination},
    WordEntry{"object", Word::Destination},
    WordEntry{"header", Word::Destination},
    WordEntry{"headerl", Word::Destination},
    WordEntry{"headerr", Word::Destination},
    WordEntry{"headerf", Word::Destination},
    WordEntry{"footer", Word::Destination},
    WordEntry{"footerl", Word::Destination},
    WordEntry{"footerr", Word::Destination},
    WordEntry{"footerf", Word::Destination},
    WordEntry{"footnote", Word::Destination},
    WordEntry{"annotation", Word::Destination},
    WordEntry{"fldinst", Word::Destination},
    WordEntry{"filetbl", Word::Destination},
    WordEntry{"listtable", Word::Destination},
    WordEntry{"listoverridetable", Word::Destination},
    WordEntry{"revtbl", Word::Destination},
    WordEntry{"rsidtbl", Word::Destination},
    WordEntry{"xmlnstbl", Word::Destination},
    WordEntry{"private", Word::Destination},
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QTextCharFormat charFormat(const CharProps& props) {
    QTextCharFormat format;
    if (props.bold)
        format.setFontWeight(QFont::Bold);
    if (props.italic)
        format.setFontItalic(true);
    if (props.underline)
        format.setFontUnderline(true);
    if (props.halfPoints > 0)
        format.setFontPointSize(props.halfPoints / 2.0);
    return format;
}

QTextBlockFormat blockFormat(const ParaProps& props) {
    QTextBlockFormat format;
    format.setLeftMargin(props.leftTwips / kTwipsPerPixel);
    format.setTextIndent(props.firstTwips / kTwipsPerPixel);
    format.setRightMargin(props.rightTwips / kTwipsPerPixel);
    format.setAlignment(props.alignment);
    return format;
}

class Reader {
public:
    Reader(QTextDocument& document, std::string_view rtf)
        : cursor_(&document), next_(rtf.data()), end_(rtf.data() + rtf.size()) {}

    void read() {
        // One edit block for the whole text: the document takes it as one change, and lays
        // out each paragraph once, not again after every run added to it.
        cursor_.beginEditBlock();
        while (next_ < end_) {
            const char c = *next_++;
            switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                controlSequence();
                break;
            case '\t':
                put(u'\t');
                break;
            default:
                // CR, LF and other control bytes in the source are layout of the file, not text,
                // and do not count as the stand-in of a \uN.
                if (static_cast<unsigned char>(c) >= 0x20)
                    put(cp1252ToUnicode(static_cast<unsigned char>(c)));
                break;
            }
        }
        flushRun();
        finishBlock(blockHasText_ ? paraOfText_ : state_.para, lastChr_);
        cursor_.endEditBlock();
    }

private:
    void openGroup() {
        pendingFallback_ = 0;
        if (stack_.size() >= kMaxDepth) {
            ++overflowDepth_;
            return;
        }
        stack_.push_back(state_);
    }

    void closeGroup() {
        pendingFallback_ = 0;
        if (overflowDepth_ > 0) {
            --overflowDepth_;
        } else if (!stack_.empty()) {
            state_ = stack_.back();
            stack_.pop_back();
        }
        // A closing brace without its opening one is dropped.
    }

    void controlSequence() {
        if (next_ == end_)
            return; // a lone backslash at the very end
        if (!isLetter(*next_)) {
            controlSymbol(*next_++);
            return;
        }
        const char* start = next_;
        while (next_ < end_ && isLetter(*next_))
            ++next_;
        const std::string_view name(start, static_cast<std::size_t>(next_ - start));

        bool negative = false;
        if (end_ - next_ > 1 && *next_ == '-' && isDigit(next_[1])) {
            negative = true;
            ++next_;
        }
        bool hasParam = false;
        std::int64_t value = 0;
        while (next_ < end_ && isDigit(*next_)) {
            hasParam = true;
            value = std::min<std::int64_t>(value * 10 + (*next_ - '0'), INT32_MAX);
            ++next_;
        }
        if (next_ < end_ && *next_ == ' ')
            ++next_; // the blank that ends a control word belongs to it
        controlWord(name, hasParam, static_cast<int>(negative ? -value : value));
    }

    void controlSymbol(char symbol) {
        switch (symbol) {
        case '\\':
        case '{':
        case '}':
            put(static_cast<char16_t>(symbol));
            return;
        case '\'':
            hexEscape();
            return;
        case '~':
            put(u'\u00A0');
            return;
        case '_':
            put(u'\u2011');
            return;
        case '*':
            // An ignorable destination: none of them is shown.
            state_.skip = true;
            return;
        case '\r':
        case '\n':
            if (!consumeFallback())
                endParagraph();
            return;
        default:
            // \- (optional hyphen) and the rest show nothing.
            consumeFallback();
            return;
        }
    }

    void hexEscape() {
        int value = 0;
        int digits = 0;
        while (digits < 2 && next_ < end_ && hexValue(*next_) >= 0) {
            value = value * 16 + hexValue(*next_++);
            ++digits;
        }
        // A cut-off escape shows nothing; what follows it is read normally.
        if (digits == 2)
            put(cp1252ToUnicode(static_cast<unsigned char>(value)));
    }

    void controlWord(std::string_view name, bool hasParam, int param) {
        const auto entry = std::find_if(kWords.begin(), kWords.end(),
                                        [name](const WordEntry& e) { return e.name == name; });
        if (entry != kWords.end() && entry->word == Word::Binary) {
            // Binary data may hold any byte, braces too: step over it in every state.
            const auto length = std::max(0, param);
            next_ += std::min<std::ptrdiff_t>(length, end_ - next_);
            return;
        }
        if (state_.skip || consumeFallback() || entry == kWords.end())
            return;

        const bool on = !hasParam || param != 0;
        CharProps& chr = state_.chr;
        ParaProps& para = state_.para;
        switch (entry->word) {
        case Word::Bold:
            chr.bold = on;
            break;
        case Word::Italic:
            chr.italic = on;
            break;
        case Word::Underline:
            chr.underline = on;
            break;
        case Word::UnderlineNone:
            chr.underline = false;
            break;
        case Word::Plain:
            chr = CharProps{};
            break;
        case Word::Par:
            endParagraph();
            break;
        case Word::Pard:
            para = ParaProps{};
            break;
        case Word::Line:
            put(u'\u2028');
            break;
        case Word::Tab:
            put(u'\t');
            break;
        case Word::LeftIndent:
            para.leftTwips = std::clamp(param, -kMaxTwips, kMaxTwips);
            break;
        case Word::FirstIndent:
            para.firstTwips = std::clamp(param, -kMaxTwips, kMaxTwips);
            break;
        case Word::RightIndent:
            para.rightTwips = std::clamp(param, -kMaxTwips, kMaxTwips);
            break;
        case Word::FontSize:
            chr.halfPoints = hasParam ? std::clamp(param, 0, kMaxHalfPoints) : 24;
            break;
        case Word::Center:
            para.alignment = Qt::AlignHCenter;
            break;
        case Word::Left:
            para.alignment = Qt::AlignLeft;
            break;
        case Word::Right:
            para.alignment = Qt::AlignRight;
            break;
        case Word::Unicode:
            unicode(hasParam, param);
            break;
        case Word::FallbackLength:
            state_.fallbackLength = std::clamp(param, 0, kMaxFallback);
            break;
        case Word::Destination:
            state_.skip = true;
            break;
        case Word::Binary:
            break;
        }
    }

    void unicode(bool hasParam, int param) {
        // The value is a signed 16-bit number; negative ones stand for the upper half.
        if (!hasParam || param < -32768 || param > 0xFFFF)
            return; // no usable character: the fallback that follows is shown instead
        put(static_cast<char16_t>(param < 0 ? param + 0x10000 : param));
        pendingFallback_ = state_.fallbackLength;
    }

    // The characters after a \uN are its stand-in for older readers: each one (a byte, an
    // escape or a control word) is dropped. Returns whether this one was.
    bool consumeFallback() {
        if (pendingFallback_ == 0 || state_.skip)
            return false;
        --pendingFallback_;
        return true;
    }

    void put(char16_t c) {
        if (state_.skip || consumeFallback())
            return;
        // Control codes and the characters the document itself uses to mark paragraphs, frames
        // and embedded objects would break its structure, whatever escape they came from.
        if ((c < 0x20 && c != u'\t') || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC)
            return;
        if (!run_.isEmpty() && !(runProps_ == state_.chr))
            flushRun();
        runProps_ = state_.chr;
        run_.append(QChar(c));
        lastChr_ = state_.chr;
        paraOfText_ = state_.para;
        blockHasText_ = true;
    }

    void flushRun() {
        if (run_.isEmpty())
            return;
        cursor_.insertText(run_, charFormat(runProps_));
        run_.clear();
    }

    // The paragraph mark carries the character format in force, so an empty line of small text
    // is a small line.
    void finishBlock(const ParaProps& para, const CharProps& mark) {
        cursor_.setBlockFormat(blockFormat(para));
        cursor_.setBlockCharFormat(charFormat(mark));
    }

    void endParagraph() {
        if (state_.skip)
            return;
        flushRun();
        finishBlock(state_.para, state_.chr);
        lastChr_ = state_.chr;
        cursor_.insertBlock();
        blockHasText_ = false;
    }

    QTextCursor cursor_;
    const char* next_;
    const char* end_;
    GroupState state_;
    std::vector<GroupState> stack_;
    std::size_t overflowDepth_ = 0;
    int pendingFallback_ = 0;
    QString run_;
    CharProps runProps_;
    // A last paragraph without \par keeps the properties its text was written with, even when
    // the document's group has closed since.
    ParaProps paraOfText_;
    bool blockHasText_ = false;
    // Likewise its mark takes the format of the last text or mark written.
    CharProps lastChr_;
};

// The RTF document in `text` from its opening brace on, or nothing when `text` is not RTF.
std::string_view rtfPart(std::string_view text) {
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || !text.substr(start).starts_with("{\\rtf"))
        return {};
    return text.substr(start);
}

} // namespace

void fillDocument(QTextDocument& document, const QByteArray& rtf) {
    const std::string_view bytes(rtf.constData(), static_cast<std::size_t>(rtf.size()));
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    if (const std::string_view rtfText = rtfPart(bytes); !rtfText.empty()) {
        Reader(document, rtfText).read();
    } else {
        QString text = fromCp1252(bytes);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QTextCursor(&document).insertText(text);
    }
    document.setUndoRedoEnabled(undo);
}

} // namespace corvanth::rtf
