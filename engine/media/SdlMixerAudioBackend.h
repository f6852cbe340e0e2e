#pragma once

#include "engine/media/AudioBackend.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Sound through SDL_mixer: decoded effects cached by file, one music stream. Under SDL's dummy
// audio driver (headless) everything still decodes and mixes, silently. Pitch is not
// supported by SDL_mixer and is ignored.
class SdlMixerAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    static constexpr int kSampleRate = 44100;

    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    // False when the audio device could not be opened; the back end then plays nothing.
    bool isOpen() const { return _open; }

    bool preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return _effectsVolume; }

    bool preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return _musicVolume; }
    bool isBackgroundMusicPlaying() const override;

    // Decoded size of a cached effect in bytes, 0 when not cached (tests).
    size_t cachedEffectBytes(const std::string& file) const;

private:
    Mix_Chunk* effect(const std::string& file);
    Mix_Music* loadMusic(const std::string& file);
    // False (with one warning) for an MP3 file that is damaged or too large to be one of ours.
    bool isSoundMp3(const std::string& file, const std::string& full);
    std::string resolve(const std::string& file, const char* what);
    void logOnce(const std::string& file, const std::string& line);

    bool _open = false;
    bool _ownsAudioSubsystem = false;
    float _effectsVolume = 1.0f;
    float _musicVolume = 1.0f;
    std::unordered_map<std::string, Mix_Chunk*> _effects;
    std::unordered_set<std::string> _failed;
    Mix_Music* _music = nullptr;
    std::string _musicFile;
    std::vector<unsigned> _channelIds;
    std::vector<float> _channelGains;
    unsigned _nextId = 1;
};

} // namespace engine
