// Knowledge-base data: the reader of the sample's readable sources (data/sample/, format in
// data/README.md) and the sample build. Every refusal names the file and the line.
#include "KbData.h"
#include "KbModel.h"

#include "app/layouts/TableLayouts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace corvanth::kbdata {

// The message reads "file:line: what". The base class is initialised before the members, so the
// message is made from `f` before the name is moved out of it.
SourceError::SourceError(std::string f, int l, const std::string& what)
    : std::runtime_error(f + ":" + std::to_string(l) + ": " + what), file(std::move(f)), line(l) {}

namespace {

// The text limits count bytes in the stored Windows-1252 form, so they are tested after the
// conversion.
constexpr int kMaxTermText = 46;
constexpr int kMaxSetting = 160;
constexpr int kMaxLinkEntry = 256;
constexpr int kMaxElement = 9999;
constexpr int kMaxKey = 9999;         // SIGMOID and HEAP hold four digits
constexpr int kMaxTermNumber = 99999; // what FARG_B and FARG_C hold (MATRIX holds more)
// Settings items from this number on are checked against the names in metaphors.txt.
constexpr int kFirstMetaphorItem = 21;

// Removes blanks and tabs at both ends and returns a view into the same characters, so the
// original text must outlive the result.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

struct Line {
    int number;
    std::string text;
};

// One source file, read whole; every complaint about it goes through fail().
class SourceFile {
public:
    SourceFile(const fs::path& dir, const std::string& name) : path_((dir / name).string()) {
        std::ifstream in(path_, std::ios::binary);
        if (!in)
            throw SourceError(path_, 0, "the file cannot be read");
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            // The file is read in binary mode, so a CR before the line feed is still there and
            // must go.
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            lines_.push_back({n, text});
        }
    }
    const std::vector<Line>& lines() const { return lines_; }
    const std::string& path() const { return path_; }

    // Never returns, so callers can go on as if the condition they tested held.
    [[noreturn]] void fail(int line, const std::string& what) const {
        throw SourceError(path_, line, what);
    }

    std::string cp1252(int line, std::string_view utf8) const {
        std::string bad;
        std::optional<std::string> out = toCp1252(utf8, &bad);
        if (!out)
            fail(line, "the text holds " + bad);
        return *out;
    }

    // Takes the token only if, once trimmed, it is a number as a whole and lies from min to max.
    // "12x" and an empty token are refused, and so is a value too large for an int, before the
    // range is looked at.
    int number(int line, std::string_view token, int min, int max, const std::string& what) const {
        token = trim(token);
        int value = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (token.empty() || ec != std::errc() || end != token.data() + token.size())
            fail(line, what + " \"" + std::string(token) + "\" is not a whole number");
        if (value < min || value > max)
            fail(line, what + " " + std::to_string(value) + " is outside " + std::to_string(min) +
                           " to " + std::to_string(max));
        return value;
    }

    // Splits at the first `parts - 1` bars; the last part keeps any further bars.
    std::vector<std::string_view> split(const Line& l, size_t parts) const {
        // The parts are views into the line and are not trimmed. With three parts, "5 | a | b | c"
        // gives "5 ", " a " and " b | c", so the last field may contain bars.
        std::vector<std::string_view> out;
        std::string_view rest = l.text;
        while (out.size() + 1 < parts) {
            const size_t bar = rest.find('|');
            if (bar == std::string_view::npos)
                fail(l.number, "expected " + std::to_string(parts) + " parts separated by \"|\"");
            out.push_back(rest.substr(0, bar));
            rest.remove_prefix(bar + 1);
        }
        out.push_back(rest);
        return out;
    }

private:
    std::string path_;
    std::vector<Line> lines_;
};

// The mark counts only in the first column; an indented "#" is ordinary text.
bool isComment(const std::string& text) {
    return !text.empty() && text[0] == '#';
}
bool isBlank(const std::string& text) {
    return trim(text).empty();
}
// A line of nothing but blanks counts as indented too, so callers that care about the difference
// ask isBlank() as well.
bool isIndented(const std::string& text) {
    return !text.empty() && (text[0] == ' ' || text[0] == '\t');
}

// Calls `each` for every line of a line file that is neither a comment nor blank.
template <typename Each> void eachLine(const SourceFile& f, Each each) {
    for (const Line& l : f.lines())
        if (!isComment(l.text) && !isBlank(l.text))
            each(l);
}

