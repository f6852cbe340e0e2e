#include "services/PromoConfig.h"

#include <cctype>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace {

// A member that is present but not a string counts as missing.
const rapidjson::Value* stringMember(const rapidjson::Value& object, const char* name) {
    const auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString()) {
        return nullptr;
    }
    return &it->value;
}

std::string text(const rapidjson::Value& value) {
    return std::string(value.GetString(), value.GetStringLength());
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// No address holds a control character; a NUL would also cut it short wherever it is passed on
// as C text.
bool hasControlCharacter(std::string_view s) {
    for (char c : s) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return true;
        }
    }
    return false;
}

} // namespace

PromoConfig::Result PromoConfig::parse(std::string_view body) {
    rapidjson::Document doc;
    // The body is not zero-terminated; the length form never reads past it.
    // The iterative parser: a server's bottomless nesting ("[[[[...") would otherwise recurse
    // once per level and overflow the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
    if (doc.HasParseError()) {
        return {std::nullopt, std::string("not JSON: ") +
                                  rapidjson::GetParseError_En(doc.GetParseError()) + " at byte " +
                                  std::to_string(doc.GetErrorOffset())};
    }
    if (!doc.IsObject()) {
        return {std::nullopt, "not a JSON object"};
    }
    const rapidjson::Value* url = stringMember(doc, "url");
    const rapidjson::Value* icon = stringMember(doc, "icon");
    if (url == nullptr || icon == nullptr) {
        return {std::nullopt, "\"url\" or \"icon\" missing or not text"};
    }
    const rapidjson::Value* game = stringMember(doc, "game");
    for (const rapidjson::Value* member : {url, icon, game}) {
        if (member != nullptr && member->GetStringLength() > kMaxTextBytes) {
            return {std::nullopt,
                    "a member is longer than " + std::to_string(kMaxTextBytes) + " bytes"};
        }
    }
    PromoConfig config;
    config.url = text(*url);
    config.icon = text(*icon);
    // The icon is fetched and the address opened in a browser: anything else (file:,
    // javascript:, ...) is not ours to keep.
    if (!isWebAddress(config.url) || !isWebAddress(config.icon) ||
        hasControlCharacter(config.url) || hasControlCharacter(config.icon)) {
        return {std::nullopt, "\"url\" or \"icon\" is not a web address"};
    }
    if (game != nullptr) {
        config.game = text(*game);
    }
    return {std::move(config), {}};
}

bool isWebAddress(std::string_view address) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (startsWithNoCase(address, scheme) && address.size() > scheme.size()) {
            return true;
        }
    }
    return false;
}
