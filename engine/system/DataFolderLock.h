#pragma once

#include <string>

namespace engine {

// One writer per data folder: a second copy of the game on the same folder would write back
// the totals it loaded at its start over what the first one saved meanwhile. The lock is the
// system's own lock on a file in the folder, so it goes with the process however it ends, even
// killed. Held until the process exits; taking it again in the same process succeeds.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "tolvane.lock";

    enum class Result {
        Taken,
        // Another process holds the folder.
        InUse,
        // The lock file cannot be made (a folder that cannot be written): no store writes
        // there either, so the run goes on.
        Unavailable,
    };

    // `folder` ends with '/'. `reason` says why when the result is not Taken.
    static Result take(const std::string& folder, std::string& reason);
};

} // namespace engine
