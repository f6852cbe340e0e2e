// One level-like frame through the engine's renderer against the same pictures drawn with
// plain SDL calls, both on SDL's software renderer into a 960 x 640 surface.
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/media/SpriteFrame.h"
#include "engine/media/Texture2D.h"
#include "engine/media/TextureCache.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TMXTiledMap.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr int kTileSize = 94;     // px in the tile set
constexpr float kMapScale = 0.8f; // the level map is drawn at 0.8
// A tile is 94 * 0.8 = 75.2 px on screen, so 960 / 75.2 = 12.8 columns and 640 / 75.2 = 8.5 rows,
// both rounded up to take in the cut tiles.
constexpr int kTileColumns = 13;  // visible at 960 x 640 and scale 0.8
constexpr int kTileRows = 9;
constexpr int kSheetSprites = 150;
constexpr int kLabels = 10;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The same seed and size give the same pixels on each call, so both benchmarks draw equal
// pictures. The surface is handed to the texture and not freed here.
Texture2D* paintedTexture(int w, int h, uint32_t seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        // The pitch is in bytes and may exceed w * 4, so the row address is worked out on a byte
        // pointer before the cast.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            // Opaque cells with transparent gaps, like cut-out art.
            bool gap = (x % 64) < 4 || (y % 64) < 4;
            row[x] = gap ? 0 : 0xFF000000u | (rng() & 0xFFFFFFu);
        }
    }
    return Texture2D::createWithSurface(s);
}

// Tile index (0..15 in the 4 x 4 tile set) of a map cell.
int tileAt(int col, int row) {
    // For column 2 of row 1 this is 7 + 6 = 13. As 3 and 16 share no factor, 16 neighbouring cells
    // in a row show 16 different tiles.
    return (row * 7 + col * 3) % 16;
}

// Writes a 40 x 9 CSV map and its tile set into a temporary folder and adds the map; the
// texture is the tile set's, for the plain-SDL side.
Texture2D* buildTileMap(Node* parent) {
    // mkdtemp writes the final name into this array, so it has to be writable, and dir points into
    // it.
    char dirTemplate[] = "/tmp/tolvane-render-bench-XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    if (!dir) {
        std::fprintf(stderr, "no temporary folder for the tile map\n");
        std::exit(1);
    }
    const std::string base = std::string(dir) + "/";
    Texture2D* painted = paintedTexture(kTileSize * 4, kTileSize * 4, 3);
    IMG_SavePNG(painted->getSurface(), (base + "tiles.png").c_str());
    const int mapColumns = 40;
    std::string csv;
    for (int row = 0; row < kTileRows; ++row) {
        for (int col = 0; col < mapColumns; ++col) {
            // In a TMX map 0 means an empty cell and this tile set starts at 1, so tile 0 is
            // written as 1.
            csv += std::to_string(tileAt(col, row) + 1);
            // A comma follows each cell but the very last, the ends of the other rows included.
            if (row + 1 < kTileRows || col + 1 < mapColumns) {
                csv += ",";
            }
        }
        csv += "\n";
    }
    // The sizes are spelled out in the text and must change together with mapColumns, kTileRows
    // and kTileSize; 376 is 4 * 94.
    std::string tmx =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" "
        "width=\"40\" height=\"9\" tilewidth=\"94\" tileheight=\"94\" infinite=\"0\">\n"
        " <tileset firstgid=\"1\" name=\"bench\" tilewidth=\"94\" tileheight=\"94\" "
        "tilecount=\"16\" columns=\"4\">\n"
        "  <image source=\"tiles.png\" width=\"376\" height=\"376\"/>\n"
        " </tileset>\n"
        " <layer id=\"1\" name=\"ground\" width=\"40\" height=\"9\">\n"
        "  <data encoding=\"csv\">\n" +
        csv + "</data>\n </layer>\n</map>\n";
    // The file must be closed before the map is created, or part of the text could still sit in
    // the stream's buffer.
    std::FILE* f = std::fopen((base + "level.tmx").c_str(), "w");
    std::fputs(tmx.c_str(), f);
    std::fclose(f);
    TMXTiledMap* tmxMap = TMXTiledMap::create(base + "level.tmx");
    if (!tmxMap) {
        std::fprintf(stderr, "the benchmark's tile map cannot be read\n");
        std::exit(1);
    }
    parent->addChild(tmxMap);
    Texture2D* tiles = TextureCache::getInstance()->addImage(base + "tiles.png");
    tiles->setAliasTexParameters();
    // The files can go only after the map and the texture have been loaded from them, and rmdir
    // needs the folder empty.
    std::remove((base + "level.tmx").c_str());
    std::remove((base + "tiles.png").c_str());
    rmdir(dir);
    return tiles;
}

