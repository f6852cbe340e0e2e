#pragma once

// A headless game for the level fuzz targets: the eight sheets loaded once, a writable folder
// in memory (tmpfs, so the many writes cost no disk), silent audio, and one level scene built,
// played a few frames and taken down per input.
#include "actors/GameSheets.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/media/AudioEngine.h"
#include "engine/media/NullAudioBackend.h"
#include "engine/scene/Scene.h"
#include "engine/system/Director.h"
#include "engine/system/FileUtils.h"
#include "engine/system/UserDefault.h"
#include "game/GameScene.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fuzzing {

// The sample levels with a packaged map and object file: a fuzzed file of one kind is played
// against the real file of the other kind.
inline constexpr int kSampleLevels[] = {1, 10, 16};
inline constexpr int kFramesPerInput = 20;
inline constexpr double kFrameSeconds = 1.0 / 60.0;

// A folder in memory when the machine has one, else under /tmp.
inline std::string memoryFolder(const char* name) {
    struct stat st {};
    const std::string base =
        stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/" + name + "-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return std::string(buf.data()) + "/";
}

class LevelHarness {
public:
    static LevelHarness& get() {
        static LevelHarness harness;
        return harness;
    }

    const std::string& folder() const { return folder_; }

    static std::string fileName(int level, const char* extension) {
        char name[32];
        std::snprintf(name, sizeof name, "level%02d.%s", level, extension);
        return name;
    }

    // Writes the bytes as the level's file of that extension in the writable folder, where a
    // downloaded level would be, and plays the level.
    void playWith(int level, const char* extension, const uint8_t* data, size_t size) {
        const std::string path = folder_ + fileName(level, extension);
        if (!engine::FileUtils::getInstance()->writeBytesToFile(data, size, path)) {
            std::abort();
        }
        play(level);
        std::remove(path.c_str());
    }

private:
    LevelHarness() : folder_(memoryFolder("tolvane-fuzz-level")) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::Log::setEnabled(false);
        engine::Clock::setVirtual(1767225600.0);
        engine::AudioEngine::setBackend(std::make_unique<engine::NullAudioBackend>());
        engine::FileUtils::getInstance()->setWritablePath(folder_);
        if (!GameSheets::load()) {
            std::fprintf(stderr, "the asset pack's sheets do not load\n");
            std::abort();
        }
    }

    void play(int level) {
        engine::Random::seed(1);
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setFrameSize(960, 640);
        director->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::FIXED_HEIGHT);
        if (engine::Scene* scene = GameScene::createScene(level)) {
            director->runWithScene(scene);
            for (int i = 0; i < kFramesPerInput; ++i) {
                engine::Clock::advance(kFrameSeconds);
                director->mainLoop(static_cast<float>(kFrameSeconds));
            }
        }
        director->reset();
        engine::AutoreleasePool::current()->clear();
        engine::UserDefault::destroyInstance(); // no store file grows from input to input
    }

    std::string folder_;
};

} // namespace fuzzing
