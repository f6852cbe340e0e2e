#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The cross-promotion configuration: a JSON object whose "url" and "icon" are strings, with
// an optional string "game". Other members are ignored. The server is outside our hands: a
// configuration whose "url" or "icon" is not a web address (or holds control characters, NUL
// among them), or with a member longer than kMaxTextBytes, is refused whole, so nothing of it
// reaches the store.
struct PromoConfig {
    static constexpr size_t kMaxTextBytes = 2048;

    std::string url;
    std::string icon;
    std::optional<std::string> game;

    struct Result;
    static Result parse(std::string_view body);
};

struct PromoConfig::Result {
    std::optional<PromoConfig> config;
    std::string error; // why there is no config
};

// True for an http or https address with something after the scheme; the scheme is matched
// without regard to case. Anything else (javascript:, file:, intent:, market: ...) must not be
// handed to the platform's browser.
bool isWebAddress(std::string_view address);
