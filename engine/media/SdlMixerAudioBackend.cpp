/*
 * Plays effects and music through SDL_mixer, and does nothing audible when no device could be
 * opened. A request goes from file name to resolve(), then the MP3 check, then the SDL_mixer
 * loader; decoded effects stay in _effects until unloaded, while music has a single slot. Two
 * tables indexed by mixer channel hold the id and gain of the effect last started there, which is
 * how an id finds its channel and how a new master volume reaches running sounds. File names that
 * failed are kept in _failed, shared by effects and music.
 */
#include "engine/media/SdlMixerAudioBackend.h"

#include "engine/core/Log.h"
#include "engine/media/Mp3Check.h"
#include "engine/system/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <vector>

namespace engine {

namespace {

// At 44100 samples a second this is about 23 ms of sound per buffer; a smaller value lowers the
// delay but risks gaps.
constexpr int kBufferSamples = 1024;
// The largest sound or music file read: the game's longest track is well under a megabyte.
constexpr size_t kMaxSoundFileBytes = 16 * 1024 * 1024;

// ALSA prints its own lines ("ALSA lib ...") on standard error when SDL probes it without a
// sound card; they go to the debug log instead, and the game says in one line that it plays
// without sound. The library is looked up at run time, as SDL itself loads it.
void routeAlsaMessage(const char* file, int line, const char* function, int err, const char* format,
                      ...) {
    // Longer messages are cut to 511 characters by vsnprintf.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // ALSA passes error codes as negative errno values, so the sign is turned before strerror;
    // with err 0 the suffix stays empty.
    log("ALSA: %s:%d (%s) %s%s%s", file ? file : "?", line, function ? function : "?", text,
        err != 0 ? ": " : "", err != 0 ? std::strerror(err < 0 ? -err : err) : "");
}

void quietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // Looked up once and never closed, because ALSA keeps a pointer to the handler for the rest of
    // the run. A system without the library simply skips this.
    static void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) {
        return;
    }
    if (auto* setHandler =
            reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler"))) {
        setHandler(routeAlsaMessage);
    }
}

bool isMp3Name(const std::string& name) {
    // The length test comes first, since size() - 4 would wrap around for shorter names. Case is
    // ignored, so "A.MP3" counts too.
    return name.size() >= 4 && SDL_strcasecmp(name.c_str() + name.size() - 4, ".mp3") == 0;
}

// Maps 0..1 to SDL_mixer's 0..128, rounding to nearest: 0.7 gives 89.6 + 0.5, cut to 90.
int mixVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

} // namespace

SdlMixerAudioBackend::SdlMixerAudioBackend() {
    // Must come before SDL starts its audio subsystem, as that is when ALSA is probed and prints.
    quietAlsa();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logWarning("no sound (%s); the game plays without sound", SDL_GetError());
            return;
        }
        // Remembered so that the destructor shuts down the subsystem only if this object started
        // it.
        _ownsAudioSubsystem = true;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        // Not fatal: the device is still opened, and other formats can play.
        log("AudioEngine: no mp3 decoder (%s)", Mix_GetError());
    }
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferSamples) != 0) {
        logWarning("no sound device could be opened (%s); the game plays without sound",
                   Mix_GetError());
        return;
    }
    // The tables take the size SDL_mixer really allocated. Id 0 marks a channel with no effect to
    // stop.
    int channels = Mix_AllocateChannels(kChannels);
    _channelIds.assign(static_cast<size_t>(channels), 0);
    _channelGains.assign(static_cast<size_t>(channels), 1.0f);
    _open = true;
}