// A number in a list, with the line it came from; `dangling` marks a link that is meant to
// lead nowhere ("!n").
struct Ref {
    int value;
    bool dangling;
    int line;
};

// Reads numbers separated by blanks or tabs, keeping order and duplicates. "12 !40" gives 12 and a
// dangling 40. An empty text gives an empty list, while 0 is refused, because the tables use 0 for
// an unused field.
std::vector<Ref> numberList(const SourceFile& f, int line, std::string_view text, int max,
                            const std::string& what) {
    std::vector<Ref> refs;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t')
            ++j;
        if (j > i) {
            std::string_view token = text.substr(i, j - i);
            const bool dangling = token.front() == '!';
            if (dangling)
                token.remove_prefix(1);
            refs.push_back({f.number(line, token, 1, max, what), dangling, line});
        }
        i = j;
    }
    return refs;
}

// A record of a block file: "@ number", then "key = value" lines and "key:" texts whose
// paragraphs follow on indented lines (a blank line between paragraphs).
struct Block {
    // Values are stored trimmed, with their own line. Each text carries the line of its "key:"
    // heading, for complaints about the text as a whole.
    int line = 0;
    int id = 0;
    std::map<std::string, Line> values;
    std::map<std::string, std::pair<int, std::vector<Paragraph>>> texts;
};

// Joins the lines of a paragraph with single blanks and ends it at a blank line, so "one" and
// "two" on successive lines become "one two". Form marks are recognised at the start of the joined
// paragraph only.
std::vector<Paragraph> paragraphsOf(const SourceFile& f, const std::vector<Line>& lines) {
    std::vector<Paragraph> paragraphs;
    std::string current;
    int currentLine = 0;
    // Ends the current paragraph and does nothing when there is none, so several blank lines in a
    // row act as one.
    auto flush = [&] {
        if (current.empty())
            return;
        Paragraph p;
        std::string_view t = current;
        if (t.starts_with("> ")) {
            p.form = Paragraph::Form::Indented;
            t.remove_prefix(2);
        } else if (t.starts_with("- ")) {
            p.form = Paragraph::Form::Hanging;
            t.remove_prefix(2);
        } else if (t.size() >= 4 && t[0] == '[' && t[2] == ']' && t[3] == ' ') {
            if (t[1] < 'A' || t[1] > 'I')
                f.fail(currentLine, "a lettered paragraph takes a letter from A to I");
            p.form = Paragraph::Form::Lettered;
            p.letter = t[1];
            t.remove_prefix(4);
        }
        p.text = f.cp1252(currentLine, t);
        // Check the paragraph's markup here, where its line is known.
        if (paragraphs.empty() && p.form != Paragraph::Form::Plain)
            f.fail(currentLine, "the first paragraph of a text cannot carry a form mark");
        // The composed text is thrown away; only the refusal matters. The trial uses the Plain
        // form because composeRtf() accepts no other for a first paragraph.
        try {
            composeRtf({Paragraph{Paragraph::Form::Plain, 0, p.text}});
        } catch (const std::invalid_argument& e) {
            f.fail(currentLine, e.what());
        }
        paragraphs.push_back(std::move(p));
        current.clear();
    };
    for (const Line& l : lines) {
        if (isBlank(l.text)) {
            flush();
            continue;
        }
        // A complaint names the line on which the paragraph began.
        if (current.empty())
            currentLine = l.number;
        else
            current += ' ';
        current += trim(l.text);
    }
    // The last paragraph usually has no blank line after it, so it is ended here.
    flush();
    return paragraphs;
}

