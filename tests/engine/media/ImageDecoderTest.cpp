// Only the game's two picture formats reach a decoder; every other kind of bytes (what a
// hostile server might send as the cross-promotion icon) is refused by its signature.
#include "engine/media/ImageDecoder.h"

#include "MediaFixture.h"
#include "engine/media/Texture2D.h"
#include "tests/support/LogCapture.h"

#include <fstream>
#include <iterator>
#include <string>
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
