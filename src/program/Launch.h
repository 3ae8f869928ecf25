// The program: what the command line asks for, and the knowledge-base folder it runs in.
//
//   corvanth            runs on the user's own copy of the installed sample knowledge base in
//                       the XDG data folder ($XDG_DATA_HOME, else ~/.local/share), in
//                       corvanth/sample, made at the first start and kept from then on
//   corvanth --fresh    replaces that copy with a new one of the sample, then runs on it
//   corvanth FOLDER     runs in FOLDER on its tables as they are
//   --help, --version   print and end (status 0); an unknown option, a second FOLDER or a
//                       FOLDER that is not a folder ends the program with status 2
//
// The copy is made beside its final place and renamed in whole, so that a copy cut short never
// passes for the knowledge base; what a copy cut short left behind is removed at the next start.
// Nothing here needs the window system: the command line is answered before the application
// object exists.
#pragma once

#include "table/FileIO.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace corvanth::program {

// What the process was started with, read once (processEnvironment) so that the rules below
// can be tried on any values.
struct LaunchEnvironment {
    std::filesystem::path programFolder; // the folder of the running program
    std::string xdgDataHome;             // XDG_DATA_HOME, empty when unset
    std::string home;                    // the home folder, empty when unknown
};

LaunchEnvironment processEnvironment();

struct LaunchPlan {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    std::filesystem::path folder; // Run: the knowledge-base folder, absolute
    bool ownCopy = false;         // Run: the folder is the copy of the sample (no FOLDER given)
    bool fresh = false;           // Run: that copy is to be made anew
    std::filesystem::path sample; // Run with ownCopy: the installed sample it is copied from
    std::string message;          // Refuse: why
};

// Reads the arguments (without the program's name). A FOLDER that is not a folder is refused
// here, before anything starts.
LaunchPlan planLaunch(const std::vector<std::string>& arguments, const LaunchEnvironment& env);

// The sample knowledge base the program was installed with, found relative to the program:
// <programFolder>/../share/corvanth/sample in an installed tree (the build tree has the same
// layout around the program).
std::filesystem::path installedSample(const std::filesystem::path& programFolder);

std::string usageText();
std::string helpText();
std::string versionText();

// Help, Version and Refuse: prints what they print (to out, or to err for Refuse) and gives
// the exit status, 0 or 2.
int answerWithoutRunning(const LaunchPlan& plan, std::ostream& out, std::ostream& err);

// Run with ownCopy: makes the copy of the sample when there is none yet or when fresh asks for
// it; a copy already there is kept as it is. False, with `error` saying why, when the copy
// cannot be made; then an earlier copy is left as it was. A fresh copy is refused while
// Corvanth runs on the old one.
bool prepareOwnCopy(const LaunchPlan& plan, table::FileIO& io, std::string& error);

} // namespace corvanth::program
