/*
 * Chooses the game's language and turns vibration requests into game controller rumble. The
 * language comes from the override, then the locale variables, then English, and its text is cut
 * down to a bare code and looked up in a table. A vibration request is counted and passed to the
 * hook before any controller is looked for, so both also register requests that no hardware
 * carries out.
 */
#include "engine/system/Device.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

constexpr float kMaxVibrateSeconds = 10.0f;

std::string languageOverride;
Device::VibrateHook vibrateHook;
int vibrateCount = 0;
// By id, not pointer: SDL frees its controllers when its subsystem stops.
SDL_JoystickID rumblePadId = -1;

struct Code {
    const char* code;
    int number;
};

// The codes must be lower case, since the lookup lowers its input before comparing. Several codes
// may share a number, as the three Norwegian ones do.
constexpr Code kCodes[] = {
    {"en", Device::ENGLISH},   {"zh", Device::CHINESE},   {"fr", Device::FRENCH},
    {"it", Device::ITALIAN},   {"de", Device::GERMAN},    {"es", Device::SPANISH},
    {"nl", Device::DUTCH},     {"ru", Device::RUSSIAN},   {"ko", Device::KOREAN},
    {"ja", Device::JAPANESE},  {"hu", Device::HUNGARIAN}, {"pt", Device::PORTUGUESE},
    {"ar", Device::ARABIC},    {"nb", Device::NORWEGIAN}, {"nn", Device::NORWEGIAN},
    {"no", Device::NORWEGIAN}, {"pl", Device::POLISH},
};

const char* firstSetLocale() {
    // This is the usual POSIX precedence, and a variable set to an empty string counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v != nullptr && v[0] != '\0') {
            return v;
        }
    }
    return nullptr;
}

} // namespace

int Device::languageNumberForCode(std::string_view code) {
    // "pt_BR.UTF-8" is cut at the '_' to "pt". Without a separator end is npos and the whole text
    // is kept.
    size_t end = code.find_first_of("_-.@");
    std::string lang(code.substr(0, end));
    std::transform(lang.begin(), lang.end(), lang.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& c : kCodes) {
        if (lang == c.code) {
            return c.number;
        }
    }
    return -1;
}

int Device::getLanguageNumber() {
    std::string code;
    const char* source = "--lang";
    if (!languageOverride.empty()) {
        code = languageOverride;
    } else if (const char* env = firstSetLocale()) {
        code = env;
        source = "the locale";
    } else {
        return ENGLISH;
    }
    // These locales name no language. Without this check "C.UTF-8" would be cut to "c" and logged
    // as unsupported.
    if (code == "C" || code.rfind("C.", 0) == 0 || code == "POSIX") {
        return ENGLISH;
    }
    int number = languageNumberForCode(code);
    if (number < 0) {
        log("Device: language \"%s\" from %s is not supported; using English", code.c_str(),
            source);
        return ENGLISH;
    }
    return number;
}

void Device::setLanguageOverride(const std::string& code) {
    languageOverride = code;
}

void Device::vibrate(float seconds) {
    ++vibrateCount;
    // The hook gets the value as passed in, even zero, negative or NaN, because the range check
    // comes after it.
    if (vibrateHook) {
        vibrateHook(seconds);
    }
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        return;
    }
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        return;
    }
    SDL_GameController* rumblePad =
        rumblePadId >= 0 ? SDL_GameControllerFromInstanceID(rumblePadId) : nullptr;
    // A pad unplugged since the last call is dropped here, so the loop below looks for another.
    if (rumblePad != nullptr && !SDL_GameControllerGetAttached(rumblePad)) {
        rumblePad = nullptr;
    }
    // Stops at the first controller that opens; one that fails to open leaves the id at -1 and the
    // search goes on.
    for (int i = 0; rumblePad == nullptr && i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            // Stays open until SDL stops its controllers.
            rumblePad = SDL_GameControllerOpen(i);
            rumblePadId = rumblePad != nullptr
                              ? SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(rumblePad))
                              : -1;
        }
    }
    if (rumblePad == nullptr) {
        return;
    }
    // Capped before the cast, because converting a float too large for Uint32 is undefined: 0.25
    // seconds gives 250 ms, and 60 seconds gives 10000 ms.
    auto ms = static_cast<Uint32>(std::min(seconds, kMaxVibrateSeconds) * 1000.0f);
    if (SDL_GameControllerRumble(rumblePad, 0xFFFF, 0xFFFF, ms) != 0) {
        log("Device: gamepad rumble failed: %s", SDL_GetError());
    }
}

void Device::setVibrateHook(VibrateHook hook) {
    vibrateHook = std::move(hook);
}

int Device::getVibrateCount() {
    return vibrateCount;
}

void Device::resetVibrateCount() {
    vibrateCount = 0;
}

} // namespace engine
