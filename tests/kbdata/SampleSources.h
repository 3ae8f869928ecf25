// Tests of the knowledge-base data: a plain reader of the sample's sources, written apart from
// the builder's, that says what each table should hold. It trusts the sources (the builder's
// own tests cover the refusals) and keeps only the values, in UTF-8.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kbtest {

struct SourceElement {
    int number = 0;
    std::map<std::string, std::string> values; // "source", "metaphors", "related", "expanding"
    std::map<std::string, std::vector<std::string>> paragraphs; // "citation", "so-what", "text"
};

struct SampleSources {
    // Each row as its fields in table order, in UTF-8, texts without trailing blanks.
    std::vector<std::vector<std::string>> terms, settings, views, links;
    std::vector<SourceElement> elements; // metaphors, help texts, elements, in that order
    std::vector<SourceElement> sources;
    std::vector<int> deliberateDangling; // the "!n" numbers of related and expanding links
    std::vector<int> missingElements;    // the "!n" element numbers of views.txt
};

SampleSources readSampleSources(const std::string& dir);

// The plain text a rich text's paragraphs should convert to: form marks and run markup
// removed, paragraphs joined with CR LF.
std::string plainOf(const std::vector<std::string>& paragraphs);

std::vector<std::string> split(const std::string& text, char separator);
std::string trim(const std::string& s);
std::string rtrim(std::string s); // trailing blanks only

} // namespace kbtest
