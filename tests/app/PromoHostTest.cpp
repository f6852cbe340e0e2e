// The program's --promo-host: the menu asks that server for the cross-promotion configuration,
// and without the option (an empty build setting) asks nothing.
#include "engine/system/UserDefault.h"
#include "tests/support/HeadlessTest.h"
#include "tests/support/PromoTestServer.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace tolvane::test {
namespace {

class PromoHostTest : public HeadlessTest {
protected:
    int run(const std::string& extra) {
        engine::UserDefault::destroyInstance(); // the game owns the store while it runs
        const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") +
                                    TOLVANE_PROGRAM + "' --headless --ads=none --frames 1800 " +
                                    extra + " --data-dir '" + writablePath() + "' > '" +
                                    writablePath() + "run.txt' 2>&1";
        return std::system(command.c_str());
    }
    std::string file(const std::string& name) const {
        std::ifstream in(writablePath() + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// The downloads themselves are checked in-process; a headless run's frames race ahead of the
// network, so this only checks where the menu asks.
TEST_F(PromoHostTest, TheMenuAsksTheGivenServer) {
    PromoTestServer server;
    server.serveConfig(server.config());
    server.serveIcon(PromoTestServer::pngBytes(30, 30));
    ASSERT_EQ(run("--promo-host " + server.url("")), 0) << file("run.txt");
    EXPECT_EQ(server.configRequests(), 1) << file("run.txt");
}

TEST_F(PromoHostTest, WithoutTheOptionNothingIsFetched) {
    PromoTestServer server;
    server.serveConfig(server.config());
    ASSERT_EQ(run(""), 0) << file("run.txt");
    EXPECT_EQ(server.configRequests(), 0);
    EXPECT_TRUE(file("icon.png").empty());
}

} // namespace
} // namespace tolvane::test
