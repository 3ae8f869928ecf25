// Benchmarks: starting a program as a child process, optionally in a folder of its own, with
// its environment that of this process with some variables set, and optionally with its
// standard output read through a pipe.
#pragma once

#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace corvanth::bench {

struct Child {
    pid_t pid = 0;
    FILE* output = nullptr; // the child's standard output when asked for, else null
};

inline Child spawnChild(const std::vector<std::string>& args,
                        const std::map<std::string, std::string>& overrides = {},
                        const std::string& folder = {}, bool readOutput = false) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!overrides.contains(entry.substr(0, entry.find('='))))
            env.push_back(entry);
    }
    for (const auto& [name, value] : overrides)
        env.push_back(name + '=' + value);
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    int out[2] = {-1, -1};
    if (readOutput && pipe(out) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (readOutput) {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
    }
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    Child child;
    const int failed =
        posix_spawnp(&child.pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (readOutput) {
        close(out[1]);
        child.output = fdopen(out[0], "r");
    }
    if (failed != 0)
        throw std::runtime_error("cannot start " + args[0]);
    return child;
}

} // namespace corvanth::bench
