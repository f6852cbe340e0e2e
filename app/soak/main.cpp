// tolvane-soak: the whole game headless under seeded random input, for soaks and crash trials.
//   tolvane-soak --level N --frames F [--seed S] [--data-dir D] [--replay R] [--journal J]
//                [--coins C] [--cache-video]
//   tolvane-soak --check-store D
// A run starts straight in level N (as `tolvane --level N`), plays F frames of random input (or
// the replay's), samples its resident memory and prints one summary line; its exit status is 1
// when the memory after warm-up does not stay within 5 %, or when one of the level's invariants
// breaks (LevelInvariants: the run stops there and names the level, frame, seed and what broke).
// --journal writes a line per flush with what reached the store (the crash trials compare them).
// --check-store reports whether the store in D opens and passes its integrity check, then what it
// holds. --flat-percent P allows P % of growth instead of 5; --rss-log F writes "frame KiB textures
// fonts live" for every sample (resident memory, the texture cache's pictures, the open fonts and,
// in a sanitizer build, the KiB the program holds allocated), to see how memory moves. --coins C
// starts the run with C coins saved, as a player who earned them in other levels has (the revive
// offer sells lives for coins); --cache-video asks the ad network for a rewarded video at the
// start, as the way in through the menus does, so that the revive offer has its video row.
#include "app/AppDelegate.h"
#include "app/AppEntry.h"
#include "app/DesktopPlatform.h"
#include "app/soak/LevelInvariants.h"
#include "app/soak/RandomPlayer.h"
#include "app/soak/StoreJournal.h"
#include "engine/core/Clock.h"
#include "engine/input/InputReplay.h"
#include "engine/media/FontCache.h"
#include "engine/media/TextureCache.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/system/Director.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Runtime.h"
#include "engine/system/RuntimeOptions.h"
#include "engine/system/UserDefault.h"
#include "game/DirectLevel.h"
#include "platform/AdsHandler.h"
#include "screens/GameoverScene.h"
#include "services/SavedKeys.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// The sanitizer allocator's count of bytes the program holds; absent from other builds.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr uint64_t kRssEveryFrames = 1000;
constexpr double kWarmUpShare = 0.2; // of the run, before memory must stay flat
constexpr double kFlatPercent = 5.0; // the growth allowed after warm-up, by default

struct Args {
    int level = 1;
    uint64_t frames = 6000;
    uint64_t seed = 1;
    std::string dataDir;
    std::string replay;
    std::string journal;
    std::string checkStore;
    std::string rssLog;
    double flatPercent = kFlatPercent;
    int coins = -1; // none saved before the run
    bool cacheVideo = false;
};

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--cache-video") {
            a.cacheVideo = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "tolvane-soak: %s needs a value\n", flag.c_str());
            return false;
        }
        const std::string value = argv[++i];
        if (flag == "--level") {
            a.level = std::atoi(value.c_str());
        } else if (flag == "--frames") {
            a.frames = std::strtoull(value.c_str(), nullptr, 10);
        } else if (flag == "--seed") {
            a.seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (flag == "--data-dir") {
            a.dataDir = value;
        } else if (flag == "--replay") {
            a.replay = value;
        } else if (flag == "--journal") {
            a.journal = value;
        } else if (flag == "--rss-log") {
            a.rssLog = value;
        } else if (flag == "--flat-percent") {
            a.flatPercent = std::atof(value.c_str());
        } else if (flag == "--coins") {
            a.coins = std::atoi(value.c_str());
        } else if (flag == "--check-store") {
            a.checkStore = value;
        } else {
            std::fprintf(stderr, "tolvane-soak: unknown option %s\n", flag.c_str());
            return false;
        }
    }
    return true;
}

long residentKiB() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long liveKiB() {
    return __sanitizer_get_current_allocated_bytes
               ? static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024)
               : -1;
}

// The store after a kill: it must open as it is (not moved aside as damaged) and pass SQLite's
// integrity check. Prints "integrity <result>", "opened <as is|moved aside>", then its contents.
int checkStore(const std::string& dir) {
    const std::string path = dir + "/" + engine::UserDefault::kFileName;
    std::printf("integrity %s\n", StoreJournal::integrity(path).c_str());
    engine::FileUtils::getInstance()->setWritablePath(dir);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const bool movedAside = !store->getMovedAsidePath().empty();
    engine::UserDefault::destroyInstance();
    std::printf("opened %s\n", movedAside ? "moved aside" : "as is");
    std::printf("%s\n", StoreJournal::committedState(path).c_str());
    return 0;
}

