// corvanth-kb: one verb of the tool. main.cpp holds the table of verbs; each verb is a
// function of its arguments that writes to out and err and gives the exit status.
#pragma once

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

int dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int verify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int reindex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace corvanth::kb
