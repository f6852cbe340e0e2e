// Only the game's two picture formats reach a decoder; every other kind of bytes (what a
// hostile server might send as the cross-promotion icon) is refused by its signature.
#include "engine/media/ImageDecoder.h"

#include "MediaFixture.h"
#include "engine/media/Texture2D.h"
#include "tests/support/LogCapture.h"

#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace tolvane::test {
namespace {

using engine::ImageDecoder;
using namespace std::string_literals; // the cases hold NUL bytes

class ImageDecoderTest : public MediaTest {
protected:
    std::vector<uint8_t> bytesOf(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(ImageDecoderTest, PngAndWebpDecodeAndKeepTheirSize) {
    for (const std::string& file :
         {writePng("a.png", 5, 3, 0xFF112233u), writeWebp("b.webp", 5, 3, 1, 2, 3, 255)}) {
        SCOPED_TRACE(file);
        const std::vector<uint8_t> bytes = bytesOf(file);
        std::string error;
        SDL_Surface* surface = ImageDecoder::decode(bytes.data(), bytes.size(), error);
        ASSERT_NE(surface, nullptr) << error;
        EXPECT_EQ(surface->w, 5);
        EXPECT_EQ(surface->h, 3);
        SDL_FreeSurface(surface);
    }
}

TEST_F(ImageDecoderTest, EverythingElseIsRefusedBeforeAnyDecoder) {
    const std::vector<uint8_t> png = bytesOf(writePng("c.png", 2, 2, 0xFF00FF00u));
    const struct {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        // An SVG behind a broken PNG signature: SDL_image's SVG reader leaked on it.
        {"SvgBehindABrokenSignature", "\x89PN)\r\n\x1a<svg\n<rect/>", "neither"},
        {"Html", "<html><body>404</body></html>", "neither"},
        {"Json", "{\"icon\": \"x.png\"}", "neither"},
        {"Gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00"s, "neither"},
        {"Bmp", "BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00"s, "neither"},
        {"Empty", "", "neither"},
        {"RiffThatIsNotWebp", "RIFF\x10\x00\x00\x00WAVEfmt "s, "neither"},
        {"PngSignatureOnly", std::string(reinterpret_cast<const char*>(png.data()), 8),
         "cannot decode"},
        {"TruncatedPng", std::string(reinterpret_cast<const char*>(png.data()), png.size() / 2),
         "cannot decode"},
        {"WebpHeaderOnly", "RIFF\x04\x00\x00\x00WEBP"s, "cannot decode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(ImageDecoder::decode(c.bytes.data(), c.bytes.size(), error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// A few bytes that claim a huge picture are refused from the header, before anything is
// allocated for the pixels; the game's own largest pictures pass.
TEST_F(ImageDecoderTest, PicturesClaimingMoreThanTheSideLimitAreRefusedFromTheirHeader) {
    for (const auto& [w, h, accepted] : {std::tuple{2048, 2048, true}, std::tuple{4096, 1, true},
                                         std::tuple{4097, 1, false}, std::tuple{1, 16000, false}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        std::vector<uint8_t> png = bytesOf(writePng("d.png", 1, 1, 0xFF000000u));
        // Rewrite the header's size (the checksum no longer matches: never reached if refused).
        for (int i = 0; i < 4; ++i) {
            png[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
            png[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
        }
        int rw = 0;
        int rh = 0;
        ASSERT_TRUE(ImageDecoder::announcedSize(png.data(), png.size(), rw, rh));
        EXPECT_EQ(rw, w);
        EXPECT_EQ(rh, h);
        std::string error;
        SDL_Surface* s = ImageDecoder::decode(png.data(), png.size(), error);
        EXPECT_EQ(error.find("a side") == std::string::npos, accepted) << error;
        SDL_FreeSurface(s);
    }
    const std::vector<uint8_t> webp = bytesOf(writeWebp("e.webp", 7, 5, 1, 2, 3, 255));
    int ww = 0;
    int wh = 0;
    ASSERT_TRUE(ImageDecoder::announcedSize(webp.data(), webp.size(), ww, wh));
    EXPECT_EQ(ww, 7);
    EXPECT_EQ(wh, 5);
}

// Found by fuzzing the downloaded icon: a few kilobytes of PNG whose ancillary chunks were
// damaged kept libpng warning and going on for minutes, on the main thread. A PNG is walked
// chunk by chunk first; a damaged one is refused before libpng sees it.
TEST_F(ImageDecoderTest, APngWithADamagedChunkIsRefusedBeforeDecoding) {
    const std::vector<uint8_t> png = bytesOf(writePng("f.png", 3, 3, 0xFF336699u));
    constexpr size_t kAfterHeader = 8 + 25; // signature, then IHDR's 13 bytes in a chunk
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"sound", png, ""},
        {"ancillary chunk with a wrong checksum",
         [&] {
             std::vector<uint8_t> b = png;
             const uint8_t bkgd[] = {0, 0, 0, 6, 'b', 'K', 'G', 'D', 0, 1, 0, 2, 0, 3, 9, 9, 9, 9};
             b.insert(b.begin() + kAfterHeader, std::begin(bkgd), std::end(bkgd));
             return b;
         }(),
         "checksum"},
        {"chunk longer than the file",
         [&] {
             std::vector<uint8_t> b = png;
             b[kAfterHeader] = 0x7f;
             return b;
         }(),
         "longer than the file"},
        {"no header chunk first",
         [&] {
             std::vector<uint8_t> b = png;
             b[12] = 'J';
             return b;
         }(),
         "header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        SDL_Surface* surface = ImageDecoder::decode(c.bytes.data(), c.bytes.size(), error);
        if (*c.error == '\0') {
            EXPECT_NE(surface, nullptr) << error;
        } else {
            EXPECT_EQ(surface, nullptr);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
        SDL_FreeSurface(surface);
    }
}

TEST_F(ImageDecoderTest, ATextureFromRefusedBytesIsNullWithALogLine) {
    LogCapture log;
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg'><rect width='9'/></svg>";
    EXPECT_EQ(engine::Texture2D::createWithImageData(std::vector<uint8_t>(svg.begin(), svg.end()),
                                                     "icon.png"),
              nullptr);
    EXPECT_EQ(log.count("texture: icon.png: neither a PNG nor a WebP picture"), 1u);
}

} // namespace
} // namespace tolvane::test
