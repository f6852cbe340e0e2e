/*
 * Turns audio requests into entries of an ordered list instead of sound. Each override appends
 * through record(), then fills in the arguments that belong to its operation. The volume setters
 * and the music calls other than preloading also go on to NullAudioBackend, after the entry is
 * made. Effect calls end here, so playEffect() hands out its own ids.
 */
#include "engine/media/RecordingAudioBackend.h"

namespace engine {

// Returns a reference into the vector so that the caller can fill in the rest of the entry. The
// next record() or clear() can invalidate it, so use it at once and don't keep it.
RecordingAudioBackend::Call& RecordingAudioBackend::record(Op op, const std::string& file) {
    Call call;
    call.op = op;
    call.file = file;
    _calls.push_back(call);
    return _calls.back();
}

// Reports success for any name, as no file is looked up or read.
bool RecordingAudioBackend::preloadEffect(const std::string& file) {
    record(Op::PreloadEffect, file);
    return true;
}

void RecordingAudioBackend::unloadEffect(const std::string& file) {
    record(Op::UnloadEffect, file);
}

unsigned RecordingAudioBackend::playEffect(const std::string& file, bool loop, float pitch,
                                           float pan, float gain) {
    Call& c = record(Op::PlayEffect, file);
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    // Ids count up from 1, so the first three effects get 1, 2 and 3; the entry holds the same id
    // the caller receives, which lets a later StopEffect entry be matched to its PlayEffect.
    c.id = _nextId++;
    return c.id;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    record(Op::StopEffect).id = id;
}

void RecordingAudioBackend::pauseAllEffects() {
    record(Op::PauseAllEffects);
}

void RecordingAudioBackend::resumeAllEffects() {
    record(Op::ResumeAllEffects);
}

void RecordingAudioBackend::stopAllEffects() {
    record(Op::StopAllEffects);
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    // The entry keeps the volume exactly as requested, before the base class handles it.
    record(Op::SetEffectsVolume).volume = volume;
    NullAudioBackend::setEffectsVolume(volume);
}

bool RecordingAudioBackend::preloadBackgroundMusic(const std::string& file) {
    record(Op::PreloadMusic, file);
    return true;
}

void RecordingAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    record(Op::PlayMusic, file).loop = loop;
    NullAudioBackend::playBackgroundMusic(file, loop);
}

void RecordingAudioBackend::stopBackgroundMusic(bool releaseData) {
    record(Op::StopMusic).releaseData = releaseData;
    NullAudioBackend::stopBackgroundMusic(releaseData);
}

void RecordingAudioBackend::pauseBackgroundMusic() {
    record(Op::PauseMusic);
    NullAudioBackend::pauseBackgroundMusic();
}

void RecordingAudioBackend::resumeBackgroundMusic() {
    record(Op::ResumeMusic);
    NullAudioBackend::resumeBackgroundMusic();
}

void RecordingAudioBackend::setBackgroundMusicVolume(float volume) {
    record(Op::SetMusicVolume).volume = volume;
    NullAudioBackend::setBackgroundMusicVolume(volume);
}

// The texts are the backend's method names, not the enumerator names: PlayMusic gives
// "playBackgroundMusic". They are string literals, so the caller frees nothing.
const char* RecordingAudioBackend::opName(Op op) {
    switch (op) {
    case Op::PreloadEffect:
        return "preloadEffect";
    case Op::UnloadEffect:
        return "unloadEffect";
    case Op::PlayEffect:
        return "playEffect";
    case Op::StopEffect:
        return "stopEffect";
    case Op::PauseAllEffects:
        return "pauseAllEffects";
    case Op::ResumeAllEffects:
        return "resumeAllEffects";
    case Op::StopAllEffects:
        return "stopAllEffects";
    case Op::SetEffectsVolume:
        return "setEffectsVolume";
    case Op::PreloadMusic:
        return "preloadBackgroundMusic";
    case Op::PlayMusic:
        return "playBackgroundMusic";
    case Op::StopMusic:
        return "stopBackgroundMusic";
    case Op::PauseMusic:
        return "pauseBackgroundMusic";
    case Op::ResumeMusic:
        return "resumeBackgroundMusic";
    case Op::SetMusicVolume:
        return "setBackgroundMusicVolume";
    }
    // Reached only by a value outside the enumeration. With no default label in the switch, a
    // compiler can warn when a new Op has no name here.
    return "?";
}

} // namespace engine