// Goes through the file with at most one text open at a time and returns the records in file
// order. Keys outside the two sets are refused, as are keys given twice in a record. Repeated
// record numbers are left to the callers.
std::vector<Block> readBlocks(const SourceFile& f, const std::set<std::string>& valueKeys,
                              const std::set<std::string>& textKeys) {
    std::vector<Block> blocks;
    std::string openText; // the text key whose paragraphs are being read
    std::vector<Line> textLines;
    int textLine = 0;
    // Stores the collected lines under the open key in the last record. A heading without lines
    // leaves an empty paragraph list, which rtfOf() treats as a missing text.
    auto closeText = [&] {
        if (!openText.empty())
            blocks.back().texts[openText] = {textLine, paragraphsOf(f, textLines)};
        openText.clear();
        textLines.clear();
    };
    for (const Line& l : f.lines()) {
        // Comments are dropped before anything else, so one in the middle of a text neither ends
        // it nor splits a paragraph.
        if (isComment(l.text))
            continue;
        // Inside a text, blank lines are kept because they separate paragraphs; outside one they
        // mean nothing.
        if (isBlank(l.text) || isIndented(l.text)) {
            if (!openText.empty())
                textLines.push_back(l);
            else if (!isBlank(l.text))
                f.fail(l.number, "an indented line outside a text");
            continue;
        }
        // A line in the first column ends the open text. This must happen before a new record is
        // added, or the text would land in the wrong record.
        closeText();
        if (l.text[0] == '@') {
            Block b;
            b.line = l.number;
            b.id = f.number(l.number, std::string_view(l.text).substr(1), 1, kMaxElement,
                            "the number");
            blocks.push_back(std::move(b));
            continue;
        }
        if (blocks.empty())
            f.fail(l.number, "expected \"@ number\" to begin a record");
        std::string_view t = l.text;
        // The equals sign is looked for before the colon, and the first one divides the line, so a
        // value may contain both.
        const size_t eq = t.find('=');
        if (eq != std::string_view::npos) {
            const std::string key(trim(t.substr(0, eq)));
            if (!valueKeys.count(key))
                f.fail(l.number, "unknown key \"" + key + "\"");
            if (blocks.back().values.count(key))
                f.fail(l.number, "\"" + key + "\" is given twice in one record");
            blocks.back().values[key] = {l.number, std::string(trim(t.substr(eq + 1)))};
        } else if (!t.empty() && trim(t).back() == ':') {
            t = trim(t);
            const std::string key(trim(t.substr(0, t.size() - 1)));
            if (!textKeys.count(key))
                f.fail(l.number, "unknown text \"" + key + "\"");
            if (blocks.back().texts.count(key))
                f.fail(l.number, "\"" + key + "\" is given twice in one record");
            openText = key;
            textLine = l.number;
        } else {
            f.fail(l.number, "expected \"key = value\", \"key:\" or \"@ number\"");
        }
    }
    // The file may end inside a text, which no further line would close.
    closeText();
    return blocks;
}

// Composes one text of a record. A missing optional text gives an empty string, not an empty RTF
// document. A missing required one is reported at its heading if there is one, otherwise at the
// line of the record.
std::string rtfOf(const SourceFile& f, const Block& b, const std::string& key, bool required) {
    const auto it = b.texts.find(key);
    if (it == b.texts.end() || it->second.second.empty()) {
        if (required)
            f.fail(it == b.texts.end() ? b.line : it->second.first,
                   "record " + std::to_string(b.id) + " has no " + key + " text");
        return {};
    }
    try {
        return composeRtf(it->second.second);
    } catch (const std::invalid_argument& e) {
        f.fail(it->second.first, std::string(key) + ": " + e.what());
    }
}

// Everything read from the sources, with the lines that references come from, before the
// references are checked against each other.
struct ElementSource {
    // Points to an object owned by files_. Those are held by unique_ptr, so the pointer stays good
    // while the vector grows.
    const SourceFile* file;
    Block block;
    Element element;
    std::string name; // metaphors and modes
    // The references keep their lines and their dangling marks here; the element itself holds the
    // bare numbers that are stored.
    Ref source{0, false, 0};
    std::vector<Ref> related, expanding;
};

// Reads all sources into one KnowledgeBase and checks the references between them. Each reader
// leaves sets or lists that later ones look things up in, so an object serves for a single read().
class SampleReader {
public:
    SampleReader(const fs::path& dir, const fs::path& outDir) : dir_(dir), outDir_(outDir) {}

