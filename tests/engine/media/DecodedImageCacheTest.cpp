/*
 * Runs pictures through the decoded-image cache with a temporary folder and checks what is kept,
 * read back and rejected. Tests call the fixture's decode to fill the folder, then find the file
 * through entry and overwrite it, so the next decode shows whether the cache used that file or the
 * source bytes. Log captures tell a quiet read from a rejected entry.
 */
#include "engine/media/DecodedImageCache.h"

#include "MediaFixture.h"
#include "engine/core/ContentHash.h"
#include "engine/media/DecodedImageFile.h"
#include "engine/system/FileUtils.h"
#include "tests/support/LogCapture.h"

#include <cstdio>
#include <functional>

namespace tolvane::test {
namespace {

constexpr int kSide = 300; // over the size worth keeping
// ARGB form of the colour picture() writes: 200, 30, 30 with alpha 255 gives c8, 1e, 1e behind ff.
constexpr uint32_t kOpaqueRed = 0xffc81e1e;

class DecodedImageCacheTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        engine::DecodedImageCache::setFolder(folder());
    }
    void TearDown() override {
        // The folder is set on the class, not on an object, so it would otherwise outlast this
        // test.
        engine::DecodedImageCache::setFolder(std::nullopt);
        MediaTest::TearDown();
    }
    std::string folder() const { return path("cache"); }

    // The one entry the cache holds.
    std::string entry() const {
        std::string found;
        // Throws if the folder does not exist, so a decode must have kept something first.
        for (const auto& file : std::filesystem::directory_iterator(folder())) {
            EXPECT_TRUE(found.empty()) << "more than one entry";
            found = file.path().string();
        }
        return found;
    }

    struct Decoded {
        SDL_Surface* surface = nullptr;
        // Frees the surface even when an assertion leaves the test early; null is accepted. A copy
        // would free it twice, so pass this by reference.
        ~Decoded() { SDL_FreeSurface(surface); }
        uint32_t pixel(int x, int y) const {
            // The pitch is in bytes and a pixel takes four: with a pitch of 1200, pixel (7, 9) is
            // at index 9 * 1200 / 4 + 7 = 2707.
            return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
        }
    };
    // Through the cache, as a worker decodes a picture file.
    void decode(const std::vector<uint8_t>& data, Decoded& out) const {
        std::string error;
        out.surface =
            engine::DecodedImageCache::decode(data.data(), data.size(), folder(), "picture", error);
        // A fatal assertion needs a void function, hence the out parameter.
        ASSERT_NE(out.surface, nullptr) << error;
    }
    std::vector<uint8_t> picture() const {
        return engine::FileUtils::getInstance()->getDataFromFile(
            writeWebp("sheet.webp", kSide, kSide, 200, 30, 30, 255));
    }
};

TEST_F(DecodedImageCacheTest, AKeptPictureIsReadBackInsteadOfDecodedAgain) {
    const std::vector<uint8_t> data = picture();
    {
        Decoded first;
        decode(data, first);
        EXPECT_EQ(first.pixel(7, 9), kOpaqueRed);
    }
    // Pixels of another colour under the same source: only reading the entry back gives them.
    SDL_Surface* blue =
        SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(blue, nullptr, 0xff0000ff);
    std::FILE* out = std::fopen(entry().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    // The hash must be that of the source bytes, or the entry would count as decoded from another
    // file.
    EXPECT_TRUE(
        engine::DecodedImageFile::write(out, *blue, engine::contentHash(data.data(), data.size())));
    // Closing flushes the entry before the next decode reads it.
    std::fclose(out);
    SDL_FreeSurface(blue);
    LogCapture log;
    Decoded second;
    decode(data, second);
    EXPECT_EQ(second.pixel(7, 9), 0xff0000ffu);
    EXPECT_EQ(log.countAt(engine::LogLevel::Warning), 0u);
}

TEST_F(DecodedImageCacheTest, ASmallPictureIsNotKept) {
    const auto data = engine::FileUtils::getInstance()->getDataFromFile(
        writeWebp("icon.webp", 40, 40, 1, 2, 3, 255));
    Decoded out;
    decode(data, out);
    // Not even the folder is created for a 40 by 40 picture.
    EXPECT_FALSE(std::filesystem::exists(folder()));
}

// Each damage is said once, the picture is decoded again and the entry rebuilt sound.
TEST_F(DecodedImageCacheTest, ADamagedEntryIsSaidAndRebuilt) {
    using Bytes = std::string;
    const struct {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"shorter than its header", [](Bytes& b) { b.resize(20); }},
        {"shorter than its header", [](Bytes& b) { b.clear(); }},
        {"not a decoded picture", [](Bytes& b) { b[0] = 'X'; }},
        {"decoded from another file", [](Bytes& b) { b[9] ^= 0x40; }},
        {"of an impossible size", [](Bytes& b) { b[16] = b[17] = b[18] = b[19] = 0; }},
        {"of the wrong length", [](Bytes& b) { b.resize(b.size() - 4); }},
        {"of the wrong length", [](Bytes& b) { b.push_back('!'); }},
        {"with a wrong checksum", [](Bytes& b) { b[b.size() / 2] ^= 0x01; }},
    };
    const std::vector<uint8_t> data = picture();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without an entry, so the first decode writes a sound one to damage.
        std::filesystem::remove_all(folder());
        {
            Decoded first;
            decode(data, first);
        }
        const std::string kept = entry();
        Bytes bytes;
        {
            std::ifstream in(kept, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        c.damage(bytes);
        // The temporary stream closes at the end of this statement, so the damage is on disk
        // before the next decode.
        std::ofstream(kept, std::ios::binary | std::ios::trunc) << bytes;

        LogCapture log;
        Decoded again;
        decode(data, again);
        EXPECT_EQ(again.pixel(kSide - 1, kSide - 1), kOpaqueRed);
        EXPECT_EQ(log.countAt(engine::LogLevel::Warning, kept), 1u);
        EXPECT_EQ(log.count(c.what), 1u);
        // Drops the expected warning, so the count below covers only the read of the rebuilt
        // entry.
        log.clear();
        Decoded rebuilt;
        decode(data, rebuilt);
        EXPECT_EQ(log.countAt(engine::LogLevel::Warning), 0u);
    }
}

} // namespace
} // namespace tolvane::test
