/*
 * Runs the include checker over the project's own sources, where it must find nothing, and then
 * over a small tree written to a temporary folder, where it must return five exact lines. The
 * second test shows that an empty answer in the first means something. Both print the faults one
 * to a line when they fail.
 */
#include "tests/layering/IncludeLayering.h"

#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tolvane::test {
namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += line + "\n";
    }
    return out;
}

TEST(IncludeLayering, TheProjectIncludesOnlyDownwards) {
    const auto faults = includeLayeringFaults(TOLVANE_SOURCE_DIR);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

// The checker itself, on a small tree: each upward include is named with its file and line,
// and includes that point down, sideways into the own folder, or outside the project pass.
TEST(IncludeLayering, NamesTheFileAndLineOfAnUpwardInclude) {
    TempDir root("tolvane-layering");
    auto write = [&](const std::string& name, const std::string& text) {
        // An ofstream does not create folders, so the parents are made first.
        std::filesystem::create_directories(std::filesystem::path(root.file(name)).parent_path());
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // checker reads it.
        std::ofstream(root.file(name)) << text;
    };
    write("ui/Popup.h", "#pragma once\n\n#include \"game/GameScene.h\"\n#include \"ui/Other.h\"\n");
    write("ui/Popup.cpp",
          "#include \"engine/core/Ref.h\"\n#include <vector>\n#include \"x/y.h\"\n");
    // Blanks around the # must not hide an include.
    write("engine/core/Node.cpp", "// comment\n  #  include \"services/Utils.h\"\n");
    write("game/Level.cpp",
          "#include \"screens/Results.h\"\n#include \"levelformat/LevelFile.h\"\n");
    write("tools/levelc/main.cpp", "#include \"levelformat/LevelFile.h\"\n#include \"game/X.h\"\n");
    write("services/Utils.cpp", "#include \"tests/support/Log.h\"\n");

    const auto faults = includeLayeringFaults(root.path());
    // The order is part of the check: folders by name, then sorted files within each, not the
    // order of writing.
    const std::vector<std::string> expected = {
        "engine/core/Node.cpp:2: includes \"services/Utils.h\" (services is not below engine)",
        "game/Level.cpp:1: includes \"screens/Results.h\" (screens is not below game)",
        "services/Utils.cpp:1: includes \"tests/support/Log.h\" (tests is not below services)",
        "tools/levelc/main.cpp:2: includes \"game/X.h\" (game is not below tools)",
        "ui/Popup.h:3: includes \"game/GameScene.h\" (game is not below ui)",
    };
    EXPECT_EQ(faults, expected) << joined(faults);
}

} // namespace
} // namespace tolvane::test
