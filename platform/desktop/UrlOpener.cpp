/*
 * Opens web addresses by starting xdg-open as a child process. open() filters the address,
 * collects children that have finished, then calls launcher_, which is spawn() unless replaced.
 * Started process ids stay in children_ until reapChildren() or waitForChildren() has collected
 * them.
 */
#include "platform/desktop/UrlOpener.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    static_cast<unsigned char>(prefix[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

UrlOpener::UrlOpener() {
    launcher_ = [this](const std::vector<std::string>& argv) { return spawn(argv); };
}

UrlOpener::~UrlOpener() {
    // Collects without blocking, so a child that is still running does not hold up destruction.
    reapChildren();
}

bool UrlOpener::isAllowed(const std::string& url) {
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) {
        return false;
    }
    // Control characters have no place in an address and could confuse the opener.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool UrlOpener::open(const std::string& url) {
    if (!isAllowed(url)) {
        engine::log("openUrl: refused \"%s\" (only http and https addresses are opened)",
                    url.c_str());
        return false;
    }
    reapChildren();
    if (!launcher_({"xdg-open", url})) {
        engine::log("openUrl: could not start xdg-open for %s", url.c_str());
        return false;
    }
    engine::log("openUrl: %s", url.c_str());
    return true;
}

bool UrlOpener::spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    // Each string becomes one argument with no shell in between, so an & in the address needs no
    // quoting.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        return false;
    }
    children_.push_back(pid);
    return true;
}

void UrlOpener::reapChildren() {
    // xdg-open returns at once; collect finished ones so none stays a zombie.
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void UrlOpener::waitForChildren() {
    for (pid_t pid : children_) {
        // A signal can interrupt the wait, so EINTR tries again; another error gives up on that
        // child.
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}
