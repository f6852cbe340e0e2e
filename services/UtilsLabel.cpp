#include "engine/scene/Label.h"
#include "services/Utils.h"

engine::Label* Utils::createWithTTF(const std::string& text, const std::string& fontFile,
                                    float fontSize, const engine::Size& dimensions,
                                    engine::TextHAlignment hAlignment,
                                    engine::TextVAlignment vAlignment) {
    // The font-file renderer cannot shape Arabic; the platform's renderer can.
    if (sharedUtils()->languageCode == "ar") {
        return engine::Label::createWithSystemFont(text, UtilsConfig::kArabicFont, fontSize,
                                                   dimensions, hAlignment, vAlignment);
    }
    return engine::Label::createWithTTF(text, fontFile, fontSize, dimensions, hAlignment,
                                        vAlignment);
}
