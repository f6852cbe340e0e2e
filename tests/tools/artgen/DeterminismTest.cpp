// The same sources draw the same pack, byte for byte.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>

namespace artgen {
namespace {

// Keys are paths relative to dir, so the same file from two output folders gets the same key.
std::map<std::string, std::string> readAll(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            out[std::filesystem::relative(e.path(), dir).generic_string()] =
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
    }
    return out;
}

TEST(DeterminismTest, TwoRunsWriteIdenticalFiles) {
    // The process id keeps test processes running at the same time out of each other's folders.
    std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("artgen-det-" + std::to_string(::getpid()));
    std::filesystem::create_directories(base / "a");
    std::filesystem::create_directories(base / "b");
    for (const char* run : {"a", "b"}) {
        std::string cmd = std::string("\"") + TOLVANE_ARTGEN_EXE + "\" \"" + (base / run).string() +
                          "\" > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    auto a = readAll(base / "a");
    auto b = readAll(base / "b");
    // Two empty folders would compare equal too, so a minimum count is required first.
    EXPECT_GT(a.size(), 20u);
    // With equal counts, finding every name of a in b proves that the name sets match, so b needs
    // no pass of its own.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        auto it = b.find(name);
        ASSERT_NE(it, b.end()) << name;
        // Comparing inside EXPECT_TRUE keeps the files' raw bytes out of the failure message.
        EXPECT_TRUE(bytes == it->second) << name << " differs between two runs";
    }
    std::filesystem::remove_all(base);
}

} // namespace
} // namespace artgen
