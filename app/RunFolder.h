#pragma once

#include <string>

// A fresh writable folder for one in-process run, so no saved value of another run changes
// this one; removed with everything in it when the run is over. Empty path when none could be
// made.
class RunFolder {
public:
    RunFolder();
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::string& path() const { return _path; }

private:
    std::string _path;
};