    // The order matters. Sources check the elements read before them and then release them into
    // kb_, where views and links look for element numbers. Terms need the row keys of the views,
    // settings need the metaphor names, and the elements' term links can be checked only after the
    // terms. The result is moved out, which leaves kb_ spent.
    KnowledgeBase read() {
        readElements("metaphors.txt", true);
        readElements("help.txt", false);
        readElements("elements.txt", false);
        readSources();
        readViews();
        readTerms();
        readSettings();
        readLinks();
        checkElementLinks();
        kb_.browserState = readBrowserState();
        return std::move(kb_);
    }

private:
    template <typename Known>
    static void checkRef(const SourceFile& f, const Ref& r, const Known& known,
                         const std::string& what) {
        // Works both ways: a plain number must exist, and one marked with "!" must not. So "!40"
        // is refused as soon as a 40 is defined.
        const bool resolves = known.count(r.value) > 0;
        if (!r.dangling && !resolves)
            f.fail(r.line, what + " " + std::to_string(r.value) + " does not exist");
        if (r.dangling && resolves)
            f.fail(r.line, what + " !" + std::to_string(r.value) +
                               " is marked as leading nowhere, but it exists");
    }

    // Serves three files. With `metaphors` set, records must be numbered 1, 2, 3 and so on and
    // carry a name; otherwise a name is refused and numbers begin after METAPHOR_COUNT.
    void readElements(const std::string& name, bool metaphors) {
        files_.emplace_back(std::make_unique<SourceFile>(dir_, name));
        const SourceFile& f = *files_.back();
        for (Block& b : readBlocks(f, {"name", "source", "metaphors", "related", "expanding"},
                                   {"citation", "so-what"})) {
            ElementSource e{&f, b, {}, {}, {}, {}, {}};
            e.element.number = b.id;
            if (metaphors) {
                // Relies on metaphors.txt being read first, while elements_ is still empty. It
                // also makes elements_[n - 1] metaphor n, which checkMetaphorItem() uses.
                const int expected = static_cast<int>(elements_.size()) + 1;
                if (b.id != expected)
                    f.fail(b.line, "metaphors and modes run from 1 to 50 in order; expected " +
                                       std::to_string(expected));
                if (!b.values.count("name"))
                    f.fail(b.line, "a metaphor or mode needs a name");
                e.name = trim(b.values["name"].text);
            } else {
                if (b.values.count("name"))
                    f.fail(b.values["name"].number, "only metaphors and modes have a name");
                if (b.id <= app::METAPHOR_COUNT)
                    f.fail(b.line, "elements 1 to 50 are the metaphors and modes");
            }
            // Looks through the elements of all files read so far, so a number used in both
            // help.txt and elements.txt is refused.
            for (const ElementSource& other : elements_)
                if (other.element.number == b.id)
                    f.fail(b.line, "element " + std::to_string(b.id) + " is defined twice");
            if (!b.values.count("source"))
                f.fail(b.line, "element " + std::to_string(b.id) + " has no source");
            const Line& src = b.values["source"];
            // Read as a list so that the "!" mark is understood; the count is then required to be
            // one. Whether the source exists is checked in readSources().
            std::vector<Ref> s = numberList(f, src.number, src.text, kMaxKey, "the source");
            if (s.size() != 1)
                f.fail(src.number, "an element has one source");
            e.source = s[0];
            e.element.source = s[0].value;
            if (b.values.count("metaphors")) {
                const Line& m = b.values["metaphors"];
                for (const Ref& r :
                     numberList(f, m.number, m.text, app::METAPHOR_COUNT, "the metaphor"))
                    e.element.metaphors.push_back(r.value);
            }
            // The terms are not read yet, so the references are kept for checkElementLinks() and
            // just their values go into the element.
            e.related = links(f, b, "related", app::RELATED_COUNT);
            e.expanding = links(f, b, "expanding", app::EXPANDING_COUNT);
            for (const Ref& r : e.related)
                e.element.related.push_back(r.value);
            for (const Ref& r : e.expanding)
                e.element.expanding.push_back(r.value);
            e.element.citation = rtfOf(f, b, "citation", true);
            e.element.soWhat = rtfOf(f, b, "so-what", false);
            elements_.push_back(std::move(e));
        }
        // Catches a file that stops early as well as one that runs on past the last metaphor, and
        // names its last line.
        if (metaphors && elements_.size() != static_cast<size_t>(app::METAPHOR_COUNT))
            f.fail(static_cast<int>(f.lines().size()), "expected the 50 metaphors and modes");
    }

