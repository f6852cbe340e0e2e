#pragma once

#include "engine/render/RendererChoice.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the desktop build remembers about its window, in a small text file of its own in the
// writable folder (the game's store is the phone's and keeps only the game's keys). One
// `key=value` a line; '#' starts a comment; unknown keys are kept out of the way, not refused,
// so an older build reads a newer file.
struct DesktopSettings {
    static constexpr const char* kFileName = "desktop-settings.txt";
    // Lines longer than this are not settings: the file is read no further than that line.
    static constexpr size_t kMaxLineBytes = 256;
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    bool fullscreen = false;
    // What draws the window ("renderer=software|opengl|auto"); --renderer overrides it.
    std::optional<RendererChoice> renderer;

    struct ParseResult;
    static ParseResult parse(std::string_view text);
    std::string toText() const;

    // The file in the writable folder; defaults (with a log line) when it is unreadable or
    // bad, and defaults silently when it does not exist yet.
    static DesktopSettings load();
    // Written atomically; false (with a log line) when it cannot be.
    bool save() const;
};

struct DesktopSettings::ParseResult {
    DesktopSettings settings;
    // One line per problem ("line 3: fullscreen wants 0 or 1, not \"maybe\"").
    std::vector<std::string> errors;
};

} // namespace engine
