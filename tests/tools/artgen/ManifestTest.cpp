// The pack holds every asset the game asks for: the names listed with the generator, and
// every name written in the game's code.
#include "AssetNames.h"
#include "PackIndex.h"
#include "SourceScan.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace artgen {
namespace {

// An unset variable becomes an empty string, because building a std::string from a null pointer is
// undefined; SetUp then refuses the empty value.
std::string assetDir() {
    const char* d = std::getenv("TOLVANE_ASSET_DIR");
    return d ? d : "";
}

// Before each test, collects the two sets of names that the checks consult: frames from the eight
// sheets in pack_, and paths of the regular files under the asset folder in files_.
class ManifestTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = assetDir();
        ASSERT_FALSE(dir_.empty()) << "TOLVANE_ASSET_DIR is not set";
        pack_ = PackIndex::load(dir_, 8);
        ASSERT_TRUE(pack_.ok) << pack_.error;
        // With an error_code, a folder that cannot be opened gives an empty walk instead of an
        // exception, and the file checks then report their names as missing.
        std::error_code ec;
        for (auto& e : std::filesystem::recursive_directory_iterator(dir_, ec)) {
            if (e.is_regular_file()) {
                // Stored relative to the asset folder with forward slashes, so a file at
                // dir_/a/b.png is looked up as a/b.png.
                files_.insert(std::filesystem::relative(e.path(), dir_).generic_string());
            }
        }
    }

    // A name written in code does not tell whether it means a frame or a file, so either will do.
    bool present(const std::string& name) const {
        return pack_.frames.count(name) != 0 || files_.count(name) != 0;
    }

    // Stricter than present(): a frame must be on a sheet, and a loose file of the same name does
    // not count; every other kind must be a file. The result is empty when nothing is missing.
    std::string missingOf(AssetKind kind) const {
        std::string missing;
        for (const std::string& n : namesOfKind(kind)) {
            bool found =
                kind == AssetKind::Frame ? pack_.frames.count(n) != 0 : files_.count(n) != 0;
            if (!found) {
                missing += " " + n;
            }
        }
        return missing;
    }

    std::string dir_;
    PackIndex pack_;
    std::set<std::string> files_;
};

TEST_F(ManifestTest, EveryListedFrameIsOnASheet) {
    EXPECT_EQ(missingOf(AssetKind::Frame), "") << "frames missing from the sheets";
}

TEST_F(ManifestTest, EveryListedImageIsInThePack) {
    EXPECT_EQ(missingOf(AssetKind::Image), "") << "images missing";
}

TEST_F(ManifestTest, EveryListedSoundAndMusicIsInThePack) {
    EXPECT_EQ(missingOf(AssetKind::Sound), "") << "sound effects missing";
    EXPECT_EQ(missingOf(AssetKind::Music), "") << "music missing";
}

TEST_F(ManifestTest, FontsAndLanguageFilesAreInThePack) {
    EXPECT_EQ(missingOf(AssetKind::Font), "") << "fonts missing";
    EXPECT_EQ(missingOf(AssetKind::Text), "") << "language files missing";
}

// Names the code writes that are not packaged assets.
bool notPackaged(const std::string& literal) {
    // The cross-promotion picture is downloaded into the writable folder.
    return literal == "icon.png";
}

TEST_F(ManifestTest, EveryNameInTheGameCodeIsInThePack) {
    std::vector<std::string> folders;
    for (const char* f : {"app", "services", "game", "actors", "ui", "platform"}) {
        folders.push_back(std::string(TOLVANE_SOURCE_DIR) + "/" + f);
    }
    std::string missing;
    int checked = 0;
    for (const NameUse& use : scanSources(folders)) {
        if (notPackaged(use.literal)) {
            continue;
        }
        // Counts uses in the code, not names: a numbered pattern adds one however many names it
        // expands to.
        ++checked;
        std::string where = use.file.substr(std::string(TOLVANE_SOURCE_DIR).size() + 1) + ":" +
                            std::to_string(use.line);
        if (!use.isPattern()) {
            if (!present(use.literal)) {
                missing += "\n  " + use.literal + " (" + where + ")";
            }
            continue;
        }
        // When the number range is known, each name in it must exist, both ends included: first 1
        // and last 3 check three names. A pattern with %s is left to the looser check below, since
        // a number alone cannot fill it in.
        if (use.last >= use.first && use.literal.find("%s") == std::string::npos) {
            for (int n = use.first; n <= use.last; ++n) {
                std::string name = formatNumbered(use.literal, n);
                if (!present(name)) {
                    missing += "\n  " + name + " (" + where + ")";
                }
            }
            continue;
        }
        // A pattern whose numbers the code computes: some packed name must fit it.
        bool any = false;
        for (const std::string& f : pack_.frames) {
            if (matchesPattern(use.literal, f)) {
                any = true;
                break;
            }
        }
        // Files are searched only when no frame fitted, as any already being true stops this loop
        // before its first step.
        for (auto it = files_.begin(); !any && it != files_.end(); ++it) {
            any = matchesPattern(use.literal, *it);
        }
        if (!any) {
            missing += "\n  " + use.literal + " (" + where + ", no name fits)";
        }
    }
    EXPECT_EQ(missing, "") << "names in the code with nothing in the pack (" << checked
                           << " checked)";
}

} // namespace
} // namespace artgen
