// A real level drawn by the software renderer: the busiest sample level (most records) at
// 1920 x 1080 and at 960 x 640, a whole frame each (the level's step, then drawing into an
// offscreen surface). BM_RawSdlLevelFrame1080 draws the very triangles and fills of that frame,
// recorded once, with plain SDL calls on the same kind of surface: what SDL itself costs.
// The software renderer's counters give the memory its scaled copies of the pictures take.
#include "actors/GameSheets.h"
#include "bench/support/HeadlessBench.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/media/Texture2D.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/system/Director.h"
#include "engine/system/FileUtils.h"
#include "game/GameScene.h"
#include "levelformat/LevelFile.h"
#include "ui/ToastAlert.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::stepFrame;

// These frames pass in runLevel before any renderer is attached, so they are neither drawn nor
// timed.
constexpr int kSettleFrames = 120; // the hero lands, the hint toast goes
constexpr int kLastLevel = 35;

bool setUpEngine() {
    // The lambda runs once per process and its result is kept, so a failed load is reported again
    // by each benchmark without another try.
    static const bool ready = [] {
        bench::setUpHeadless("tolvane-render-bench");
        return GameSheets::load();
    }();
    return ready;
}

// The packaged level with the most records.
int busiestLevel() {
    // Worked out on the first call and then remembered, so reading the counters later does not
    // parse the levels again.
    static const int level = [] {
        int best = 1;
        size_t most = 0;
        for (int n = 1; n <= kLastLevel; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "level%02d.bin", n);
            const auto data = engine::FileUtils::getInstance()->getDataFromFile(name);
            const size_t records = LevelFile::parse(data).size();
            // The strict comparison lets the lower level number win a tie, and level 1 stands if
            // no level has any records.
            if (records > most) {
                most = records;
                best = n;
            }
        }
        return best;
    }();
    return level;
}

// The level running on a window of this size, settled.
void runLevel(int width, int height) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    // The design height stays 640 for both sizes: a 1080 window is 1.6875 times as high, while 960
    // x 640 matches the design exactly.
    director->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::FIXED_HEIGHT);
    // Callers must attach their renderer after runLevel, since this line removes whichever one was
    // set.
    director->setRenderer(nullptr);
    director->runWithScene(GameScene::createScene(busiestLevel()));
    for (int i = 0; i < kSettleFrames; ++i) {
        stepFrame();
    }
}

void stopLevel() {
    engine::Director* director = engine::Director::getInstance();
    // Detached first, because the renderers belong to the benchmark functions and are gone once
    // those return.
    director->setRenderer(nullptr);
    ToastAlert::finalize();
    director->reset();
    // Cleared last, so that objects the calls above leave in the pool are released before the next
    // benchmark starts.
    engine::AutoreleasePool::current()->clear();
}

void BM_RenderLevelFrame(benchmark::State& state, int width, int height, bool scaledCopies = true) {
    if (!setUpEngine()) {
        state.SkipWithError("the asset pack's sheets do not load");
        return;
    }
    runLevel(width, height);
    auto renderer = engine::OffscreenRenderer::create(width, height);
    renderer->setScaledCopies(scaledCopies);
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(renderer.get());
    // Timing starts with this loop, so the loading and settling above stay out of the result. The
    // level keeps playing, and each pass draws a later frame than the one before.
    for (auto _ : state) {
        stepFrame();
    }
    state.counters["level"] = busiestLevel();
    state.counters["triangles"] = renderer->getTrianglesSubmitted();
    state.counters["batches"] = renderer->getBatchesSubmitted();
    // With no cache to ask, both counters are left out rather than shown as zero.
    if (const engine::ScaledCopyCache* copies = renderer->getScaledCopies()) {
        state.counters["copies"] = static_cast<double>(copies->getCopyCount());
        // Dividing by 2 to the 20th turns bytes into MiB: 3145728 bytes show as 3.
        state.counters["copy_MiB"] = static_cast<double>(copies->getBytes()) / (1 << 20);
    }
    // Has to run while renderer is still alive, since the director holds a bare pointer to it
    // until this call.
    stopLevel();
}
// The second argument only names the variant; the values after it go to the function behind the
// state, and scaledCopies keeps its default of true.
BENCHMARK_CAPTURE(BM_RenderLevelFrame, 1080, 1920, 1080)
    ->Name("BM_RenderLevelFrame1080")
    ->Unit(benchmark::kMillisecond);
// The same frame with every scaled picture scaled by SDL each frame, as without the copies.
BENCHMARK_CAPTURE(BM_RenderLevelFrame, 1080_scaled_each_frame, 1920, 1080, false)
    ->Name("BM_RenderLevelFrame1080ScaledEachFrame")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderLevelFrame, 640, 960, 640)
    ->Name("BM_RenderLevelFrame960x640")
    ->Unit(benchmark::kMillisecond);

