#pragma once

// The game's two typefaces, as the asset pack holds them.
namespace Fonts {

inline constexpr const char* kText = "fonts/Blogger_Sans.otf";
inline constexpr const char* kBold = "fonts/Blogger_Sans-Bold.otf";

} // namespace Fonts