// Order matters: playback is halted before chunks and music are freed, because the mixer reads
// from them, and the device is closed after that.
SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [file, chunk] : _effects) {
        Mix_FreeChunk(chunk);
    }
    if (_music != nullptr) {
        Mix_FreeMusic(_music);
    }
    if (_open) {
        Mix_CloseAudio();
    }
    Mix_Quit();
    if (_ownsAudioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlMixerAudioBackend::logOnce(const std::string& file, const std::string& line) {
    // insert() reports true only for a new name, so repeated requests stay quiet. The entry also
    // makes effect() give up on that name without touching the disk again.
    if (_failed.insert(file).second) {
        log("%s", line.c_str());
    }
}

bool SdlMixerAudioBackend::isSoundMp3(const std::string& file, const std::string& full) {
    if (!isMp3Name(full)) {
        return true;
    }
    FileUtils* files = FileUtils::getInstance();
    // The size is tested before reading, so an oversized file is never loaded into memory. Exactly
    // 16 MiB still passes.
    if (files->getFileSize(full) > static_cast<int64_t>(kMaxSoundFileBytes)) {
        if (_failed.insert(file).second) {
            logWarning("sound file %s is larger than %zu bytes; it is not played", full.c_str(),
                       kMaxSoundFileBytes);
        }
        return false;
    }
    const std::vector<uint8_t> data = files->getDataFromFile(full);
    // An empty text means that no problem was found.
    const std::string problem = Mp3Check::problem(data.data(), data.size());
    if (problem.empty()) {
        return true;
    }
    if (_failed.insert(file).second) {
        logWarning("sound file %s is damaged (%s); it is not played", full.c_str(),
                   problem.c_str());
    }
    return false;
}

// Gives the full path to load, or an empty string once the reason has been logged. what is only a
// word for the message, "sound" or "music".
std::string SdlMixerAudioBackend::resolve(const std::string& file, const char* what) {
    if (!FileUtils::isAbsolutePath(file) && !FileUtils::isSafeRelativeName(file)) {
        logOnce(file, std::string("AudioEngine: refused the ") + what + " file name " + file);
        return {};
    }
    FileUtils* files = FileUtils::getInstance();
    std::string full;
    if (FileUtils::isAbsolutePath(file)) {
        if (files->isFileExist(file)) {
            full = file;
        }
    } else {
        // One walk over the search paths; empty when the file is on none of them.
        full = files->fullPathForFilename(file);
    }
    if (full.empty()) {
        logOnce(file, std::string("AudioEngine: ") + what + " " + file + " not found");
    }
    return full;
}

// Returns the cached chunk or loads it on first use; null means it can't be played. The cache key
// is the name as passed, not the resolved path, so unloadEffect() needs the same spelling. The
// cache keeps ownership of the chunk.
Mix_Chunk* SdlMixerAudioBackend::effect(const std::string& file) {
    if (!_open) {
        return nullptr;
    }
    if (auto it = _effects.find(file); it != _effects.end()) {
        return it->second;
    }
    if (_failed.count(file) != 0) {
        return nullptr;
    }
    std::string full = resolve(file, "sound");
    if (full.empty() || !isSoundMp3(file, full)) {
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
    if (chunk == nullptr) {
        logOnce(file, "AudioEngine: cannot decode sound " + file + ": " + Mix_GetError());
        return nullptr;
    }
    _effects.emplace(file, chunk);
    return chunk;
}

bool SdlMixerAudioBackend::preloadEffect(const std::string& file) {
    return effect(file) != nullptr;
}

void SdlMixerAudioBackend::unloadEffect(const std::string& file) {
    auto it = _effects.find(file);
    if (it == _effects.end()) {
        return;
    }
    // A chunk must not be freed while a channel still plays it.
    for (int ch = 0; ch < static_cast<int>(_channelIds.size()); ++ch) {
        if (Mix_GetChunk(ch) == it->second) {
            Mix_HaltChannel(ch);
        }
    }
    Mix_FreeChunk(it->second);
    _effects.erase(it);
}

unsigned SdlMixerAudioBackend::playEffect(const std::string& file, bool loop, float /*pitch*/,
                                          float pan, float gain) {
    Mix_Chunk* chunk = effect(file);
    if (chunk == nullptr) {
        return 0;
    }
    // Channel -1 asks for the first free one. The last argument counts repeats: -1 loops forever,
    // 0 plays once.
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(_channelIds.size())) {
        return 0; // every channel busy: this one is skipped
    }
    auto idx = static_cast<size_t>(ch);
    // The gain is stored apart from the master volume so that setEffectsVolume() can recompute the
    // product later.
    _channelGains[idx] = std::clamp(gain, 0.0f, 1.0f);
    Mix_Volume(ch, mixVolume(_channelGains[idx] * _effectsVolume));
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: pan 0 gives 255 and 255, pan 0.5 gives 127 left and 255
    // right.
    auto left = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f - p));
    auto right = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f + p));
    Mix_SetPanning(ch, left, right);
    _channelIds[idx] = _nextId++;
    // After wrapping around, 0 is skipped because it means "not played" to callers.
    if (_nextId == 0) {
        _nextId = 1;
    }
    return _channelIds[idx];
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    // Idle channels hold 0 as well, so without this test they would all match.
    if (id == 0) {
        return;
    }
    for (size_t ch = 0; ch < _channelIds.size(); ++ch) {
        if (_channelIds[ch] == id) {
            Mix_HaltChannel(static_cast<int>(ch));
            _channelIds[ch] = 0;
        }
    }
}

