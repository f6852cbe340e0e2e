#pragma once

#include <string>

namespace engine {
class Label;
struct Size;
} // namespace engine

// Puts value in place of the first "%s" or "%d" of a localized pattern. The patterns come from
// language files, so they are never handed to printf.
std::string fillIn(const std::string& pattern, const std::string& value);
std::string fillIn(const std::string& pattern, int value);

// A centred label of a popup in its box (translations shrink into it, as every boxed label
// does); an empty label when the font cannot be loaded, so a layout never meets a null.
engine::Label* popupLabel(const std::string& text, const char* font, float size,
                          const engine::Size& box);
