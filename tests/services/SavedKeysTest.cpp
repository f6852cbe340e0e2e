// The store holds the catalogue's keys and no other: every key-like text in the game's sources
// must be one of them (a misspelt key would silently read its default forever).
#include "services/SavedKeys.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every quoted text that begins like a saved key.
std::vector<std::string> keyLiterals(const std::string& source) {
    std::vector<std::string> keys;
    for (const char* prefix : {"\"saved_", "\"daily_login_"}) {
        for (size_t at = source.find(prefix); at != std::string::npos;
             at = source.find(prefix, at + 1)) {
            size_t end = at + 1;
            while (end < source.size() && (std::isalnum(static_cast<unsigned char>(source[end])) ||
                                           source[end] == '_' || source[end] == '%')) {
                ++end;
            }
            if (end < source.size() && source[end] == '"') {
                keys.push_back(source.substr(at + 1, end - at - 1));
            }
        }
    }
    return keys;
}

TEST(SavedKeys, EveryKeyInTheGameSourcesIsInTheCatalogue) {
    const std::set<std::string> catalogue(std::begin(SavedKeys::ALL), std::end(SavedKeys::ALL));
    EXPECT_EQ(catalogue.size(), 22u); // no key listed twice
    const std::filesystem::path root = TOLVANE_SOURCE_DIR;
    size_t filesScanned = 0;
    for (const char* folder : {"app", "services", "game", "actors", "ui", "platform"}) {
        if (!std::filesystem::exists(root / folder)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
                continue;
            }
            ++filesScanned;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (const std::string& key : keyLiterals(source)) {
                EXPECT_EQ(catalogue.count(key), 1u) << key << " in " << entry.path().string();
            }
        }
    }
    EXPECT_GT(filesScanned, 0u);
}

} // namespace
