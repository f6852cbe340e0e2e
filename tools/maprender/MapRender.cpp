/*
 * Renders a tile map file to a PNG without a window, and reports the outcome as a string that is
 * empty on success and holds the reason otherwise. The map is loaded while its log lines are
 * captured, measured with its layer offsets, drawn once into an offscreen surface, and then saved.
 * Between drawing and saving, the surface's pixels are converted in place to unmultiplied colour,
 * and the caller's overlay may draw on top. The engine's search paths, log sink, autorelease pool
 * and texture cache are shared state that this code changes along the way.
 */
#include "tools/maprender/MapRender.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/media/TextureCache.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/TMXTiledMap.h"
#include "engine/system/FileUtils.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace maprender {

namespace {
// Larger pictures would not fit SDL's surface pitch, nor most image viewers.
constexpr int kMaxPictureSide = 32767; // pixels

// Blending onto a transparent surface leaves colours multiplied by their coverage; a PNG
// holds them unmultiplied.
void unpremultiply(SDL_Surface* surface) {
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch in bytes, since a surface row may be padded beyond its pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Zero alpha would divide by zero below, and full alpha leaves the colour as it is.
            if (a == 0 || a == 255) {
                continue;
            }
            // Adding a / 2 rounds to nearest: c = 64 at a = 128 gives (16320 + 64) / 128 = 128.
            // The cap keeps a channel larger than its alpha from spilling into the neighbouring
            // bits.
            const auto channel = [a](uint32_t c) {
                return std::min<uint32_t>(255, (c * 255 + a / 2) / a);
            };
            row[x] = (a << 24) | (channel((p >> 16) & 255) << 16) | (channel((p >> 8) & 255) << 8) |
                     channel(p & 255);
        }
    }
    SDL_UnlockSurface(surface);
}
} // namespace

std::string renderMapToPng(const std::string& mapPath, const std::string& pngPath,
                           const MapOverlay& overlay) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(mapPath, error);
    if (error) {
        return mapPath + ": " + error.message();
    }
    // Tile sets named by bare file name are looked for beside the map.
    engine::FileUtils::getInstance()->addSearchPath(absolute.parent_path().string() + "/", true);

    // The engine's log lines are the tool's messages: the reason on failure, warnings
    // (a missing tile set image) otherwise.
    std::string messages;
    // The sink holds a reference to the local string, so it must be reset before this function
    // returns.
    engine::Log::setSink([&messages](std::string_view line) {
        messages += messages.empty() ? "" : "\n";
        messages += line;
    });
    engine::RefPtr<engine::TMXTiledMap> map(engine::TMXTiledMap::create(absolute.string()));
    engine::Log::resetSink();
    if (!map) {
        return messages.empty() ? mapPath + ": cannot be loaded" : messages;
    }
    if (!messages.empty()) {
        std::fprintf(stderr, "%s\n", messages.c_str());
    }

    // Layer offsets widen the picture as Tiled widens it, so that nothing is cut off.
    int left = 0, top = 0, right = 0, bottom = 0;
    // A layer at offsetX -10.5 needs 11 more pixels on the left and none on the right, because
    // each margin starts at 0 and only grows.
    for (const auto& layer : map->getMapInfo().layers) {
        left = std::max(left, static_cast<int>(std::ceil(-layer.offsetX)));
        top = std::max(top, static_cast<int>(std::ceil(-layer.offsetY)));
        right = std::max(right, static_cast<int>(std::ceil(layer.offsetX)));
        bottom = std::max(bottom, static_cast<int>(std::ceil(layer.offsetY)));
    }
    const long width = static_cast<long>(map->getContentSize().width) + left + right;
    const long height = static_cast<long>(map->getContentSize().height) + top + bottom;
    // Checked while still long, before the sizes are narrowed to int for the renderer.
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        return mapPath + ": the picture would be " + std::to_string(width) + " x " +
               std::to_string(height) + " pixels, more than " + std::to_string(kMaxPictureSide);
    }
    auto renderer =
        engine::OffscreenRenderer::create(static_cast<int>(width), static_cast<int>(height));
    if (!renderer) {
        return mapPath + ": no offscreen surface of " + std::to_string(width) + " x " +
               std::to_string(height);
    }
    const auto& info = map->getMapInfo();
    const engine::Color4B clear =
        info.hasBackgroundColor ? engine::Color4B(info.backgroundColor[0], info.backgroundColor[1],
                                                  info.backgroundColor[2], info.backgroundColor[3])
                                : engine::Color4B(0, 0, 0, 0);
    // Shifting by the left and bottom margins leaves the right and top ones free on the opposite
    // sides.
    map->setPosition(static_cast<float>(left), static_cast<float>(bottom));
    renderer->beginFrame(clear);
    map->visit(*renderer, engine::AffineTransform::IDENTITY, engine::DrawState{});
    renderer->endFrame();
    // The conversion's shifts assume alpha in the top byte, so other formats are left alone.
    if (SDL_Surface* surface = renderer->getSurface();
        surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        unpremultiply(surface);
    }
    // Runs after the conversion, so the overlay's own pixels are not divided by their alpha.
    if (SDL_Surface* surface = renderer->getSurface(); surface && overlay) {
        overlay(*surface);
    }
    // The result is kept so that the teardown below runs whether or not the save worked.
    const bool saved = renderer->saveScreenshot(pngPath);
    renderer.reset();
    map.reset();
    engine::AutoreleasePool::current()->clear();
    engine::TextureCache::destroyInstance();
    if (!saved) {
        return pngPath + ": cannot be written";
    }
    return {};
}

} // namespace maprender