// Keeps what a frame hands to the back end, in output pixels, to be drawn again by plain SDL.
class RecordingRenderer : public engine::Renderer {
public:
    // One entry of the replay list. TRIANGLES uses the texture, vertices and indices, FILL the
    // rect and color, CLIP the rect alone, and NO_CLIP none of them. The texture is a bare pointer
    // that nothing here retains, so the level must stay loaded until the last replay.
    struct Call {
        enum class Kind { TRIANGLES, FILL, CLIP, NO_CLIP };
        Kind kind = Kind::TRIANGLES;
        engine::Texture2D* texture = nullptr;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        SDL_Rect rect{};
        SDL_Color color{};
    };
    RecordingRenderer(int width, int height)
        : size_(static_cast<float>(width), static_cast<float>(height)) {}
    engine::Size getOutputSize() const override { return size_; }
    std::vector<Call> calls;
    engine::Color4B clear;

protected:
    void clearOutput(const engine::Color4B& color) override {
        // Each clear starts the list afresh, so it holds one frame at most, and anything submitted
        // before the clear is dropped.
        calls.clear();
        clear = color;
    }
    void submitTriangles(engine::Texture2D* texture, engine::RenderVertex* vertices,
                         int vertexCount, const int* indices, int indexCount) override {
        Call c;
        c.kind = Call::Kind::TRIANGLES;
        c.texture = texture;
        // The cast holds only while RenderVertex has the same memory layout as SDL_Vertex; a
        // change to either would garble the replay without a compile error.
        const auto* v = reinterpret_cast<const SDL_Vertex*>(vertices);
        // Copied in full, so the recording does not depend on the caller's buffers after this call
        // returns.
        c.vertices.assign(v, v + vertexCount);
        c.indices.assign(indices, indices + indexCount);
        calls.push_back(std::move(c));
    }
    void fillPixelRect(const engine::Rect& r, const engine::Color4B& color) override {
        Call c;
        c.kind = Call::Kind::FILL;
        // The casts cut off fractions, origin and size separately: x 10.6 with width 5.6 becomes
        // 10 and 5, so the right edge lands on 15.
        c.rect = {static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                  static_cast<int>(r.size.width), static_cast<int>(r.size.height)};
        c.color = {color.r, color.g, color.b, color.a};
        calls.push_back(std::move(c));
    }
    void applyClip(const engine::Rect* r) override {
        Call c;
        // A null rectangle means clipping is off. Clip changes sit in the same list as the draws,
        // because each one affects the draws that follow it.
        c.kind = r ? Call::Kind::CLIP : Call::Kind::NO_CLIP;
        if (r) {
            c.rect = {static_cast<int>(r->origin.x), static_cast<int>(r->origin.y),
                      static_cast<int>(r->size.width), static_cast<int>(r->size.height)};
        }
        calls.push_back(std::move(c));
    }
    void presentOutput() override {}

private:
    engine::Size size_;
};

void BM_RawSdlLevelFrame1080(benchmark::State& state) {
    if (!setUpEngine()) {
        state.SkipWithError("the asset pack's sheets do not load");
        return;
    }
    constexpr int kW = 1920;
    constexpr int kH = 1080;
    runLevel(kW, kH);
    RecordingRenderer recorder(kW, kH);
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(&recorder);
    // Exactly one frame is recorded, and the recorder is detached straight after it, so the list
    // stays fixed during the timed loop.
    stepFrame();
    director->setRenderer(nullptr);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    // The software renderer draws straight into the surface's pixels, so the surface has to
    // outlive it.
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    size_t triangles = 0;
    for (const auto& c : recorder.calls) {
        // Three indices make a triangle: a quad with 6 indices counts as 2.
        triangles += c.indices.size() / 3;
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, recorder.clear.r, recorder.clear.g, recorder.clear.b, 255);
        SDL_RenderClear(sdl);
        for (const auto& c : recorder.calls) {
            switch (c.kind) {
            case RecordingRenderer::Call::Kind::TRIANGLES:
                // An SDL texture belongs to the renderer that created it, so the picture is
                // requested for this one. A null texture draws with the vertex colors alone.
                SDL_RenderGeometry(sdl, c.texture ? c.texture->textureFor(sdl) : nullptr,
                                   c.vertices.data(), static_cast<int>(c.vertices.size()),
                                   c.indices.data(), static_cast<int>(c.indices.size()));
                break;
            case RecordingRenderer::Call::Kind::FILL:
                // An opaque fill can simply overwrite its pixels, which spares SDL the blending;
                // with an alpha of 128, say, the old pixels still count.
                SDL_SetRenderDrawBlendMode(sdl, c.color.a == 255 ? SDL_BLENDMODE_NONE
                                                                 : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRect(sdl, &c.rect);
                break;
            case RecordingRenderer::Call::Kind::CLIP:
                SDL_RenderSetClipRect(sdl, &c.rect);
                break;
            case RecordingRenderer::Call::Kind::NO_CLIP:
                SDL_RenderSetClipRect(sdl, nullptr);
                break;
            }
        }
        // SDL may queue draw commands, so the flush makes the drawing happen inside the iteration
        // that is timed.
        SDL_RenderFlush(sdl);
    }
    state.counters["level"] = busiestLevel();
    state.counters["triangles"] = static_cast<double>(triangles);
    // Counts every recorded call, fills and clip changes included, not just the triangle batches.
    state.counters["batches"] = static_cast<double>(recorder.calls.size());
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    // Comes after the loop because the recorded calls point at the level's textures.
    stopLevel();
}
BENCHMARK(BM_RawSdlLevelFrame1080)->Unit(benchmark::kMillisecond);

} // namespace

// Expands to main(), which reads the benchmark flags and runs what the macros above registered.
BENCHMARK_MAIN();
