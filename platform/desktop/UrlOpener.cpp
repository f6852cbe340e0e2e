#include "platform/desktop/UrlOpener.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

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

// The program's path as posix_spawnp would find it on PATH, or empty. Looked up here because
// POSIX lets posix_spawnp report a missing program as the child's exit status 127 instead of
// its own failure (qemu-user's emulated spawn does), and the caller is told at once.
std::string findOnPath(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return access(program.c_str(), X_OK) == 0 ? program : std::string();
    }
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
    while (true) {
        const size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        const std::string candidate =
            (dir.empty() ? std::string(".") : std::string(dir)) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (colon == std::string_view::npos) {
            return {};
        }
        dirs.remove_prefix(colon + 1);
    }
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
    const std::string program = findOnPath(argv[0]);
    pid_t pid = 0;
    if (program.empty() ||
        posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), environ) != 0) {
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