// Everything the frame shows, built once: the engine's scene and the plain draw list.
struct LevelScene {
    RefPtr<Node> root;
    // One plain SDL copy: src is in texture pixels, dst in screen pixels with y counted from the
    // top. The texture pointer holds no reference, so something else must keep the texture alive.
    struct Copy {
        Texture2D* texture;
        SDL_Rect src;
        SDL_FRect dst;
        bool mirrored;
    };
    // Kept in drawing order, back to front: strips, tiles, sprites, labels.
    std::vector<Copy> copies;
    Color4B sky{197, 249, 245, 255};

    // Each picture is entered twice, as a node with y upwards and as a Copy with y downwards. A
    // change to one must be made to the other, or the two benchmarks no longer draw the same
    // frame. The sky alone has no Copy, since the plain side fills it as a rectangle.
    LevelScene() {
        root = Node::create();
        LayerColor* skyLayer = LayerColor::create(sky, kWidth, kHeight);
        root->addChild(skyLayer);

        // Three repeated background strips.
        const struct {
            int w, h;
            float y, width;
        } strips[] = {{512, 260, 0.4f * kHeight, 1.5f * kWidth},
                      {512, 220, 0.1f * kHeight, 1.75f * kWidth},
                      {512, 200, -0.2f * kHeight, 2.0f * kWidth}};
        for (int i = 0; i < 3; ++i) {
            Texture2D* t = paintedTexture(strips[i].w, strips[i].h, 10 + i);
            // The texture rectangle set below is wider than the 512 px picture, so the sprite
            // relies on the repeat wrap to fill it.
            t->setTexParameters(
                {Texture2D::Filter::Nearest, Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat});
            Sprite* s = Sprite::createWithTexture(t);
            s->setAnchorPoint(Vec2::ZERO);
            s->setTextureRect(Rect(0, 0, strips[i].width, static_cast<float>(strips[i].h)));
            s->setPosition(-120.0f * i, strips[i].y);
            root->addChild(s);
            // SDL's copy does not repeat a texture, so the strip is cut into pieces. The first,
            // 1440 px wide, gives pieces of 512, 512 and 416 px at 0, 512 and 1024; the last
            // starts beyond 960 and is left out.
            for (float x = 0; x < strips[i].width; x += strips[i].w) {
                float left = -120.0f * i + x;
                float w = std::min<float>(strips[i].w, strips[i].width - x);
                // Turns the bottom edge, counted upwards, into a top edge counted downwards: 640 -
                // 256 - 260 = 124 for the first strip.
                float top = kHeight - strips[i].y - strips[i].h;
                if (left + w <= 0 || left >= kWidth) {
                    continue;
                }
                copies.push_back({t,
                                  {0, 0, static_cast<int>(w), strips[i].h},
                                  {left, top, w, static_cast<float>(strips[i].h)},
                                  false});
            }
        }

        // The tile layer: a 40 x 9 map of 94 px tiles, drawn at 0.8, of which 13 x 9 are in
        // view. The map is written to a temporary folder and read by TMXTiledMap.
        Node* map = Node::create();
        map->setScale(kMapScale);
        root->addChild(map);
        Texture2D* tiles = buildTileMap(map);
        for (int row = 0; row < kTileRows; ++row) {
            for (int col = 0; col < kTileColumns; ++col) {
                int gid = tileAt(col, row);
                // Tile 13 is in column 1 and row 3 of the set, so its source starts at (94, 282).
                SDL_Rect src{(gid % 4) * kTileSize, (gid / 4) * kTileSize, kTileSize, kTileSize};
                // At 75.2 px the nine rows are 676.8 px high, so row 0 starts at -36.8 and is cut
                // by the top edge, while row 8 starts at 564.8.
                float size = kTileSize * kMapScale;
                // Map rows count from the top; the bottom row is on the ground.
                copies.push_back({tiles,
                                  src,
                                  {col * size, kHeight - (kTileRows - row) * size, size, size},
                                  false});
            }
        }

        // 150 sprites from one sheet, half of them mirrored.
        Texture2D* sheet = paintedTexture(1024, 1024, 4);
        std::mt19937 rng(42);
        std::vector<RefPtr<SpriteFrame>> frames;
        for (int i = 0; i < 16; ++i) {
            // Widths run from 48 to 120 and heights from 56 to 116, so the frames fit their 250 px
            // grid and the last ends at 870 by 866, inside the 1024 px sheet.
            int w = 48 + (i % 4) * 24;
            int h = 56 + (i / 4) * 20;
            frames.push_back(SpriteFrame::createWithTexture(
                sheet, Rect((i % 4) * 250.0f, (i / 4) * 250.0f, w, h)));
        }
        for (int i = 0; i < kSheetSprites; ++i) {
            SpriteFrame* f = frames[rng() % frames.size()].get();
            Sprite* s = Sprite::createWithSpriteFrame(f);
            // These are map pixels: the map's scale brings them to at most 767.2 by 511.2 on
            // screen.
            float x = static_cast<float>(rng() % kWidth);
            float y = static_cast<float>(rng() % kHeight);
            bool mirrored = i % 2 == 1;
            s->setPosition(x, y);
            s->setScale(mirrored ? -kMapScale : kMapScale, kMapScale);
            map->addChild(s);
            Rect r = f->getRect();
            // The list takes the position as the sprite's centre: x = 100 and a 48 px frame give a
            // centre of 80, a width of 38.4 and a left edge of 60.8.
            float w = r.size.width * kMapScale;
            float h = r.size.height * kMapScale;
            float cx = x * kMapScale;
            float cy = y * kMapScale;
            copies.push_back({sheet,
                              {static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                               static_cast<int>(r.size.width), static_cast<int>(r.size.height)},
                              {cx - w / 2, kHeight - cy - h / 2, w, h},
                              mirrored});
        }

        // Ten outlined labels, as the head-up display and popups have.
        for (int i = 0; i < kLabels; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "Coins %d", i * 111);
            Label* label = Label::createWithTTF(text, kFont, 30, Size(200, 50),
                                                TextHAlignment::CENTER, TextVAlignment::CENTER);
            label->setTextColor(Color4B(246, 253, 36, 255));
            label->enableOutline(Color4B(0, 0, 0, 255), 2);
            label->setAnchorPoint(Vec2::ZERO);
            // Four labels to a row: label 5 stands at (250, 470). With its 50 px box the top edge
            // in the draw list is 640 - 470 - 50 = 120.
            label->setPosition(20 + (i % 4) * 230, 400 + (i / 4) * 70);
            root->addChild(label);
            Texture2D* picture = label->getTexture();
            copies.push_back({picture,
                              {0, 0, picture->getPixelsWide(), picture->getPixelsHigh()},
                              {20.0f + (i % 4) * 230, kHeight - (400.0f + (i / 4) * 70) - 50,
                               static_cast<float>(picture->getPixelsWide()),
                               static_cast<float>(picture->getPixelsHigh())},
                              false});
        }
        // Empties the pool of what building left in it. root is a RefPtr and keeps the node tree
        // through this.
        AutoreleasePool::current()->clear();
    }
};

