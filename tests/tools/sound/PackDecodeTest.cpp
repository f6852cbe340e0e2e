// The pack's mp3 files, decoded the way the game decodes them (SDL_mixer), against the PCM the
// synthesizer renders from the same sources.
#include "tests/tools/sound/SignalMeasures.h"
#include "tools/artgen/sound/SoundCatalog.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace soundgen;
namespace sm = signal_measures;

namespace {

// A decoder that ignores the encoder's Info tag keeps its delay and padding: at most about two
// frames of 1152 samples.
constexpr double kLengthToleranceSeconds = 0.06;

class PackDecode : public ::testing::Test {
protected:
    // Per test, so a mixer that cannot open fails the test instead of skipping it.
    void SetUp() override {
        const char* dir = std::getenv("TOLVANE_ASSET_DIR");
        assetDir_ = dir ? dir : "";
        ASSERT_FALSE(assetDir_.empty()) << "TOLVANE_ASSET_DIR is not set";
        // No sound card is needed to decode.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        sdlOpen_ = true;
        // Mono float at the synthesizer's rate, so decoded samples compare one to one.
        ASSERT_EQ(Mix_OpenAudio(kSampleRate, AUDIO_F32SYS, 1, 1024), 0) << Mix_GetError();
        mixerOpen_ = true;
        ASSERT_EQ(Mix_QuerySpec(&rate_, &format_, &channels_), 1);
        ASSERT_EQ(rate_, kSampleRate);
        ASSERT_EQ(format_, AUDIO_F32SYS);
        ASSERT_GE(channels_, 1);
    }
    void TearDown() override {
        if (mixerOpen_) {
            Mix_CloseAudio();
        }
        if (sdlOpen_) {
            SDL_Quit();
        }
    }

    // The decoded file as mono float; empty when it does not decode.
    std::vector<float> decode(const std::string& name) {
        const std::string path = (std::filesystem::path(assetDir_) / name).string();
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            ADD_FAILURE() << name << ": " << Mix_GetError();
            return {};
        }
        const std::size_t n = chunk->alen / sizeof(float) / std::size_t(channels_);
        const auto* f = reinterpret_cast<const float*>(chunk->abuf);
        std::vector<float> out(n);
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = f[i * std::size_t(channels_)];
        }
        Mix_FreeChunk(chunk);
        return out;
    }

    std::string assetDir_;
    bool sdlOpen_ = false;
    bool mixerOpen_ = false;
    int rate_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
};

} // namespace

TEST_F(PackDecode, EverySoundDecodesToWhatWasSynthesized) {
    for (const SoundEntry& e : SoundCatalog::entries()) {
        SCOPED_TRACE(e.name);
        RenderedSound source = SoundCatalog::render(e.name);
        ASSERT_EQ(source.error, "");
        const std::vector<float> decoded = decode(e.name);
        ASSERT_FALSE(decoded.empty());

        const double seconds = double(decoded.size()) / kSampleRate;
        EXPECT_NEAR(seconds, source.pcm.seconds(), kLengthToleranceSeconds);
        EXPECT_LT(sm::peak(decoded), 0.95f) << "too close to clipping";
        EXPECT_GT(sm::peak(decoded), 0.5f * source.pcm.peak());
        const double want = source.pcm.rms();
        const double got = sm::rms(decoded, 0, decoded.size());
        EXPECT_NEAR(got, want, 0.2 * want) << "level changed in encoding";
    }
}

TEST_F(PackDecode, MusicLoopsEndWhereTheyBegin) {
    for (const SoundEntry& e : SoundCatalog::entries()) {
        if (e.kind != SoundKind::Music) {
            continue;
        }
        SCOPED_TRACE(e.name);
        const std::vector<float> decoded = decode(e.name);
        ASSERT_GT(decoded.size(), 2u);
        // The loop point joins two samples near zero, so a replay does not click.
        EXPECT_LT(std::fabs(decoded.front()), 0.08f);
        EXPECT_LT(std::fabs(decoded.back()), 0.08f);
    }
}
