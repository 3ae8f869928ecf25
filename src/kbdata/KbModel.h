// Knowledge-base data, internal: the knowledge base as plain values (every text already in its
// stored form: Windows-1252, rich texts as RTF), the writer that turns it into the table files,
// and the text helpers shared by the sample builder and the synthetic generator.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanth::kbdata {

struct Term {
    std::string text;   // SORITES
    int number = 0;     // MATRIX
    int focusedKey = 0; // SIGMOID
    int fuzzyKey = 0;   // HEAP
};

struct ViewRow {
    int key = 0;              // HEURISTIC
    std::vector<int> members; // ANN1 ..; the rest of the row stays 0
};

struct Element {
    int number = 0;             // ANN_NO
    int source = 0;             // AI
    std::string citation;       // FCM, RTF
    std::string soWhat;         // OOP, RTF
    std::vector<int> metaphors; // k for every FARG_Ak that is TRUE
    std::vector<int> related;   // FARG_B1 ..
    std::vector<int> expanding; // FARG_C1 ..
};

struct Source {
    int key = 0;      // AI
    std::string text; // NORAND, RTF
};

struct Link {
    std::string entry; // BOOK_URL: description, " | ", address
    int owner = 0;     // SMT
};

struct KnowledgeBase {
    std::vector<std::string> settings; // DRUME.DBT, item n at index n - 1
    std::vector<Term> terms;
    std::vector<ViewRow> views;
    std::vector<Element> elements; // in record order: metaphors 1 .. 50 first
    std::vector<Source> sources;
    std::vector<Link> links;
    std::string browserState; // BROWSER.STG, UTF-8
};

// Writes every table, index and the browser state file into `outDir` (which must exist).
void writeKnowledgeBase(const KnowledgeBase& kb, const std::string& outDir);

// UTF-8 to Windows-1252; nullopt when the text is not valid UTF-8 or holds a character without
// a Windows-1252 form (or a control character). `bad` then names the offending character.
std::optional<std::string> toCp1252(std::string_view utf8, std::string* bad = nullptr);

// One paragraph of a rich text: its indent form and its text with the run markup
// (*bold*, _italic_, ~underlined~).
struct Paragraph {
    enum class Form { Plain, Hanging, Indented, Lettered };
    Form form = Form::Plain;
    char letter = 0;  // Lettered: 'A' .. 'I'
    std::string text; // Windows-1252 with markup
};

// The stored RTF of a rich text; throws std::invalid_argument (with a reason) for markup that
// does not close, RTF control characters in the text, or an indent form on the first paragraph.
std::string composeRtf(const std::vector<Paragraph>& paragraphs);

// The BROWSER.STG content shipped with every knowledge base.
std::string defaultBrowserState();

} // namespace corvanth::kbdata
