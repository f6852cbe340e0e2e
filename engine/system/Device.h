#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The device's language and vibration, as the desktop has them.
class Device {
public:
    // The engine's language numbers.
    enum Language {
        ENGLISH = 0,
        CHINESE = 1,
        FRENCH = 2,
        ITALIAN = 3,
        GERMAN = 4,
        SPANISH = 5,
        DUTCH = 6,
        RUSSIAN = 7,
        KOREAN = 8,
        JAPANESE = 9,
        HUNGARIAN = 10,
        PORTUGUESE = 11,
        ARABIC = 12,
        NORWEGIAN = 13,
        POLISH = 14,
    };

    // The language of --lang when set, else of LC_ALL, LC_MESSAGES or LANG (the first one
    // set); English when none is set or the language is not one of ours.
    static int getLanguageNumber();
    // The runtime passes --lang here; an empty code goes back to the environment.
    static void setLanguageOverride(const std::string& code);
    // "fr", "fr_FR.UTF-8", "pt-BR", "nb_NO@euro"...; -1 when not one of ours.
    static int languageNumberForCode(std::string_view code);

    // Rumbles the first connected gamepad; without one it does nothing.
    static void vibrate(float seconds);
    // Tests observe vibrations here; every call reaches the hook and the counter.
    using VibrateHook = std::function<void(float seconds)>;
    static void setVibrateHook(VibrateHook hook);
    static int getVibrateCount();
    static void resetVibrateCount();
};

} // namespace engine
