#pragma once

#include "engine/media/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

// The game's sound: effects with a preload cache, and one background music. Everything goes
// to a pluggable back end (SDL_mixer by default).
class AudioEngine {
public:
    static bool preloadEffect(const std::string& file);
    static void unloadEffect(const std::string& file);
    static unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                               float pan = 0.0f, float gain = 1.0f);
    static void stopEffect(unsigned id);
    static void pauseAllEffects();
    static void resumeAllEffects();
    static void stopAllEffects();
    static void setEffectsVolume(float volume);
    static float getEffectsVolume();

    static void preloadBackgroundMusic(const std::string& file);
    static void playBackgroundMusic(const std::string& file, bool loop = false);
    static void stopBackgroundMusic(bool releaseData = false);
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static void setBackgroundMusicVolume(float volume);
    static float getBackgroundMusicVolume();
    static bool isBackgroundMusicPlaying();
    // The player's own levels (0 to 1, from the desktop settings): the music volume and every
    // effect's gain the game asks for from now on are played at that share. 1 and 1 until set.
    static void setPlayerShares(float music, float effects);

    // Installs a back end and hands back the previous one (null if none was made yet).
    static std::unique_ptr<AudioBackend> setBackend(std::unique_ptr<AudioBackend> backend);
    // The back end in use, made on first use.
    static AudioBackend* getBackend();
    // Stops and drops the back end; the next call makes a new default one.
    static void end();
};

} // namespace engine
