#include "AppIcon.h"

#include "AssetNames.h"
#include "Canvas.h"

#include <algorithm>
#include <cstdio>

namespace artgen {

namespace {
constexpr int kIconSide = 256;       // px; desktops scale it down for their menus
constexpr double kIconCorner = 48;   // px, the rounding of the sky patch
constexpr double kIconMargin = 20;   // px between the hero and the patch's edge
constexpr double kGroundShare = 0.2; // of the side, the grass strip at the bottom
constexpr double kFeetInGrass = 10;  // px the hero's feet stand into the grass
} // namespace

bool writeAppIcon(const FrameSet& frames, const std::string& path) {
    const std::string hero = std::string(kHeroLooks[0]) + "_stand_01.png";
    if (!frames.has(hero)) {
        std::fprintf(stderr, "artgen: the icon needs the frame %s\n", hero.c_str());
        return false;
    }
    Canvas c(kIconSide, kIconSide);
    c.roundRect(2, 2, kIconSide - 4, kIconSide - 4, kIconCorner);
    c.fillOutline(hex(0xc5f9f5), 4);
    const double groundTop = kIconSide * (1.0 - kGroundShare);
    c.save();
    c.roundRect(2, 2, kIconSide - 4, kIconSide - 4, kIconCorner);
    cairo_clip(c.cr());
    c.roundRect(0, groundTop, kIconSide, kIconSide - groundTop, 0);
    c.fill(hex(0x6bbf3a));
    c.restore();

    // Cut to the figure itself, so it fills the icon whatever room its frame leaves around it.
    const Image whole = frames.source(hero);
    Image img = crop(whole, trimRect(whole, TrimMode::Full));
    const double room = kIconSide - 2 * kIconMargin;
    const double scale =
        std::min(room / img.width, (groundTop + kFeetInGrass - kIconMargin) / img.height);
    cairo_surface_t* surf = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(img.pixels.data()), CAIRO_FORMAT_ARGB32, img.width,
        img.height, img.width * 4);
    c.save();
    cairo_translate(c.cr(), (kIconSide - img.width * scale) / 2,
                    groundTop + 8 - img.height * scale);
    cairo_scale(c.cr(), scale, scale);
    cairo_set_source_surface(c.cr(), surf, 0, 0);
    cairo_paint(c.cr());
    c.restore();
    cairo_surface_destroy(surf);
    return writePng(c.take(), path);
}

} // namespace artgen
