// Knowledge-base data: the builder of the bundled sample knowledge base (from the readable
// sources in data/sample/) and the generator of a large synthetic one. Standard library, the
// table engine and the table layouts only.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvanth::kbdata {

// A source that the builder refuses: the file, the 1-based line and what is wrong.
class SourceError : public std::runtime_error {
public:
    SourceError(std::string file, int line, const std::string& what);
    std::string file;
    int line;
};

// Reads the sources in `sourceDir` and writes the complete knowledge-base folder `outDir`
// (created when missing): the nine tables, the three indexes, the browser control's stored
// state and the local pages. Throws SourceError for a refused source; the table engine's
// errors pass through.
void buildSample(const std::string& sourceDir, const std::string& outDir);

struct SynthOptions {
    int terms = 3000;    // probe terms, each with a Focused and a Fuzzy row
    int elements = 9999; // elements 1 .. elements (at least 200: metaphors and help texts)
    std::uint64_t seed = 1;
    int links = 500;
};

// Writes a large, valid knowledge base for benchmarks and load tests; the same options give
// the same tables. Throws std::invalid_argument for options out of range.
void synthesize(const std::string& outDir, const SynthOptions& options);

// The command-line verbs of corvanth-kb: `build SOURCE OUTDIR` and
// `synth OUTDIR [--terms N] [--elements N] [--seed S]`. `args` are the verb's arguments
// (without the verb); the result is the program's exit status.
int runBuildVerb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runSynthVerb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace corvanth::kbdata
