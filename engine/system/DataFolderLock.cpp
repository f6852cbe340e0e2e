#include "engine/system/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Folder -> the descriptor holding its lock, kept open for the life of the process.
std::map<std::string, int>& heldLocks() {
    static std::map<std::string, int> held;
    return held;
}

} // namespace

DataFolderLock::Result DataFolderLock::take(const std::string& folder, std::string& reason) {
    if (heldLocks().count(folder) != 0) {
        return Result::Taken;
    }
    const std::string path = folder + kFileName;
    // No blocking on a FIFO left under the name, and no following a link out of the folder.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = path + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = path + " is not a regular file";
        close(fd);
        return Result::Unavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) {
            reason = "another copy of the game is using it";
            return Result::InUse;
        }
        reason = path + ": " + std::strerror(error);
        return Result::Unavailable;
    }
    heldLocks()[folder] = fd;
    return Result::Taken;
}

} // namespace engine