// The results scene, when the run ended on it: "won" or "lost", else empty.
std::string resultsShown() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return {};
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* results = dynamic_cast<GameoverScene*>(child)) {
            return results->won != 0 ? "won" : "lost";
        }
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        return 2;
    }
    if (!args.checkStore.empty()) {
        return checkStore(args.checkStore);
    }
    engine::RuntimeOptions options;
    options.headless = options.headlessRequested = true;
    options.seed = args.seed;
    options.level = args.level;
    options.dataDir = args.dataDir;
    options.ads = "instant";
    engine::Runtime::applyOptions(options);
    if (!directLevelExists(args.level)) {
        std::fprintf(stderr, "tolvane-soak: there is no level %d\n", args.level);
        return 2;
    }
    if (!args.journal.empty()) {
        StoreJournal::follow(args.journal);
    }
    if (args.coins >= 0) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setIntegerForKey(SavedKeys::SAVED_COINS, args.coins);
        store->flush();
    }
    installDesktopPlatform(options);
    const int level = args.level;
    AppDelegate::setFirstSceneFactory([level] { return createDirectLevelScene(level); });

    AppDelegate* app = appEntryPoint();
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(engine::Runtime::kDefaultWindowWidth,
                           engine::Runtime::kDefaultWindowHeight);
    // The scene graph is walked and batched every frame as for a screen, without pixels.
    std::unique_ptr<engine::NullRenderer> renderer = engine::NullRenderer::create();
    director->setRenderer(renderer.get());
    RandomPlayer player(*app, args.seed);
    std::shared_ptr<engine::InputReplay> replay;
    if (!args.replay.empty()) {
        std::ifstream in(args.replay, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "tolvane-soak: cannot read %s\n", args.replay.c_str());
            return 2;
        }
        replay = std::make_shared<engine::InputReplay>(engine::InputReplay::parse(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())));
    }
    uint64_t frame = 0;
    director->setInputHandler([&] {
        if (replay) {
            replay->deliver(frame);
        } else {
            player.playFrame();
        }
    });
    if (!app->applicationDidFinishLaunching()) {
        std::fprintf(stderr, "tolvane-soak: the application did not start\n");
        return 1;
    }
    if (args.cacheVideo) {
        AdsHandler::getShared()->cacheRewardedVideo(nullptr);
    }
    struct Sample {
        long residentKiB;
        size_t textures;
        size_t fonts;
        long liveKiB;
    };
    std::vector<Sample> samples;
    std::vector<long> rss;
    LevelInvariants invariants;
    std::string broken;
    for (; frame < args.frames && !director->isEnded(); ++frame) {
        if (!replay) {
            player.lifecycle();
        }
        engine::Clock::advance(kFrameSeconds);
        director->mainLoop(static_cast<float>(kFrameSeconds));
        if (broken = invariants.check(kFrameSeconds); !broken.empty()) {
            ++frame; // the frame that broke it counts as played
            break;
        }
        if (frame % kRssEveryFrames == 0) {
            rss.push_back(residentKiB());
            samples.push_back({rss.back(), engine::TextureCache::getInstance()->getTextureCount(),
                               engine::FontCache::getInstance()->getOpenFontCount(), liveKiB()});
        }
    }
    std::string summary = runningLevelSummary();
    if (const std::string results = resultsShown(); !results.empty()) {
        summary = "the results of a " + results + " level";
    }
    director->end();
    director->mainLoop(0.0f);
    director->setRenderer(nullptr);
    director->setInputHandler(nullptr);
    appShutdown();
    shutdownDesktopPlatform();

    if (!args.rssLog.empty()) {
        if (std::FILE* f = std::fopen(args.rssLog.c_str(), "w")) {
            for (size_t i = 0; i < samples.size(); ++i) {
                std::fprintf(f, "%llu %ld %zu %zu %ld\n",
                             static_cast<unsigned long long>(i * kRssEveryFrames),
                             samples[i].residentKiB, samples[i].textures, samples[i].fonts,
                             samples[i].liveKiB);
            }
            std::fclose(f);
        }
    }
    const size_t warm = static_cast<size_t>(static_cast<double>(rss.size()) * kWarmUpShare);
    long low = 0;
    long high = 0;
    if (warm < rss.size()) {
        low = *std::min_element(rss.begin() + static_cast<long>(warm), rss.end());
        high = *std::max_element(rss.begin() + static_cast<long>(warm), rss.end());
    }
    const double growth = low > 0 ? static_cast<double>(high - low) / static_cast<double>(low) : 0;
    // What the program itself holds, beside what the allocator keeps mapped for it.
    std::string allocated;
    if (warm < samples.size() && samples[warm].liveKiB >= 0) {
        auto byLive = [](const Sample& a, const Sample& b) { return a.liveKiB < b.liveKiB; };
        auto [least, most] =
            std::minmax_element(samples.begin() + static_cast<long>(warm), samples.end(), byLive);
        allocated = ", allocated " + std::to_string(least->liveKiB) + ".." +
                    std::to_string(most->liveKiB) + " KiB";
    }
    std::printf("soak: level %d, %llu frames, seed %llu, %llu button taps, %llu background spells, "
                "resident after warm-up %ld..%ld KiB (%+.1f %%)%s%s%s\n",
                args.level, static_cast<unsigned long long>(frame),
                static_cast<unsigned long long>(args.seed),
                static_cast<unsigned long long>(player.buttonTaps()),
                static_cast<unsigned long long>(player.backgroundSpells()), low, high,
                100.0 * growth, allocated.c_str(),
                summary.empty() ? "" : "; last level state: ", summary.c_str());
    if (!broken.empty()) {
        std::printf("soak: invariant broken in level %d at frame %llu, seed %llu: %s\n", args.level,
                    static_cast<unsigned long long>(frame),
                    static_cast<unsigned long long>(args.seed), broken.c_str());
        return 1;
    }
    return 100.0 * growth <= args.flatPercent ? 0 : 1;
}
