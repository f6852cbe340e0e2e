/*
 * Creates the folder in the constructor and removes it in the destructor, where an error code
 * keeps a failed removal from throwing.
 */
#include "app/RunFolder.h"

#include <cstdlib>
#include <filesystem>

RunFolder::RunFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-run-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
        _path = pattern + "/";
    }
}

RunFolder::~RunFolder() {
    std::error_code ec;
    if (!_path.empty()) {
        std::filesystem::remove_all(_path, ec);
    }
}
