/*
 * Exercises file lookup, bounded reads, whole-file writes and default folders against a throwaway
 * tree on disk. The fixture destroys and rebuilds the FileUtils singleton around each test, then
 * points its asset root, search paths and writable path into that tree. Relative names are checked
 * and resolved through the search paths or the writable folder, while absolute paths are taken as
 * given. Tests that depend on environment variables must set them first and then recreate the
 * singleton, because the defaults are worked out by the new instance.
 */
#include "engine/system/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

using engine::FileUtils;
namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& p, const std::string& text) {
    // An output stream creates the file but not its folders, so nested names such as
    // fonts/a..b.ttf need the parents made first.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied into a string because the pointer from getenv may stop being valid
    // once the variable changes. The name is kept as a bare pointer and must outlive the object;
    // the tests pass literals. A null value removes the variable for the scope.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // The optional keeps a variable that was absent apart from one that was set but empty, so
        // an absent one is removed again rather than left empty.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique suffix over the X characters in place, so this has to be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/tolvane-files-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        assets_ = root_ / "assets";
        data_ = root_ / "data";
        fs::create_directories(assets_);
        // Lies next to the asset folder, so the names that climb out of it have a real file to
        // reach.
        writeFile(root_ / "secret.txt", "outside");
        writeFile(assets_ / "level01.bin", "asset");
        writeFile(assets_ / "fonts/a..b.ttf", "font");
        // Drops any instance left by earlier code, so its paths and settings cannot leak into this
        // test.
        FileUtils::destroyInstance();
        fu_ = FileUtils::getInstance();
        fu_->setAssetRoot(assets_.string());
        fu_->setSearchPaths({""});
        // The data folder is named but deliberately not created: a later test checks that asking
        // for the writable path creates it.
        fu_->setWritablePath(data_.string());
    }
    void TearDown() override {
        FileUtils::destroyInstance();
        fs::remove_all(root_);
    }

    fs::path root_, assets_, data_;
    FileUtils* fu_ = nullptr;
};

} // namespace

TEST_F(FileUtilsTest, NamesThatWouldLeaveTheFolderAreRefused) {
    // Each name goes through the bare check, the asset lookup and the writable path, so the three
    // cannot drift apart. fonts/.. is refused even though it would only lead back to the asset
    // folder itself.
    const char* const unsafe[] = {
        "../secret.txt", "fonts/../../secret.txt", "..", "fonts/..", "", "/etc/passwd",
    };
    for (const char* name : unsafe) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(FileUtils::isSafeRelativeName(name));
        EXPECT_EQ(fu_->fullPathForFilename(name), "");
        EXPECT_EQ(fu_->getWritableFilePath(name), "");
    }
    // Relative reads and writes go through the same check.
    EXPECT_TRUE(fu_->getDataFromFile("../secret.txt").empty());
    EXPECT_FALSE(fu_->isFileExist("../secret.txt"));
    EXPECT_FALSE(fu_->writeStringToFile("x", "../escaped.txt"));
    // Looks at the disk as well as the return value, since a refused write must not leave a file
    // behind.
    EXPECT_FALSE(fs::exists(root_ / "escaped.txt"));

    // Only a whole .. component makes a name unsafe. A leading ./ and two dots inside a file name
    // are both allowed, which a plain search for ".." would get wrong.
    const char* const safe[] = {"level01.bin", "./level01.bin", "fonts/a..b.ttf"};
    for (const char* name : safe) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(FileUtils::isSafeRelativeName(name));
        EXPECT_NE(fu_->fullPathForFilename(name), "");
    }
}

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    writeFile(assets_ / "hd/level01.bin", "hd");
    writeFile(root_ / "mods/level01.bin", "mod");
    EXPECT_EQ(fu_->getStringFromFile("level01.bin"), "asset");
    // Passing true puts the path ahead of those already listed. After both additions the order is
    // mods, hd, then the asset root, and the three copies hold different text to show which one
    // was read.
    fu_->addSearchPath("hd", true);
    EXPECT_EQ(fu_->getStringFromFile("level01.bin"), "hd");
    // An absolute search path is used as it stands and may lie outside the asset root.
    fu_->addSearchPath((root_ / "mods").string(), true);
    EXPECT_EQ(fu_->getStringFromFile("level01.bin"), "mod");
    EXPECT_EQ(fu_->fullPathForFilename("level01.bin"), (root_ / "mods/level01.bin").string());
    // Setting the list replaces it, so the mods folder added before no longer wins.
    fu_->setSearchPaths({"hd"});
    EXPECT_EQ(fu_->getStringFromFile("level01.bin"), "hd");
    EXPECT_EQ(fu_->fullPathForFilename("missing.bin"), "");
    EXPECT_TRUE(fu_->getDataFromFile("missing.bin").empty());
}

TEST_F(FileUtilsTest, AbsolutePathsFromTheCallerAreReadAsGiven) {
    std::string full = (root_ / "secret.txt").string();
    // The same file that a relative name may not reach is readable here, because an absolute path
    // does not go through the relative name check.
    EXPECT_TRUE(fu_->isFileExist(full));
    EXPECT_EQ(fu_->getStringFromFile(full), "outside");
    EXPECT_FALSE(fu_->isFileExist((root_ / "nope").string()));
    // A folder is not a file.
    EXPECT_FALSE(fu_->isFileExist(assets_.string()));
}

