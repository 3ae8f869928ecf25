// Knowledge-base data: the corvanth-kb verbs `build` and `synth`.
#include "KbData.h"

#include "table/TableError.h"

#include <charconv>
#include <chrono>
#include <ostream>

namespace corvanth::kbdata {

namespace {

// Runs the work of a verb and turns its outcome into the exit status: 0 when it returns, 1 when it
// throws a standard exception or a table error. SourceError is itself a standard exception, so its
// handler must stand before the general one to keep the "refused" wording.
template <typename Work> int run(std::ostream& err, Work work) {
    try {
        work();
        return 0;
    } catch (const SourceError& e) {
        err << "refused: " << e.what() << "\n";
    } catch (const table::TableAbort& e) {
        err << "table error: " << e.what() << "\n";
    } catch (const std::exception& e) {
        err << "error: " << e.what() << "\n";
    }
    return 1;
}

// Accepts the text only when the number uses up all of it: "12" passes, "12x" and "" do not. A
// failed parse may still have changed `value`, so callers must stop on false.
template <typename Number> bool parseNumber(const std::string& text, Number& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

} // namespace

// Status 2 means wrong usage; 0 and 1 come from run().
int runBuildVerb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        err << "usage: corvanth-kb build SOURCE OUTDIR\n";
        return 2;
    }
    return run(err, [&] {
        buildSample(args[0], args[1]);
        out << "built " << args[1] << " from " << args[0] << "\n";
    });
}

int runSynthVerb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const char* usage = "usage: corvanth-kb synth OUTDIR [--terms N] [--elements N] [--seed S]\n";
    if (args.empty()) {
        err << usage;
        return 2;
    }
    SynthOptions options;
    // Options come in pairs after the folder, and a repeated one overrides the earlier value. A
    // last name without a value fails through hasValue.
    for (size_t i = 1; i < args.size(); i += 2) {
        const bool hasValue = i + 1 < args.size();
        bool ok = hasValue;
        if (ok && args[i] == "--terms")
            ok = parseNumber(args[i + 1], options.terms);
        else if (ok && args[i] == "--elements")
            ok = parseNumber(args[i + 1], options.elements);
        else if (ok && args[i] == "--seed")
            ok = parseNumber(args[i + 1], options.seed);
        else
            ok = false;
        if (!ok) {
            err << "bad option \"" << args[i] << "\"" << (hasValue ? "" : " (no value)") << "\n"
                << usage;
            return 2;
        }
    }
    // Ranges are not checked above: synthesize() throws for them, and run() reports that with
    // status 1.
    return run(err, [&] {
        const auto start = std::chrono::steady_clock::now();
        synthesize(args[0], options);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        out << "synthesized " << args[0] << ": " << options.terms << " terms, " << options.elements
            << " elements, seed " << options.seed << " in " << took.count() << " s\n";
    });
}

} // namespace corvanth::kbdata
