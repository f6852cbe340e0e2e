#pragma once

#include <string>

namespace tolvane::test {

// A fresh folder under the system's temporary directory, removed with everything in it when
// this object goes. The path ends with '/'.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "tolvane-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + name; }

private:
    std::string _path;
};

} // namespace tolvane::test