// A bounded read stops at its limit however large the file; sizes are those of regular files.
TEST_F(FileUtilsTest, BoundedReadsStopAtTheirLimit) {
    const fs::path big = root_ / "big.bin";
    // 70000 plus the four letters of the tail makes 70004 bytes, the size expected wherever the
    // limit does not cut the read short.
    writeFile(big, std::string(70000, 'a') + "tail");
    struct Case {
        size_t limit;
        size_t expected;
    };
    // A limit of 0 reads nothing rather than everything, a limit equal to the size reads the whole
    // file, and one beyond it stops at the end of the file. 65536 + 3 gives 65539, so a limit that
    // is not a round number is kept to the byte.
    for (const Case c : {Case{2041, 2041}, Case{0, 0}, Case{70004, 70004}, Case{1u << 20, 70004},
                         Case{65536 + 3, 65539}}) {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(fu_->getDataFromFile(big.string(), c.limit).size(), c.expected);
    }
    EXPECT_EQ(fu_->getFileSize(big.string()), 70004);
    EXPECT_EQ(fu_->getFileSize("level01.bin"), 5);
    // Missing files and folders both give -1, which keeps them apart from an empty file of size 0.
    EXPECT_EQ(fu_->getFileSize((root_ / "nope").string()), -1);
    EXPECT_EQ(fu_->getFileSize(assets_.string()), -1);
}

TEST_F(FileUtilsTest, WritesReplaceTheFileWholeAndLeaveNoTemporaries) {
    EXPECT_FALSE(fs::exists(data_));
    std::string writable = fu_->getWritablePath();
    EXPECT_EQ(writable, data_.string() + "/");
    EXPECT_TRUE(fs::is_directory(data_)); // created on first use

    ASSERT_TRUE(fu_->writeStringToFile(std::string(100000, 'a'), "icon.png"));
    // The second write is far shorter than the first. If it only overwrote the start of the old
    // file, the remaining 99997 bytes would still be there and the comparison would fail.
    ASSERT_TRUE(fu_->writeDataToFile({1, 2, 3}, "icon.png"));
    EXPECT_EQ(fu_->getDataFromFile(writable + "icon.png"), (std::vector<uint8_t>{1, 2, 3}));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(data_)) {
        ++entries;
    }
    // A single entry means that whatever the writes used on the way to the final name is gone
    // again.
    EXPECT_EQ(entries, 1);

    // The parent folders do not exist here, and the write reports failure.
    EXPECT_FALSE(fu_->writeStringToFile("x", (root_ / "no/such/dir/f").string()));
    EXPECT_TRUE(fu_->removeFile("icon.png"));
    EXPECT_FALSE(fs::exists(data_ / "icon.png"));
}

TEST_F(FileUtilsTest, DefaultFoldersComeFromTheEnvironment) {
    struct Case {
        std::optional<std::string> xdg;
        std::string home;
        std::string expected;
    };
    std::string r = root_.string();
    const Case cases[] = {
        {r + "/xdg", r + "/home", r + "/xdg/tolvane/"},
        {std::nullopt, r + "/home", r + "/home/.local/share/tolvane/"},
        {"", r + "/home", r + "/home/.local/share/tolvane/"},
        // A relative XDG_DATA_HOME is invalid by its own rules and ignored.
        {"relative", r + "/home", r + "/home/.local/share/tolvane/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both guards last for one pass of the loop, so the next case starts from the original
        // environment.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        ScopedEnv home("HOME", c.home.c_str());
        // The folder is chosen by a fresh instance, so the old one has to go after the variables
        // are set and before the path is asked for.
        FileUtils::destroyInstance();
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        // --data-dir wins over both.
        FileUtils::getInstance()->setWritablePath(r + "/explicit");
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), r + "/explicit/");
    }

    ScopedEnv assets("TOLVANE_ASSET_DIR", assets_.c_str());
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance()->getAssetRoot(), assets_.string() + "/");
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("level01.bin"), "asset");
}

// Folders given relative to the working folder (TOLVANE_ASSET_DIR=build/asan/assets,
// --data-dir here): a found name must read back, not be looked up again under the folder.
TEST_F(FileUtilsTest, FoldersNamedRelativeToTheWorkingFolderStillRead) {
    // The working folder belongs to the whole process, so it is saved here and put back at the
    // end, before TearDown removes the tree. The checks in between are EXPECTs, which do not
    // return early and so cannot skip that last line.
    const fs::path cwd = fs::current_path();
    fs::current_path(root_);
    fu_->setAssetRoot("assets");
    fu_->setSearchPaths({""});
    fu_->setWritablePath("data");
    const std::string found = fu_->fullPathForFilename("level01.bin");
    // The result is absolute although the root was given as a relative name. That is what lets the
    // found path be passed straight back in for reading.
    EXPECT_EQ(found, (assets_ / "level01.bin").string());
    EXPECT_EQ(fu_->getStringFromFile("level01.bin"), "asset");
    EXPECT_EQ(fu_->getStringFromFile(found), "asset");
    EXPECT_EQ(fu_->getFileSize("level01.bin"), 5);
    EXPECT_EQ(fu_->getWritableFilePath("store.sqlite"), (data_ / "store.sqlite").string());
    fs::current_path(cwd);
}
