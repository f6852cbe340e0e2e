/*
 * Checks an MP3 by stepping from frame to frame: each header gives the length that leads to the
 * next one. The walk starts after a leading ID3v2 tag and ends at the end of the data or at a
 * closing ID3v1 tag. Audio data inside the frames is not examined, only the headers and whether
 * the lengths add up.
 */
#include "engine/media/Mp3Check.h"

#include <cstring>

namespace engine {

namespace {

constexpr size_t kId3v2HeaderBytes = 10;
constexpr size_t kId3v1Bytes = 128;

// Bit rates in kbit/s by [MPEG-1 or not][layer I, II, III][index 1..14].
constexpr int kBitRates[2][3][14] = {
    {{32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};

// Sample rates in Hz by [version bits: 2.5, reserved, 2, 1][index 0..2].
constexpr int kSampleRates[4][3] = {
    {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

// An ID3v2 tag's whole length (header, body, footer), or 0 when there is none.
size_t id3v2Length(const uint8_t* data, size_t size) {
    if (size < kId3v2HeaderBytes || std::memcmp(data, "ID3", 3) != 0) {
        return 0;
    }
    size_t body = 0;
    for (int i = 6; i < 10; ++i) {
        if ((data[i] & 0x80) != 0) {
            // Without a valid size the tag counts as absent, and the walk then stops at byte 0,
            // where "I" is no frame start.
            return 0; // sizes are written seven bits to a byte
        }
        // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the whole tag is 267 bytes, or 277 with
        // a footer.
        body = (body << 7) | data[i];
    }
    const bool footer = (data[5] & 0x10) != 0;
    return kId3v2HeaderBytes + body + (footer ? kId3v2HeaderBytes : 0);
}

} // namespace

size_t Mp3Check::frameLength(const uint8_t* h) {
    // A header opens with eleven set bits: the whole first byte and the top three of the second.
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) {
        return 0;
    }
    const int version = (h[1] >> 3) & 3;   // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layerBits = (h[1] >> 1) & 3; // 1: III, 2: II, 3: I
    const int bitRateIndex = h[2] >> 4;
    const int sampleRateIndex = (h[2] >> 2) & 3;
    const int padding = (h[2] >> 1) & 1;
    if (version == 1 || layerBits == 0 || bitRateIndex == 0 || bitRateIndex == 15 ||
        sampleRateIndex == 3) {
        return 0; // reserved values, or the free format this game never ships
    }
    const int layer = 4 - layerBits; // 1, 2, 3
    const bool mpeg1 = version == 3;
    const long bitRate = kBitRates[mpeg1 ? 0 : 1][layer - 1][bitRateIndex - 1] * 1000L;
    const long sampleRate = kSampleRates[version][sampleRateIndex];
    if (layer == 1) {
        return static_cast<size_t>((12 * bitRate / sampleRate + padding) * 4);
    }
    // These are samples per frame divided by 8: 576 for layer III outside MPEG-1, otherwise 1152.
    // The bytes FF FB 90 mean MPEG-1 layer III, 128 kbit/s at 44100 Hz: 144 * 128000 / 44100 gives
    // 417.
    const long perFrame = layer == 3 && !mpeg1 ? 72 : 144;
    return static_cast<size_t>(perFrame * bitRate / sampleRate + padding);
}

std::string Mp3Check::problem(const uint8_t* data, size_t size) {
    size_t pos = id3v2Length(data, size);
    // The tag's length is only what its header claims, so it may exceed the data.
    if (pos > size) {
        return "its ID3 tag runs past the end of the file";
    }
    size_t frames = 0;
    while (pos < size) {
        const size_t left = size - pos;
        // An ID3v1 tag is accepted only as exactly the last 128 bytes.
        if (left == kId3v1Bytes && std::memcmp(data + pos, "TAG", 3) == 0) {
            break;
        }
        // Fewer than four bytes left cannot hold a header, so stray bytes at the end are reported
        // too.
        const size_t length = left >= 4 ? frameLength(data + pos) : 0;
        if (length == 0) {
            return "no MPEG audio frame at byte " + std::to_string(pos);
        }
        if (length > left) {
            return "its last frame is cut short at byte " + std::to_string(pos);
        }
        pos += length;
        ++frames;
    }
    // Reached by empty data and by a file made up of tags alone.
    if (frames == 0) {
        return "it holds no MPEG audio frame";
    }
    return {};
}

} // namespace engine
