/*
 * Encodes a catalogue effect, a generated tone and an empty buffer, then inspects the returned
 * bytes directly without decoding them. The tests assert an empty error before they compare or
 * index bytes, so a failed encode stops there. Where bytes are indexed, a size check comes first
 * for the same reason.
 */
#include "tools/artgen/sound/Mp3Encoder.h"

#include "tools/artgen/sound/SoundCatalog.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace soundgen;

namespace {

// The length truncates to whole samples; 1.0 s gives kSampleRate of them, at half of full scale.
SampleBuffer sine(double seconds, double hz) {
    SampleBuffer b(std::size_t(seconds * kSampleRate));
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] = float(0.5 * std::sin(2.0 * 3.141592653589793 * hz * double(i) / kSampleRate));
    }
    return b;
}

} // namespace

TEST(Mp3Encoder, SameInputSameBytes) {
    const SampleBuffer pcm = SoundCatalog::render("sfx_key.mp3").pcm;
    const Mp3Result a = Mp3Encoder::encode(pcm, SoundCatalog::kEffectKbps);
    const Mp3Result b = Mp3Encoder::encode(pcm, SoundCatalog::kEffectKbps);
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.bytes, b.bytes);
}

TEST(Mp3Encoder, WritesMpegFramesLedByAnInfoTag) {
    const Mp3Result r = Mp3Encoder::encode(sine(1.0, 440.0), SoundCatalog::kMusicKbps);
    ASSERT_EQ(r.error, "");
    // Keeps the 200-byte slice below inside the buffer.
    ASSERT_GT(r.bytes.size(), 400u);
    // MPEG-1 layer III frame sync, no ID3 tag in front.
    EXPECT_EQ(r.bytes[0], 0xFF);
    // The mask drops the CRC flag, so 0xFA and 0xFB both pass.
    EXPECT_EQ(r.bytes[1] & 0xFE, 0xFA);
    // The gapless Info tag (constant bit rate) sits in the first frame.
    const std::string head(r.bytes.begin(), r.bytes.begin() + 200);
    EXPECT_NE(head.find("Info"), std::string::npos);
    EXPECT_EQ(head.find("Xing"), std::string::npos) << "a constant-rate stream is tagged Info";
    // About 128 kbit/s for one second, plus the tag frame.
    EXPECT_NEAR(double(r.bytes.size()), 128000.0 / 8.0, 2000.0);
}

TEST(Mp3Encoder, AnEmptySoundIsAValidSilentStream) {
    const Mp3Result r = Mp3Encoder::encode(SampleBuffer(), SoundCatalog::kEffectKbps);
    ASSERT_EQ(r.error, "");
    ASSERT_GE(r.bytes.size(), 2u);
    EXPECT_EQ(r.bytes[0], 0xFF);
    EXPECT_EQ(r.bytes[1] & 0xFE, 0xFA);
}