    // A missing key means no links. More numbers than the table has fields are refused here, since
    // the writer would leave the surplus out.
    static std::vector<Ref> links(const SourceFile& f, Block& b, const std::string& key, int max) {
        if (!b.values.count(key))
            return {};
        const Line& l = b.values[key];
        std::vector<Ref> refs = numberList(f, l.number, l.text, kMaxTermNumber, "the term number");
        if (static_cast<int>(refs.size()) > max)
            f.fail(l.number, "at most " + std::to_string(max) + " " + key + " terms");
        return refs;
    }

    // Besides reading the sources, it settles the elements: their source references are checked
    // now that the keys are known, and then they are copied to kb_.
    void readSources() {
        SourceFile f(dir_, "sources.txt");
        for (Block& b : readBlocks(f, {}, {"text"})) {
            if (sourceKeys_.count(b.id))
                f.fail(b.line, "source " + std::to_string(b.id) + " is defined twice");
            sourceKeys_.insert(b.id);
            kb_.sources.push_back({b.id, rtfOf(f, b, "text", true)});
        }
        for (const ElementSource& e : elements_)
            checkRef(*e.file, e.source, sourceKeys_, "the source");
        // Keeps the reading order, which puts the metaphors first, as the record order requires.
        // Until this point kb_.elements is empty.
        for (const ElementSource& e : elements_)
            kb_.elements.push_back(e.element);
    }

    // A row is "key | numbers" and may go on over indented lines, so its members are gathered
    // until the next row or the end of the file. Blank and comment lines do not end a row.
    void readViews() {
        SourceFile f(dir_, "views.txt");
        const std::set<int> elementNumbers = elementNumbersSoFar();
        std::vector<Ref> members;
        // Checks the gathered members and moves them into the last row. Numbers marked with "!"
        // are stored like the others. Before the first row there is nothing to do.
        auto flush = [&] {
            if (kb_.views.empty())
                return;
            if (members.size() > static_cast<size_t>(app::ANN_COUNT))
                f.fail(members.back().line, "a row holds at most 123 elements");
            for (const Ref& r : members) {
                checkRef(f, r, elementNumbers, "element");
                kb_.views.back().members.push_back(r.value);
            }
            members.clear();
        };
        eachLine(f, [&](const Line& l) {
            if (isIndented(l.text)) {
                if (kb_.views.empty())
                    f.fail(l.number, "an indented line before the first row");
                for (const Ref& r :
                     numberList(f, l.number, l.text, kMaxElement, "the element number"))
                    members.push_back(r);
                return;
            }
            // Must come before the new row is added, because flush() writes to the last row in the
            // list.
            flush();
            const std::vector<std::string_view> parts = f.split(l, 2);
            ViewRow row;
            row.key = f.number(l.number, parts[0], 1, kMaxKey, "the row key");
            if (viewKeys_.count(row.key))
                f.fail(l.number, "row key " + std::to_string(row.key) + " is used twice");
            viewKeys_.insert(row.key);
            kb_.views.push_back(row);
            for (const Ref& r :
                 numberList(f, l.number, parts[1], kMaxElement, "the element number"))
                members.push_back(r);
        });
        // No further row follows the last one, so its members are stored here.
        flush();
    }

    // Takes the numbers from kb_, not from elements_, so it is of use only after readSources().
    std::set<int> elementNumbersSoFar() const {
        std::set<int> numbers;
        for (const Element& e : kb_.elements)
            numbers.insert(e.number);
        return numbers;
    }

    // A line is "number | Focused key | Fuzzy key | text". The text comes last, so it may contain
    // bars.
    void readTerms() {
        SourceFile f(dir_, "terms.txt");
        eachLine(f, [&](const Line& l) {
            const std::vector<std::string_view> parts = f.split(l, 4);
            Term t;
            t.number = f.number(l.number, parts[0], 1, kMaxTermNumber, "the term number");
            t.focusedKey = f.number(l.number, parts[1], 0, kMaxKey, "the Focused row key");
            t.fuzzyKey = f.number(l.number, parts[2], 0, kMaxKey, "the Fuzzy row key");
            // Key 0 stands for no row and is not looked up; other keys must belong to a row in
            // views.txt.
            for (int key : {t.focusedKey, t.fuzzyKey})
                if (key != 0 && !viewKeys_.count(key))
                    f.fail(l.number, "row key " + std::to_string(key) + " is not in views.txt");
            std::string_view text = trim(parts[3]);
            // Quotes protect blanks at the ends, which trim() would remove. One pair is taken off,
            // so a text quoted with a blank on each side keeps both blanks.
            if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
                text = text.substr(1, text.size() - 2);
            t.text = f.cp1252(l.number, text);
            // Measured after the conversion: an accented letter that takes two bytes in UTF-8
            // counts as one here.
            if (t.text.size() > static_cast<size_t>(kMaxTermText))
                f.fail(l.number, "the term text has " + std::to_string(t.text.size()) +
                                     " characters; at most 46 fit");
            termNumbers_.insert(t.number);
            kb_.terms.push_back(std::move(t));
        });
    }

