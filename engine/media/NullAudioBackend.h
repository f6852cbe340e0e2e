#pragma once

#include "engine/media/AudioBackend.h"

namespace engine {

// Plays nothing; keeps the volumes and the music state so that callers see consistent answers.
class NullAudioBackend : public AudioBackend {
public:
    bool preloadEffect(const std::string&) override { return true; }
    void unloadEffect(const std::string&) override {}
    // The id is 0 for each call, so effects cannot be told apart by it.
    unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void stopEffect(unsigned) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return _effectsVolume; }

    bool preloadBackgroundMusic(const std::string&) override { return true; }
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return _musicVolume; }
    // Music that does not loop also counts as playing until it is stopped or paused, since nothing
    // here tracks its end.
    bool isBackgroundMusicPlaying() const override { return _musicOn && !_musicPaused; }

private:
    float _effectsVolume = 1.0f;
    float _musicVolume = 1.0f;
    bool _musicOn = false;
    bool _musicPaused = false;
};

} // namespace engine
