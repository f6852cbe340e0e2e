/*
 * Plays music and effects after checking the player's saved switches, which are read from the
 * store on each call, so a changed setting counts from the next sound on. Level music is chosen by
 * number and then takes the same path as other music.
 */
#include "engine/media/AudioEngine.h"
#include "engine/system/UserDefault.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"

namespace {

// Track per level; the first matching row wins.
struct LevelTrack {
    int level;
    const char* file;
};
constexpr LevelTrack kLevelTracks[] = {
    {10, "music_level10.mp3"},
    {20, "music_level20.mp3"},
    {30, "music_level30.mp3"},
};
constexpr const char* kEarlyLevelsTrack = "music_level1x.mp3"; // levels below 10
constexpr const char* kLaterLevelsTrack = "music_level2x.mp3"; // every other level

} // namespace

bool Utils::playMusic(const char* file, bool loop) {
    // With music off this returns before touching the engine, so a track already playing is left
    // alone.
    if (!engine::UserDefault::getInstance()->getBoolForKey(SavedKeys::SAVED_MUSIC, true)) {
        return false;
    }
    engine::AudioEngine::stopBackgroundMusic(false);
    engine::AudioEngine::playBackgroundMusic(file, loop);
    engine::AudioEngine::setBackgroundMusicVolume(UtilsConfig::kMusicVolume);
    return true;
}

bool Utils::playSound(const char* file) {
    const bool on = engine::UserDefault::getInstance()->getBoolForKey(SavedKeys::SAVED_SOUND, true);
    if (on) {
        engine::AudioEngine::playEffect(file, false, 1.0f, 0.0f, 1.0f);
    }
    return on;
}

bool Utils::stopMusic() {
    // Pauses the track without reading the saved switch.
    engine::AudioEngine::pauseBackgroundMusic();
    return true;
}

// The table matches exact levels only: 20 gets its own track, while 15 and 25 both get the
// later-levels one and 9 the early one.
const char* Utils::musicForLevel(int level) {
    for (const LevelTrack& track : kLevelTracks) {
        if (track.level == level) {
            return track.file;
        }
    }
    return level < 10 ? kEarlyLevelsTrack : kLaterLevelsTrack;
}

bool Utils::playLevelMusic(int level, bool loop) {
    return playMusic(musicForLevel(level), loop);
}
