// Tests of the knowledge-base data: the plain reader of the sample's sources.
#include "SampleSources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kbtest {

namespace {

// Reads the sample's text sources into rows and records that the tests can compare with dumped
// tables. readSampleSources goes through the terms, settings, views and links line by line, cuts
// them with bars and trim, and hands the record files to readRecords, which appends to the list it
// is given. Continuation lines extend the row or record opened last, so the first line with
// content has to open one. Line ends may be LF or CR LF.
std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        out.push_back(l);
    }
    return out;
}

bool skip(const std::string& l) {
    return l.empty() || l[0] == '#' || trim(l).empty();
}

// Splits "a | b | c" into at most `parts` fields, the last keeping further bars.
std::vector<std::string> bars(const std::string& l, size_t parts) {
    std::vector<std::string> out;
    std::string rest = l;
    // Missing bars give empty fields, so callers may index up to `parts` without a check. With
    // parts = 4, "7 | 4 | 0 | a | b" ends in " a | b", and "7" gives "7" and three empty fields.
    while (out.size() + 1 < parts) {
        const size_t bar = rest.find('|');
        out.push_back(rest.substr(0, bar));
        rest = bar == std::string::npos ? "" : rest.substr(bar + 1);
    }
    out.push_back(rest);
    return out;
}

void readRecords(const std::string& path, std::vector<SourceElement>& into,
                 std::vector<int>* dangling) {
    std::string text; // the open text key
    std::string paragraph;
    // Blank lines in a row, or before the first record, store nothing, so into.back() is reached
    // just when text has been collected.
    auto flush = [&] {
        if (!paragraph.empty())
            into.back().paragraphs[text].push_back(paragraph);
        paragraph.clear();
    };
    for (const std::string& l : lines(path)) {
        // Skipped before the flush below, so a comment line inside a paragraph does not end it.
        if (!l.empty() && l[0] == '#')
            continue;
        if (l.empty() || l[0] == ' ') {
            if (trim(l).empty())
                flush();
            else
                paragraph += (paragraph.empty() ? "" : " ") + trim(l);
            continue;
        }
        // The finished paragraph belongs to the old key and the old record, so it must be stored
        // before either changes.
        flush();
        text.clear();
        if (l[0] == '@') {
            into.push_back({std::stoi(l.substr(1)), {}, {}});
        } else if (l.find('=') != std::string::npos) {
            const std::string key = trim(l.substr(0, l.find('=')));
            const std::string value = trim(l.substr(l.find('=') + 1));
            into.back().values[key] = value;
            // The value keeps its "!" marks: "related = 12 !900" is stored whole, and 900 is also
            // noted as dangling.
            if (dangling && (key == "related" || key == "expanding"))
                for (const std::string& token : split(value, ' '))
                    if (!token.empty() && token[0] == '!')
                        dangling->push_back(std::stoi(token.substr(1)));
        } else {
            text = trim(l.substr(0, l.find(':')));
        }
    }
    // No later line closes the last paragraph of the file.
    flush();
}

} // namespace

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::vector<std::string> split(const std::string& text, char separator) {
    // Starts with one field, so an empty text gives {""} and two separators in a row give an empty
    // field between them.
    std::vector<std::string> out{""};
    for (char c : text) {
        if (c == separator)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

std::string plainOf(const std::vector<std::string>& paragraphs) {
    std::string out;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        std::string p = paragraphs[i];
        if (p.rfind("> ", 0) == 0 || p.rfind("- ", 0) == 0)
            p = p.substr(2);
        else if (p.size() > 4 && p[0] == '[' && p[2] == ']' && p[3] == ' ')
            p = p.substr(4);
        std::string bare;
        for (char c : p)
            if (c != '*' && c != '_' && c != '~')
                bare += c;
        // Depends on the index, not on the text so far, so an empty first paragraph still gets its
        // line break.
        out += (i ? "\r\n" : "") + bare;
    }
    return out;
}

SampleSources readSampleSources(const std::string& dir) {
    SampleSources s;
    for (const std::string& l : lines(dir + "/terms.txt")) {
        if (skip(l))
            continue;
        std::vector<std::string> f = bars(l, 4);
        // Blanks outside the quotes go and leading ones inside stay: `"  Order "` becomes "
        // Order" after rtrim.
        std::string text = trim(f[3]);
        if (text.size() >= 2 && text.front() == '"')
            text = text.substr(1, text.size() - 2);
        s.terms.push_back({rtrim(text), trim(f[0]), trim(f[1]), trim(f[2])});
    }
    for (const std::string& l : lines(dir + "/settings.txt")) {
        if (skip(l))
            continue;
        std::vector<std::string> f = bars(l, 2);
        // Drops just the one blank after the bar; further leading blanks belong to the text.
        std::string text = f[1].empty() ? "" : rtrim(f[1].substr(1));
        if (trim(f[0]) == "+")
            s.settings.back()[0] += "\r\n" + text;
        else
            s.settings.push_back({text});
    }
    for (const std::string& l : lines(dir + "/views.txt")) {
        if (skip(l))
            continue;
        std::string members = l;
        if (l[0] != ' ') {
            s.views.push_back({trim(l.substr(0, l.find('|'))), "0"});
            members = l.substr(l.find('|') + 1);
        }
        for (const std::string& token : split(members, ' ')) {
            if (token.empty())
                continue;
            if (token[0] == '!')
                s.missingElements.push_back(std::stoi(token.substr(1)));
            s.views.back().push_back(token[0] == '!' ? token.substr(1) : token);
        }
    }
    // The count is known once the continuation lines are in, and must be taken before the padding.
    // Three members give a row of 5, so the count is 3, and then 120 zeros fill it up to key,
    // count and 123 members.
    for (auto& row : s.views) {
        row[1] = std::to_string(row.size() - 2);
        row.resize(125, "0");
    }
    for (const std::string& l : lines(dir + "/links.txt")) {
        if (skip(l))
            continue;
        std::vector<std::string> f = bars(l, 3);
        std::string address = trim(f[2]);
        if (address.rfind("local:", 0) == 0)
            address = address.substr(6);
        s.links.push_back({trim(f[1]) + " | " + address, trim(f[0])});
    }
    for (const char* name : {"metaphors.txt", "help.txt", "elements.txt"})
        readRecords(dir + "/" + name, s.elements, &s.deliberateDangling);
    readRecords(dir + "/sources.txt", s.sources, nullptr);
    return s;
}

} // namespace kbtest
