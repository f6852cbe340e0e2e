/*
 * Puts the engine into a repeatable state with no window, sound or log output, then drives it one
 * fixed frame at a time and reads the process's own memory figures. setUpHeadless has to come
 * before stepFrame, because it sets the virtual clock that each frame then advances.
 */
#include "bench/support/HeadlessBench.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/media/AudioEngine.h"
#include "engine/media/NullAudioBackend.h"
#include "engine/system/Director.h"
#include "engine/system/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace bench {

namespace {
constexpr double kFixedDate = 1767225600.0; // seconds since 1970
} // namespace

void useBuiltAssets() {
    if (!std::getenv("TOLVANE_ASSET_DIR")) {
        engine::FileUtils::getInstance()->setAssetRoot(TOLVANE_BUILD_ASSET_DIR);
    }
}

void setUpHeadless(const char* dataFolder, bool fresh) {
    // The last argument replaces a value already in the environment, and SDL reads the variable
    // when its video starts, so this goes first.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    useBuiltAssets();
    engine::Log::setSink([](std::string_view) {});
    engine::AudioEngine::setBackend(std::make_unique<engine::NullAudioBackend>());
    const auto data = std::filesystem::temp_directory_path() / dataFolder;
    if (fresh) {
        std::filesystem::remove_all(data);
    }
    std::filesystem::create_directories(data);
    engine::FileUtils::getInstance()->setWritablePath(data.string());
    engine::Clock::setVirtual(kFixedDate);
}

void stepFrame() {
    engine::Clock::advance(kFrameSeconds);
    engine::Director::getInstance()->mainLoop(kFrameSeconds);
}

long procStatusKiB(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) {
        return -1;
    }
    const size_t length = std::strlen(field);
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f)) {
        // The colon check demands the whole field name: "VmRSS" matches "VmRSS:" but "Vm" does
        // not, since line[2] is 'R'.
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            kib = std::strtol(line + length + 1, nullptr, 10);
        }
    }
    std::fclose(f);
    return kib;
}

} // namespace bench
