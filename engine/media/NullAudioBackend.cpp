/*
 * Keeps volumes within 0 to 1 and tracks music with two flags, on and paused, without producing
 * sound.
 */
#include "engine/media/NullAudioBackend.h"

#include <algorithm>

namespace engine {

void NullAudioBackend::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
}

void NullAudioBackend::playBackgroundMusic(const std::string&, bool) {
    _musicOn = true;
    _musicPaused = false;
}

void NullAudioBackend::stopBackgroundMusic(bool) {
    _musicOn = false;
    _musicPaused = false;
}

void NullAudioBackend::pauseBackgroundMusic() {
    // Pausing with no music on leaves the flag clear, so paused always implies on.
    _musicPaused = _musicOn;
}

void NullAudioBackend::resumeBackgroundMusic() {
    _musicPaused = false;
}

void NullAudioBackend::setBackgroundMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
}

} // namespace engine
