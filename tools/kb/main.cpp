// corvanth-kb: the command-line tool for knowledge-base folders. Each verb is one row of the
// table below.
#include "Verb.h"

#include "kbdata/KbData.h"

#include <iostream>

namespace {

// Row order is the order of the help text. main runs the first row whose name matches, so a second
// row with the same name would be listed but never run.
const corvanth::kb::Verb verbs[] = {
    {"dump", "FILE", "print a table's fields and records, or an index's keys in order",
     corvanth::kb::dump},
    {"verify", "FOLDER", "check every table, memo and index in a folder (status 0: all sound)",
     corvanth::kb::verify},
    {"reindex", "FOLDER", "build the three index files of a knowledge base anew from their tables",
     corvanth::kb::reindex},
    {"repair", "FOLDER",
     "make the repairs Corvanth makes at start-up (after a crash), recorded in CORVANTH.ERR",
     corvanth::kb::repair},
    {"build", "SOURCE OUTDIR",
     "build the knowledge-base folder OUTDIR from the readable sources in SOURCE",
     corvanth::kbdata::runBuildVerb},
    {"synth", "OUTDIR [--terms N] [--elements N] [--seed S]",
     "write a large synthetic knowledge base for benchmarks and load tests",
     corvanth::kbdata::runSynthVerb},
};

int usage(std::ostream& err) {
    err << "usage: corvanth-kb VERB ARGUMENTS\n";
    for (const auto& v : verbs)
        err << "  corvanth-kb " << v.name << " " << v.usage << "\n      " << v.summary << "\n";
    // The same status that dump and the folder verbs give for wrong arguments, which keeps 1 for a
    // failure in the work itself.
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage(std::cerr);
    const std::string name = argv[1];
    // The match is exact and case-sensitive. The verb gets only what follows its name: "dump
    // A.DBF" has argc 3 and passes one argument, a bare "dump" passes an empty vector that the
    // verb must reject itself.
    for (const auto& v : verbs)
        if (name == v.name)
            return v.run(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
    std::cerr << "corvanth-kb: unknown verb \"" << name << "\"\n";
    return usage(std::cerr);
}
