/*
 * Forwards sound calls to one shared back end, which is chosen when first needed. Each forwarding
 * method goes through getBackend, so even a query or a stop creates the back end if there is none.
 * setBackend and end work on the same slot directly and create nothing. No volumes or effect ids
 * are kept here, so replacing the back end carries none of them over.
 */
#include "engine/media/AudioEngine.h"

#include "engine/core/Log.h"
#include "engine/media/NullAudioBackend.h"
#include "engine/media/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <utility>

namespace engine {

namespace {

// SDL's dummy device plays nothing: opening it would still start a mixing thread and decode
// every effect and the music, for no ear.
bool dummyAudioDevice() {
    // SDL_getenv gives null when the variable is unset, so that is tested before the comparison,
    // which ignores case.
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    return driver && SDL_strcasecmp(driver, "dummy") == 0;
}

// Returned by reference so that callers can fill, swap or empty the slot itself.
std::unique_ptr<AudioBackend>& current() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

} // namespace

AudioBackend* AudioEngine::getBackend() {
    auto& backend = current();
    // A back end that is already installed wins over the environment, which is looked at only
    // while the slot is empty.
    if (!backend && dummyAudioDevice()) {
        log("AudioEngine: the dummy sound device; nothing is decoded");
        backend = std::make_unique<NullAudioBackend>();
    }
    if (!backend) {
        auto mixer = std::make_unique<SdlMixerAudioBackend>();
        // A mixer that did not open is destroyed and the silent back end takes its place, so
        // callers get a usable pointer. That choice stays until setBackend or end; the device is
        // not tried again on each call.
        if (mixer->isOpen()) {
            backend = std::move(mixer);
        } else {
            backend = std::make_unique<NullAudioBackend>();
        }
    }
    return backend.get();
}

std::unique_ptr<AudioBackend> AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The old back end is handed over still alive, so the caller can reinstall it later. Passing
    // null empties the slot, and the next sound call makes a default one.
    return std::exchange(current(), std::move(backend));
}

void AudioEngine::end() {
    current().reset();
}

bool AudioEngine::preloadEffect(const std::string& file) {
    return getBackend()->preloadEffect(file);
}

void AudioEngine::unloadEffect(const std::string& file) {
    getBackend()->unloadEffect(file);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
    // The id has a meaning only to the back end that returned it.
    return getBackend()->playEffect(file, loop, pitch, pan, gain);
}

void AudioEngine::stopEffect(unsigned id) {
    getBackend()->stopEffect(id);
}

void AudioEngine::pauseAllEffects() {
    getBackend()->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    getBackend()->resumeAllEffects();
}

void AudioEngine::stopAllEffects() {
    getBackend()->stopAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    getBackend()->setEffectsVolume(volume);
}

float AudioEngine::getEffectsVolume() {
    return getBackend()->getEffectsVolume();
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    // The back end's success result is dropped here, unlike in preloadEffect.
    getBackend()->preloadBackgroundMusic(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    getBackend()->playBackgroundMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    getBackend()->stopBackgroundMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    getBackend()->pauseBackgroundMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    getBackend()->resumeBackgroundMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    getBackend()->setBackgroundMusicVolume(volume);
}

float AudioEngine::getBackgroundMusicVolume() {
    return getBackend()->getBackgroundMusicVolume();
}

bool AudioEngine::isBackgroundMusicPlaying() {
    return getBackend()->isBackgroundMusicPlaying();
}

} // namespace engine
