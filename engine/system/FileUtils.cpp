/*
 * Finds packaged assets for reading and keeps a separate writable folder for what the game saves.
 * Reads turn a relative name into a full path by trying the search paths in order, while writes
 * and removals place it under the writable folder; absolute paths skip both steps. The asset root
 * is chosen once at construction, but the writable folder is worked out and created when it is
 * first needed. A counter outside the instance tells callers that a writable path they kept may be
 * out of date.
 */
#include "engine/system/FileUtils.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// The build passes its asset pack and the installed data folder in; both may be absent.
#ifndef TOLVANE_BUILD_ASSET_DIR
#define TOLVANE_BUILD_ASSET_DIR ""
#endif
#ifndef TOLVANE_INSTALL_DATA_DIR
#define TOLVANE_INSTALL_DATA_DIR "/usr/local/share/tolvane"
#endif

std::unique_ptr<FileUtils> instance;
// Lives outside the instance so that it keeps counting when one FileUtils is destroyed and another
// is made.
std::atomic<uint64_t> writableVersion{0};

// An empty string stays empty: adding the slash would turn "no folder" into the root of the file
// system.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') {
        dir.push_back('/');
    }
    return dir;
}

// A folder named relative to the working folder, made absolute once: the names the lookups hand
// back are then absolute too, and are not looked up a second time under the search paths.
std::string absoluteFolder(const std::string& dir) {
    if (dir.empty() || dir.front() == '/') {
        return withSlash(dir);
    }
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) {
        return withSlash(dir);
    }
    // With the working folder /work, "data" becomes "/work/data/".
    return withSlash(std::string(cwd) + "/" + dir);
}

// stat follows symbolic links, so a link to a folder counts as a folder.
bool isDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A variable set to nothing is treated as if it were not set, so the caller moves on to its next
// choice.
const char* envOrNull(const char* name) {
    const char* v = std::getenv(name);
    return (v != nullptr && v[0] != '\0') ? v : nullptr;
}

// An installed game keeps its data beside itself (<prefix>/bin/tolvane and
// <prefix>/share/tolvane), wherever the prefix was put; empty when there is none.
std::string installedDataBesideProgram() {
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) {
        return {};
    }
    // readlink does not terminate the text it writes, so the length has to come from its return
    // value.
    std::string path(exe, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    // Cuts off the program name and its slash: "/opt/g/bin/tolvane" gives "/opt/g/bin", then
    // "/opt/g/bin/../share/tolvane".
    path.resize(slash);
    path += "/../share/tolvane";
    return isDirectory(path) ? path : std::string();
}

} // namespace

FileUtils* FileUtils::getInstance() {
    if (!instance) {
        instance.reset(new FileUtils());
    }
    return instance.get();
}

// Pointers handed out earlier dangle after this. The next getInstance reads the environment again
// and starts with only the default search path.
void FileUtils::destroyInstance() {
    instance.reset();
}

FileUtils::FileUtils() : assetRoot_(defaultAssetRoot()) {
    searchPaths_.push_back(assetRoot_);
    // A new instance has no folder set by setWritablePath, so the path may differ from the one its
    // predecessor gave.
    ++writableVersion;
}

uint64_t FileUtils::getWritablePathVersion() {
    return writableVersion.load();
}

FileUtils::~FileUtils() = default;

// The environment's folder is taken without checking that it exists, so a mistyped one shows up as
// assets not found rather than as a fallback to the installed data.
std::string FileUtils::defaultAssetRoot() {
    if (const char* env = envOrNull("TOLVANE_ASSET_DIR")) {
        return absoluteFolder(env);
    }
    if (std::string installed = installedDataBesideProgram(); !installed.empty()) {
        return withSlash(installed);
    }
    std::string built = TOLVANE_BUILD_ASSET_DIR;
    if (isDirectory(built)) {
        return withSlash(built);
    }
    return withSlash(TOLVANE_INSTALL_DATA_DIR);
}

std::string FileUtils::defaultWritablePath() {
    // A relative XDG_DATA_HOME is ignored, as the XDG specification asks, and HOME is tried
    // instead.
    if (const char* xdg = envOrNull("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return withSlash(xdg) + "tolvane/";
    }
    if (const char* home = envOrNull("HOME")) {
        return withSlash(home) + ".local/share/tolvane/";
    }
    // No home at all: keep the data next to the process rather than nowhere.
    return "./tolvane-data/";
}

void FileUtils::setAssetRoot(const std::string& dir) {
    std::string old = assetRoot_;
    assetRoot_ = absoluteFolder(dir);
    // The root sits in the search list as a copy, so that entry has to change too, or lookups
    // would go on using the old folder. Its place in the order is kept.
    for (auto& p : searchPaths_) {
        if (p == old) {
            p = assetRoot_;
        }
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    // Every entry ends in '/', because lookups simply append the name. With the root "/data/",
    // "ui" is stored as "/data/ui/".
    std::string full = isAbsolutePath(path) ? withSlash(path) : assetRoot_ + withSlash(path);
    if (path.empty()) {
        full = assetRoot_;
    }
    // A path already listed keeps its place, even when front is true.
    for (const auto& p : searchPaths_) {
        if (p == full) {
            return;
        }
    }
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), full);
    } else {
        searchPaths_.push_back(full);
    }
}

// The asset root is not added to a list that has entries of its own; include an empty path to keep
// it. Order matters, since the first folder holding a file wins.
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& p : paths) {
        addSearchPath(p);
    }
    if (searchPaths_.empty()) {
        searchPaths_.push_back(assetRoot_);
    }
}

bool FileUtils::isSafeRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    // Using <= also visits the empty part after a trailing slash, which is allowed. "a/../b" is
    // rejected at its second part, while "a..b" passes because only a whole part equal to ".."
    // counts.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        if (name.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (!isSafeRelativeName(name)) {
        log("FileUtils: refused the file name \"%s\" (absolute or leaves its folder)",
            name.c_str());
        return {};
    }
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

