#include "engine/scene/Label.h"
#include "services/Utils.h"

engine::Label* Utils::createWithTTF(const std::string& text, const std::string& fontFile,
                                    float fontSize, const engine::Size& dimensions,
                                    engine::TextHAlignment hAlignment,
                                    engine::TextVAlignment vAlignment) {
    // The font-file renderer cannot shape Arabic; the platform's renderer can.
    engine::Label* label =
        sharedUtils()->languageCode == "ar"
            ? engine::Label::createWithSystemFont(text, UtilsConfig::kArabicFont, fontSize,
                                                  dimensions, hAlignment, vAlignment)
            : engine::Label::createWithTTF(text, fontFile, fontSize, dimensions, hAlignment,
                                           vAlignment);
    // A translation longer than the English its box was drawn for shrinks until it holds as
    // the English does (its last line starting inside the box) instead of reaching the
    // picture's border; a text that fits keeps its size.
    if (label && dimensions.width > 0 && dimensions.height > 0) {
        label->setOverflow(engine::Label::Overflow::SHRINK);
        label->setShrinkOverhangsLastLine(true);
    }
    return label;
}
