/*
 * Fills one value into a localized pattern and makes popup labels that are not null when the font
 * fails.
 */
#include "ui/PopupText.h"

#include "engine/scene/Label.h"
#include "services/Utils.h"

std::string fillIn(const std::string& pattern, const std::string& value) {
    std::string out;
    bool filled = false;
    // A single pass over the pattern, so a "%d" inside the value is not filled again. "100%% of
    // %d, %d" with 7 becomes "100% of 7, %d": later placeholders stay as text.
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A '%' at the very end sees '\0' here and is copied as it is.
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && next == '%') {
            out += '%'; // as printf would print it
            ++i;
        } else if (pattern[i] == '%' && !filled && (next == 's' || next == 'd')) {
            out += value;
            filled = true;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string fillIn(const std::string& pattern, int value) {
    return fillIn(pattern, std::to_string(value));
}

engine::Label* popupLabel(const std::string& text, const char* font, float size,
                          const engine::Size& box) {
    engine::Label* label = Utils::createWithTTF(
        text, font, size, box, engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    return label ? label : engine::Label::create();
}