    // Reads "number | text" lines, and "+ | text" lines that add a line to the item before.
    void readSettings() {
        SourceFile f(dir_, "settings.txt");
        std::vector<int> itemLines;
        eachLine(f, [&](const Line& l) {
            const std::vector<std::string_view> parts = f.split(l, 2);
            std::string_view text = parts[1];
            // A single blank after the bar belongs to the notation; further ones belong to the
            // item. "3 |  x " therefore gives " x", as blanks at the end are dropped below.
            if (text.starts_with(' '))
                text.remove_prefix(1);
            std::string item = f.cp1252(l.number, trim(text).empty() ? std::string_view() : text);
            while (!item.empty() && item.back() == ' ')
                item.pop_back();
            if (trim(parts[0]) == "+") {
                if (kb_.settings.empty())
                    f.fail(l.number, "a continuation line before the first item");
                // The line break counts as two characters toward the limit on an item.
                kb_.settings.back() += "\r\n" + item;
            } else {
                const int n = f.number(l.number, parts[0], 1, 9999, "the item number");
                // Numbers must run without gaps, because an item is stored by its position alone.
                if (n != static_cast<int>(kb_.settings.size()) + 1)
                    f.fail(l.number, "items are numbered 1, 2, 3 ... in order; expected " +
                                         std::to_string(kb_.settings.size() + 1));
                kb_.settings.push_back(item);
                // Holds one entry per item, not per line, so it stays in step with the settings
                // when continuation lines occur.
                itemLines.push_back(l.number);
            }
            // Tested after each line, so the complaint names the line that made the item too long.
            if (kb_.settings.back().size() > static_cast<size_t>(kMaxSetting))
                f.fail(l.number, "settings item " + std::to_string(kb_.settings.size()) + " has " +
                                     std::to_string(kb_.settings.back().size()) +
                                     " characters; at most 160 fit");
        });
        if (kb_.settings.size() < 20)
            f.fail(static_cast<int>(f.lines().size()), "the settings need at least 20 items");
        // Item 21 stands at index 20. The check waits for the end of the file, since a
        // continuation line may still change an item.
        for (size_t i = kFirstMetaphorItem - 1; i < kb_.settings.size(); ++i)
            checkMetaphorItem(f, itemLines[i], kb_.settings[i]);
    }

    // From item 21 on: "Reserved" (and more), or "name | n" naming metaphor or mode n.
    void checkMetaphorItem(const SourceFile& f, int line, const std::string& item) const {
        if (item.starts_with("Reserved"))
            return;
        // In "Irony | 7" the separator is found at position 5 and the number is read from position
        // 8.
        const size_t bar = item.find(" | ");
        if (bar == std::string::npos)
            f.fail(line, "a metaphor item reads \"name | number\" or \"Reserved\"");
        const int n = f.number(line, std::string_view(item).substr(bar + 3), 1, app::METAPHOR_COUNT,
                               "the metaphor number");
        const std::string name = item.substr(0, bar);
        // The item is already in its stored form, so the name from metaphors.txt is converted
        // before the two are compared.
        const std::string expected = f.cp1252(line, elements_[n - 1].name);
        if (name != expected)
            f.fail(line, "metaphor " + std::to_string(n) + " is named \"" + elements_[n - 1].name +
                             "\" in metaphors.txt");
    }

