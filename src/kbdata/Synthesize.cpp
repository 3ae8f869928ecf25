// Knowledge-base data: the synthetic knowledge base for benchmarks and load tests. Every row is
// full (123 members, all nine related and 27 expanding terms, a dozen metaphor flags), the
// texts are rich text of a citation's usual length, and the same options give the same tables.
#include "KbData.h"
#include "KbModel.h"

#include "app/layouts/TableLayouts.h"

#include <filesystem>
#include <stdexcept>

namespace corvanth::kbdata {

namespace {

// splitmix64: small, fast and the same on every platform (the standard distributions are not).
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }

private:
    std::uint64_t state_;
};

const char* const kWords[] = {
    "scene",   "reader",   "voice",     "draft",   "margin",    "promise", "tension", "silence",
    "detail",  "chapter",  "ending",    "opening", "rhythm",    "figure",  "image",   "argument",
    "witness", "letter",   "harbour",   "lantern", "threshold", "window",  "river",   "debt",
    "season",  "stranger", "mirror",    "archive", "ledger",    "quarrel", "bargain", "journey",
    "carries", "turns",    "withholds", "returns", "answers",   "names",   "breaks",  "keeps",
    "quietly", "slowly",   "at last",   "again",   "early",     "late",    "almost",  "never",
    "the",     "a",        "of",        "in",      "and",       "for",     "with",    "against",
    "under",   "before",   "after",     "without", "every",     "one",     "its",     "their"};
constexpr int kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// A sentence of 8 to 20 words, sometimes with a bold, italic or underlined stretch.
std::string sentence(Random& r) {
    const int n = r.between(8, 20);
    const int marked = r.below(4) == 0 ? r.between(1, n - 2) : -1;
    const char marks[] = {'*', '_', '~'};
    const char mark = marks[r.below(3)];
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            s += ' ';
        std::string w = kWords[r.below(kWordCount)];
        if (i == 0)
            w[0] = static_cast<char>(w[0] - 'a' + 'A');
        if (i == marked)
            s += mark + w + mark;
        else
            s += w;
    }
    return s + ".";
}

// A rich text of `paragraphs` paragraphs, the later ones in the stored indent forms.
std::string richText(Random& r, int paragraphs) {
    std::vector<Paragraph> ps;
    for (int p = 0; p < paragraphs; ++p) {
        Paragraph para;
        if (p > 0) {
            const int form = r.below(4);
            para.form = form == 0   ? Paragraph::Form::Plain
                        : form == 1 ? Paragraph::Form::Hanging
                        : form == 2 ? Paragraph::Form::Indented
                                    : Paragraph::Form::Lettered;
            para.letter = static_cast<char>('A' + r.below(9));
        }
        const int sentences = r.between(2, 5);
        for (int s = 0; s < sentences; ++s)
            para.text += (s ? " " : "") + sentence(r);
        ps.push_back(std::move(para));
    }
    return composeRtf(ps);
}

std::vector<int> distinct(Random& r, int count, int lo, int hi) {
    std::vector<int> out;
    while (static_cast<int>(out.size()) < count) {
        const int v = r.between(lo, hi);
        bool seen = false;
        for (int x : out)
            seen = seen || x == v;
        if (!seen)
            out.push_back(v);
    }
    return out;
}

} // namespace

void synthesize(const std::string& outDir, const SynthOptions& o) {
    // Two row keys per term, four digits each; elements 1 .. 200 hold the metaphors and modes
    // and the two help texts.
    if (o.terms < 1 || o.terms > 4999)
        throw std::invalid_argument("--terms must lie between 1 and 4999");
    if (o.elements < 200 || o.elements > 9999)
        throw std::invalid_argument("--elements must lie between 200 and 9999");
    if (o.links < 0 || o.links > 99999)
        throw std::invalid_argument("the number of links must lie between 0 and 99999");

    Random r(o.seed);
    KnowledgeBase kb;
    kb.browserState = defaultBrowserState();

    kb.settings.assign(20, std::string());
    kb.settings[0] = "Corvanth synthetic knowledge base\r\nfor benchmarks and load tests";
    kb.settings[5] = " - synthetic";
    kb.settings[6] = "Generated, not written";
    kb.settings[7] = "Seed " + std::to_string(o.seed);
    kb.settings[9] = "Nowhere: this knowledge base is generated";
    kb.settings[11] = std::to_string(o.terms) + " terms";
    kb.settings[12] = std::to_string(o.elements) + " elements";
    kb.settings[13] = "never";
    for (int m = 1; m <= app::METAPHOR_COUNT; ++m)
        kb.settings.push_back("Synthetic mode " + std::to_string(m) + " | " + std::to_string(m));

    // Term numbers start above the element numbers and step by 7, so they are neither 1..n nor
    // contiguous.
    auto termNumber = [](int i) { return 10000 + 7 * i; };
    for (int i = 1; i <= o.terms; ++i) {
        kb.terms.push_back(
            {"Synthetic term " + std::to_string(i) + " (group " + std::to_string(i % 17) + ")",
             termNumber(i), 2 * i - 1, 2 * i});
        for (int key : {2 * i - 1, 2 * i}) {
            ViewRow row{key, {}};
            for (int k = 0; k < app::ANN_COUNT; ++k)
                row.members.push_back(r.between(1, o.elements));
            kb.views.push_back(std::move(row));
        }
    }

    const int sources = std::max(1, o.elements / 4);
    for (int s = 1; s <= sources; ++s)
        kb.sources.push_back({s, richText(r, r.between(1, 2))});

    for (int n = 1; n <= o.elements; ++n) {
        Element e;
        e.number = n;
        e.source = r.between(1, sources);
        e.citation = richText(r, r.between(2, 4));
        e.soWhat = richText(r, r.between(1, 3));
        e.metaphors = distinct(r, 12, 1, app::METAPHOR_COUNT);
        for (int k = 0; k < app::RELATED_COUNT; ++k)
            e.related.push_back(termNumber(r.between(1, o.terms)));
        for (int k = 0; k < app::EXPANDING_COUNT; ++k)
            e.expanding.push_back(termNumber(r.between(1, o.terms)));
        kb.elements.push_back(std::move(e));
    }

    for (int i = 1; i <= o.links; ++i) {
        const int owner = i % 5 == 0 ? 0 : i % 5 == 1 ? r.between(1, 50) : r.between(1, o.elements);
        kb.links.push_back({"Synthetic link " + std::to_string(i) +
                                " | https://example.org/synthetic/" + std::to_string(i) + ".htm",
                            owner});
    }

    std::filesystem::create_directories(outDir);
    writeKnowledgeBase(kb, outDir);
}

} // namespace corvanth::kbdata