// The scene is built before the loop, so only the frame is timed.
void BM_RenderLevelFrame(benchmark::State& state) {
    LevelScene scene;
    auto renderer = OffscreenRenderer::create(kWidth, kHeight);
    for (auto _ : state) {
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        scene.root->visit(*renderer, AffineTransform::IDENTITY, DrawState{});
        renderer->endFrame();
    }
    state.counters["triangles"] = renderer->getTrianglesSubmitted();
    state.counters["batches"] = renderer->getBatchesSubmitted();
}
BENCHMARK(BM_RenderLevelFrame)->Unit(benchmark::kMillisecond);

void BM_RawSdlLevelFrame(benchmark::State& state) {
    LevelScene scene;
    auto renderer = OffscreenRenderer::create(kWidth, kHeight);
    SDL_Renderer* sdl = renderer->getSdlRenderer();
    // The baseline gets the same blending choices as the engine: none for opaque pictures.
    for (const LevelScene::Copy& c : scene.copies) {
        // SDL keeps the blend mode with the texture, so setting it once before the timed loop is
        // enough.
        SDL_SetTextureBlendMode(c.texture->textureFor(sdl),
                                c.texture->isOpaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        // Without blending the sky simply overwrites the cleared pixels; the null rectangle below
        // means the whole target.
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, scene.sky.r, scene.sky.g, scene.sky.b, scene.sky.a);
        SDL_RenderFillRect(sdl, nullptr);
        for (const LevelScene::Copy& c : scene.copies) {
            SDL_Texture* t = c.texture->textureFor(sdl);
            if (c.mirrored) {
                SDL_RenderCopyExF(sdl, t, &c.src, &c.dst, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
            } else {
                SDL_RenderCopyF(sdl, t, &c.src, &c.dst);
            }
        }
        // SDL may queue draw calls. The flush makes it carry them out inside the iteration, or
        // their cost could fall outside the measured time.
        SDL_RenderFlush(sdl);
    }
}
BENCHMARK(BM_RawSdlLevelFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
