// corvanth-kb: one verb of the tool. main.cpp holds the table of verbs; each verb is a
// function of its arguments that writes to out and err and gives the exit status.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace corvanth::kb {

struct Verb {
    const char* name;
    const char* usage; // the arguments, for the help text
    const char* summary;
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

// True when the arguments are one existing folder; else the reason goes to err, and the verb
// gives status 2.
inline bool oneFolder(const std::vector<std::string>& args, const char* verb, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: corvanth-kb " << verb << " FOLDER\n";
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(args[0], ec)) {
        err << "corvanth-kb: " << args[0] << " is not a folder\n";
        return false;
    }
    return true;
}

int dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int verify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int reindex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int repair(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace corvanth::kb
