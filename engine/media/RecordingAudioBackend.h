/*
 * Declares the log as plain data: an Op tells which request was made and a Call holds its
 * arguments, in the order the requests came. A test drives the object through the audio interface,
 * then reads calls() and may empty it with clear() between steps.
 */
#pragma once

#include "engine/media/NullAudioBackend.h"

#include <string>
#include <vector>

namespace engine {

// A silent back end that logs every call, for tests of what the game asks to hear.
class RecordingAudioBackend : public NullAudioBackend {
public:
    enum class Op {
        PreloadEffect,
        UnloadEffect,
        PlayEffect,
        StopEffect,
        PauseAllEffects,
        ResumeAllEffects,
        StopAllEffects,
        SetEffectsVolume,
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
    };
    // One struct serves all operations. Fields that an operation doesn't use keep their defaults,
    // so a pitch of 0 in a StopEffect entry means nothing.
    struct Call {
        Op op;
        std::string file;
        bool loop = false;
        float pitch = 0, pan = 0, gain = 0;
        float volume = 0;
        bool releaseData = false;
        unsigned id = 0;
    };

    bool preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    bool preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;

    const std::vector<Call>& calls() const { return _calls; }
    // Leaves _nextId alone: after two effects and a clear(), the next effect gets id 3.
    void clear() { _calls.clear(); }
    static const char* opName(Op op);

private:
    Call& record(Op op, const std::string& file = {});

    std::vector<Call> _calls;
    unsigned _nextId = 1;
};

} // namespace engine
