#include "engine/physics/ChipmunkBanner.h"

#include <chipmunk/chipmunk.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// Debian's Chipmunk prints its banner on the first space of a process, so the check runs in a
// forked child of a process that made no space yet: ctest runs each test in a process of its
// own. (Not the re-executing death-test style: a cross build's emulator cannot re-execute.)
void firstSpaceWithStdoutCaptured() {
    char path[] = "/tmp/tolvane-banner-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        std::_Exit(3);
    }
    std::fflush(stdout);
    dup2(fd, STDOUT_FILENO);
    std::printf("before\n");
    cpSpace* space = engine::newQuietChipmunkSpace();
    std::printf("after\n");
    std::fflush(stdout);
    cpSpaceFree(space);
    std::string text(256, '\0');
    const ssize_t n = pread(fd, text.data(), text.size(), 0);
    unlink(path);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    std::_Exit(text == "before\nafter\n" ? 0 : 1);
}

TEST(ChipmunkBannerDeathTest, TheFirstSpaceOfAProcessPrintsNothing) {
    if (::testing::UnitTest::GetInstance()->test_to_run_count() != 1) {
        GTEST_SKIP() << "needs a process of its own: run it alone (as ctest does)";
    }
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(firstSpaceWithStdoutCaptured(), ::testing::ExitedWithCode(0), "");
}

} // namespace