void SdlMixerAudioBackend::pauseAllEffects() {
    if (_open) {
        Mix_Pause(-1);
    }
}

void SdlMixerAudioBackend::resumeAllEffects() {
    if (_open) {
        Mix_Resume(-1);
    }
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (_open) {
        Mix_HaltChannel(-1);
    }
    // Forgetting the ids makes a later stopEffect() with an old id do nothing.
    std::fill(_channelIds.begin(), _channelIds.end(), 0u);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    for (size_t ch = 0; _open && ch < _channelIds.size(); ++ch) {
        // With gain 0.5 and a new master volume of 0.5, the channel is set to 0.25 of full, which
        // is 32.
        Mix_Volume(static_cast<int>(ch), mixVolume(_channelGains[ch] * _effectsVolume));
    }
}

Mix_Music* SdlMixerAudioBackend::loadMusic(const std::string& file) {
    if (!_open) {
        return nullptr;
    }
    // Asking again for the loaded file reuses it without a reload.
    if (_music != nullptr && _musicFile == file) {
        return _music;
    }
    std::string full = resolve(file, "music");
    if (full.empty() || !isSoundMp3(file, full)) {
        return nullptr;
    }
    Mix_Music* music = Mix_LoadMUS(full.c_str());
    if (music == nullptr) {
        logOnce(file, "AudioEngine: cannot decode music " + file + ": " + Mix_GetError());
        return nullptr;
    }
    // The old music is dropped only once the new one has loaded, so a failed load leaves it
    // playing. A successful preload of another file does stop it.
    if (_music != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(_music);
    }
    _music = music;
    _musicFile = file;
    return _music;
}

bool SdlMixerAudioBackend::preloadBackgroundMusic(const std::string& file) {
    return loadMusic(file) != nullptr;
}

void SdlMixerAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    Mix_Music* music = loadMusic(file);
    if (music == nullptr) {
        return;
    }
    // Applies a volume that may have been set before any music was loaded.
    Mix_VolumeMusic(mixVolume(_musicVolume));
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
        log("AudioEngine: cannot play music %s: %s", file.c_str(), Mix_GetError());
    }
}

void SdlMixerAudioBackend::stopBackgroundMusic(bool releaseData) {
    if (!_open) {
        return;
    }
    Mix_HaltMusic();
    // Without releaseData the music stays loaded, and the next play of the same file starts
    // without reading it again.
    if (releaseData && _music != nullptr) {
        Mix_FreeMusic(_music);
        _music = nullptr;
        _musicFile.clear();
    }
}

void SdlMixerAudioBackend::pauseBackgroundMusic() {
    if (_open) {
        Mix_PauseMusic();
    }
}

void SdlMixerAudioBackend::resumeBackgroundMusic() {
    if (_open) {
        Mix_ResumeMusic();
    }
}

void SdlMixerAudioBackend::setBackgroundMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_open) {
        Mix_VolumeMusic(mixVolume(_musicVolume));
    }
}

bool SdlMixerAudioBackend::isBackgroundMusicPlaying() const {
    // SDL_mixer still counts paused music as playing, hence the second test.
    return _open && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

size_t SdlMixerAudioBackend::cachedEffectBytes(const std::string& file) const {
    auto it = _effects.find(file);
    return it == _effects.end() ? 0 : it->second->alen;
}

} // namespace engine
