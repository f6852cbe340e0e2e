#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tolvane::test {

// Every quoted include in the source folders under `root` that names a folder its own folder
// may not use, as "folder/File.cpp:LINE: includes \"x/Y.h\" (x is not below folder)".
std::vector<std::string> includeLayeringFaults(const std::filesystem::path& root);

} // namespace tolvane::test