// A relative name is looked up in the search paths only, so a file saved under a relative name
// must be read back through getWritableFilePath unless its folder is listed there.
std::string FileUtils::resolveForRead(const std::string& path) const {
    if (isAbsolutePath(path)) {
        return path;
    }
    return fullPathForFilename(path);
}

std::string FileUtils::resolveForWrite(const std::string& path) const {
    if (isAbsolutePath(path)) {
        return path;
    }
    return getWritableFilePath(path);
}

bool FileUtils::isFileExist(const std::string& path) const {
    return isRegularFile(resolveForRead(path));
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& path) const {
    return getDataFromFile(path, SIZE_MAX);
}

int64_t FileUtils::getFileSize(const std::string& path) const {
    const std::string full = resolveForRead(path);
    struct stat st {};
    if (full.empty() || stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return -1;
    }
    return static_cast<int64_t>(st.st_size);
}

// An empty result can mean a missing, refused, unreadable or truly empty file; getFileSize tells a
// missing file (-1) from an empty one (0).
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& path, size_t maxBytes) const {
    std::vector<uint8_t> data;
    std::string full = resolveForRead(path);
    if (full.empty()) {
        return data;
    }
    // Only regular files: a FIFO would block the open or the reads, and a device such as
    // /dev/zero never ends.
    int fd = open(full.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return data;
    }
    struct stat st {};
    // Checks the opened descriptor rather than the path, so the file tested is the one read even
    // if the name is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        log("FileUtils: %s is not a regular file; not read", full.c_str());
        close(fd);
        return data;
    }
    // The size is only a hint for the allocation. The loop reads until the end, since files such
    // as those in /proc report a size of 0 yet have content.
    if (st.st_size > 0) {
        data.reserve(std::min(static_cast<size_t>(st.st_size), maxBytes));
    }
    uint8_t buf[64 * 1024];
    while (data.size() < maxBytes) {
        // Asks for no more than is still allowed: with maxBytes 100000, the first read takes at
        // most 65536 bytes and a following one at most 34464.
        ssize_t n = read(fd, buf, std::min(sizeof buf, maxBytes - data.size()));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        data.insert(data.end(), buf, buf + n);
    }
    close(fd);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    auto data = getDataFromFile(path);
    return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() const {
    std::string dir = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    // The folder is tested on each call, so one deleted while the game runs is made again. The
    // path is returned even when creation fails, and the failure then appears in the caller's own
    // file operation.
    if (!writableReady_ || !isDirectory(dir)) {
        writableReady_ = createDirectory(dir);
        // Said once per folder: every later save would repeat it.
        if (!writableReady_ && warnedWritable_ != dir) {
            warnedWritable_ = dir;
            logWarning("cannot use the data folder %s (%s); what this run changes is not saved",
                       dir.c_str(), std::strerror(errno));
        }
    }
    return dir;
}

// An empty dir goes back to the default folder. Clearing the ready flag makes the next
// getWritablePath create the new folder.
void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = absoluteFolder(dir);
    writableReady_ = false;
    ++writableVersion;
}

std::string FileUtils::getWritableFilePath(const std::string& name) const {
    if (!isSafeRelativeName(name)) {
        log("FileUtils: refused the writable file name \"%s\" (absolute or leaves its folder)",
            name.c_str());
        return {};
    }
    return getWritablePath() + name;
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Takes one more component each round: "/a/b" tries "/a", then the whole path once find
        // returns npos. Starting at pos + 1 skips the leading slash.
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty() || isDirectory(partial)) {
            continue;
        }
        // EEXIST is accepted because another process may have just made the folder; the final
        // check catches a plain file of that name.
        if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return isDirectory(path);
}

bool FileUtils::writeStringToFile(const std::string& content, const std::string& path) const {
    return writeBytesToFile(content.data(), content.size(), path);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const {
    return writeBytesToFile(data.data(), data.size(), path);
}

// Only the writable folder itself is created on the way; any subfolder in the name must already
// exist, or the open fails.
bool FileUtils::writeBytesToFile(const void* bytes, size_t size, const std::string& path) const {
    std::string full = resolveForWrite(path);
    if (full.empty()) {
        return false;
    }
    // Unique per process and per write, so concurrent writers never share a temporary.
    static std::atomic<unsigned> writeCounter{0};
    // The temporary sits beside its target because rename cannot cross file systems.
    std::string tmp =
        full + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(writeCounter.fetch_add(1));
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot write %s: %s", full.c_str(), std::strerror(errno));
        return false;
    }
    const auto* p = static_cast<const uint8_t*>(bytes);
    size_t left = size;
    bool ok = true;
    while (left > 0) {
        // write may take fewer bytes than asked, so the pointer and the remaining count advance by
        // what it accepted.
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data must be on disk before the rename makes it visible under the real name.
    if (ok && fsync(fd) != 0) {
        ok = false;
    }
    if (close(fd) != 0) {
        ok = false;
    }
    if (ok && rename(tmp.c_str(), full.c_str()) != 0) {
        ok = false;
    }
    // Up to the rename, only the temporary has been touched, so a failed save leaves the earlier
    // file as it was.
    if (!ok) {
        log("FileUtils: writing %s failed: %s", full.c_str(), std::strerror(errno));
        unlink(tmp.c_str());
    }
    return ok;
}

// A relative name means the writable folder, as for writing. Removing a file that does not exist
// returns false.
bool FileUtils::removeFile(const std::string& path) const {
    std::string full = resolveForWrite(path);
    return !full.empty() && unlink(full.c_str()) == 0;
}

} // namespace engine
