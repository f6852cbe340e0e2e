/*
 * Runs a program to completion and measures its wall and CPU time, and keeps an Xvfb server alive
 * for as long as a VirtualDisplay object exists. Both spawn through posix_spawn with argument
 * arrays that borrow from local string vectors. The display's constructor blocks until Xvfb
 * reports its number over a pipe, and the destructor ends the server.
 */
#include "bench/process/GameProcess.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

namespace {

// The result points into the strings' own buffers, so the vector must stay alive and unchanged
// until the spawn call returns. The closing null marks the end of the array.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

} // namespace

ProcessRun runProcess(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp(env);
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        // Entries in env win over inherited ones. Given "DISPLAY=:5", an inherited "DISPLAY=:0" is
        // dropped, while "DISPLAY_X=1" stays because the "=" is part of the comparison.
        if (std::none_of(env.begin(), env.end(),
                         [&](const std::string& mine) { return mine.rfind(name + "=", 0) == 0; })) {
            envp.push_back(entry);
        }
    }
    auto argp = pointers(argv);
    auto envpp = pointers(envp);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    ProcessRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &files, nullptr, argp.data(), envpp.data()) == 0) {
        int status = 0;
        rusage usage{};
        // A child killed by a signal leaves run.status at its initial value; wait4 reports the
        // usage of this child, not of earlier ones.
        if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) {
            run.status = WEXITSTATUS(status);
        }
        run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&files);
    return run;
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    int fds[2];
    // The write end is not close-on-exec, so Xvfb inherits it under the number passed to
    // -displayfd.
    if (pipe(fds) != 0) {
        return;
    }
    std::vector<std::string> argv{
        "Xvfb",      "-displayfd", std::to_string(fds[1]),
        "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
        "-nolisten", "tcp"};
    auto argp = pointers(argv);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&files, fds[0]);
    if (posix_spawnp(&pid_, "Xvfb", &files, nullptr, argp.data(), environ) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&files);
    // With the parent's copy closed, read sees end of file if Xvfb exits early.
    close(fds[1]);
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    // The 10 second limit applies to each character; "99" and a newline give ":99".
    while (pid_ > 0 && poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (!number.empty()) {
        display_ = ":" + number;
    }
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

} // namespace bench
