#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// Opens web addresses in the desktop browser with xdg-open, started directly with an argument
// vector (never through a shell). Only http and https addresses are opened.
class UrlOpener {
public:
    // Receives the argument vector to start; returns whether it started. Tests observe here.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    UrlOpener();
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    static bool isAllowed(const std::string& url);

    // False, with a log line, for a refused address or a failed start.
    bool open(const std::string& url);

    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }

    // Blocks until every started opener has exited.
    void waitForChildren();

private:
    bool spawn(const std::vector<std::string>& argv);
    void reapChildren();

    Launcher launcher_;
    std::vector<pid_t> children_;
};