    // A line is "owner | description | address". The description ends at the second bar, while the
    // address may contain bars. Owner 0 is accepted without an element of that number.
    void readLinks() {
        SourceFile f(dir_, "links.txt");
        const std::set<int> elementNumbers = elementNumbersSoFar();
        eachLine(f, [&](const Line& l) {
            const std::vector<std::string_view> parts = f.split(l, 3);
            Link link;
            link.owner = f.number(l.number, parts[0], 0, kMaxElement, "the element or metaphor");
            if (link.owner != 0 && !elementNumbers.count(link.owner))
                f.fail(l.number, "element " + std::to_string(link.owner) + " does not exist");
            const std::string_view description = trim(parts[1]);
            std::string address(trim(parts[2]));
            if (description.empty() || address.empty())
                f.fail(l.number, "a link needs a description and an address");
            if (address.starts_with("local:"))
                address = localAddress(f, l.number, address.substr(6));
            // The limit applies to the whole entry, including the separator and the escapes that
            // localAddress() adds.
            link.entry = f.cp1252(l.number, std::string(description) + " | " + address);
            if (link.entry.size() > static_cast<size_t>(kMaxLinkEntry))
                f.fail(l.number, "the link entry has " + std::to_string(link.entry.size()) +
                                     " characters; at most 256 fit");
            kb_.links.push_back(std::move(link));
        });
    }

    // "local:pages/x.htm": a page shipped with the knowledge base, stored as its address relative
    // to the knowledge base's folder, so that a copy of the folder opens its own pages.
    std::string localAddress(const SourceFile& f, int line, const std::string& relative) const {
        // The path has to stay relative: joined to dir_, a path with a leading slash would replace
        // it.
        if (relative.empty() || relative.find("..") != std::string::npos || relative[0] == '/' ||
            !fs::is_regular_file(dir_ / relative))
            f.fail(line, "the local page \"" + relative + "\" is not a file in the sources");
        static const char* hex = "0123456789ABCDEF";
        std::string url;
        // Letters, digits and a few marks stay, and other bytes become a percent sign and two hex
        // digits: a blank gives %20. The unsigned type keeps bytes above 0x7F positive for
        // isalnum() and for the index into the digits.
        for (unsigned char c : relative) {
            if (std::isalnum(c) ||
                std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos) {
                url += static_cast<char>(c);
            } else {
                url += '%';
                url += hex[c >> 4];
                url += hex[c & 15];
            }
        }
        return url;
    }

    // Runs over the elements of all three files; each one carries its file, so a complaint names
    // the right one.
    void checkElementLinks() const {
        for (const ElementSource& e : elements_) {
            for (const Ref& r : e.related)
                checkRef(*e.file, r, termNumbers_, "the term number");
            for (const Ref& r : e.expanding)
                checkRef(*e.file, r, termNumbers_, "the term number");
        }
    }

    // Puts the text together again with a plain line feed after each line, so CR LF ends disappear
    // and the last line is always ended. The text is not converted and stays in the encoding of
    // the source.
    std::string readBrowserState() const {
        SourceFile f(dir_, "BROWSER.STG");
        if (f.lines().empty() || f.lines()[0].text != "[Browser/HTML]")
            f.fail(1, "the browser state begins with the line [Browser/HTML]");
        std::string text;
        for (const Line& l : f.lines()) {
            if (l.number > 1 && !isBlank(l.text) && l.text.find('=') == std::string::npos)
                f.fail(l.number, "expected \"key=value\"");
            text += l.text + "\n";
        }
        return text;
    }

    fs::path dir_, outDir_;
    KnowledgeBase kb_;
    std::vector<std::unique_ptr<SourceFile>> files_; // the element files, for late complaints
    std::vector<ElementSource> elements_;
    // Keys seen so far in the sources, views and terms; each set is complete once its reader has
    // returned.
    std::set<int> sourceKeys_, viewKeys_, termNumbers_;
};

} // namespace

// Reading and checking finish before the output folder is touched, so a refused source leaves an
// existing knowledge base as it was.
void buildSample(const std::string& sourceDir, const std::string& outDir) {
    KnowledgeBase kb = SampleReader(sourceDir, outDir).read();
    fs::create_directories(outDir);
    writeKnowledgeBase(kb, outDir);
    const fs::path pages = fs::path(sourceDir) / "pages";
    // The pages folder is optional. Pages of the same name are overwritten, but the copy removes
    // nothing, so pages dropped from the sources remain in an old output folder.
    if (fs::is_directory(pages)) {
        fs::create_directories(fs::path(outDir) / "pages");
        fs::copy(pages, fs::path(outDir) / "pages",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

} // namespace corvanth::kbdata
