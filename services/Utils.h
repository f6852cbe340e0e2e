#pragma once

#include "engine/core/Size.h"
#include "engine/media/FontRenderer.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Sprite;
} // namespace engine

class AnalyticsBridge;

// The run's shared values and the small services every screen uses. Not thread-safe: every
// caller is on the main thread. The operations are static so that both
// `Utils::playSound(...)` and `Utils::sharedUtils()->playSound(...)` read naturally.
class Utils {
public:
    static Utils* sharedUtils();
    static void purgeUtils();

    // Stars never decrease: the better of the stored and the given count is kept and returned.
    static int getStarsForLevel(int level);
    static int setStarsForLevel(int level, int stars);
    static std::string starsKeyForLevel(int level);

    // These obey "saved_music" / "saved_sound" and return the switch.
    static bool playMusic(const char* file, bool loop);
    static bool playSound(const char* file);
    static bool stopMusic();
    static bool playLevelMusic(int level, bool loop);
    static const char* musicForLevel(int level);

    // Uniform in [min, max], both ends included.
    static int randVal(int min, int max);

    static double hiresTime();
    // Whole seconds since local midnight of 1 January 2000.
    static uint64_t lowresTime();
    // Calendar days since 1 January 1900, by the local date: one more every day.
    static int getDaysFrom1900();

    // False when the click follows the last accepted one by 0.1 s or less.
    static bool clickDelayer();

    static void DebugFile(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Arabic goes through the platform's shaping text renderer in its own font.
    static engine::Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                        float fontSize, const engine::Size& dimensions,
                                        engine::TextHAlignment hAlignment,
                                        engine::TextVAlignment vAlignment);

    // A sprite of the named frame; an empty one when the cache lacks it (the cache logs that),
    // so a missing picture leaves a gap instead of stopping the screen.
    static engine::Sprite* createSprite(const std::string& frameName);

    static void sendFlurry(const std::string& event,
                           const std::map<std::string, std::string>& params);
    // The parameters every level event carries: the level being played ("curlev") and the
    // highest one completed ("maxlev", 0 before any).
    static std::map<std::string, std::string> levelParams();
    static void closeFlurry();

    // Cross-promotion content: fetch the configuration, and handle both of its downloads.
    static void handleJson(const char* address);
    static void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    // The Java bridge registers itself here when it is created.
    static void setAnalyticsBridge(AnalyticsBridge* bridge);
    static AnalyticsBridge* getAnalyticsBridge();

    std::string languageCode;
    int32_t playerLook = 0;
    int32_t levelPage = 0;
    int32_t currentLevel = 0;
    double lastClickTime = 0.0; // seconds, wall clock

private:
    Utils() = default;
};

// Tuning of the shared services.
namespace UtilsConfig {
inline constexpr float kMusicVolume = 0.3f;
inline constexpr float kClickDelaySeconds = 0.1f; // single precision on purpose
inline constexpr size_t kDebugBufferSize = 2000;  // characters, with the terminator
inline constexpr const char* kArabicFont = "fonts/A_Nefel_Botan.ttf";
} // namespace UtilsConfig
