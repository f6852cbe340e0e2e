/*
 * Makes small media files for tests: a sine tone goes from 16-bit samples through LAME into one
 * memory buffer, and RGBA pixels go through libwebp's lossless encoder. Both hand the finished
 * bytes to one shared helper that writes the file, and false means that encoding or writing
 * failed.
 */
#include "MediaFiles.h"

#include <cmath>
#include <fstream>
#include <lame/lame.h>
#include <webp/encode.h>

namespace {

bool writeAll(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

} // namespace

bool writeSineMp3(const std::string& path, double seconds, double hz, int16_t amplitude) {
    constexpr int kRate = 44100;
    auto samples = static_cast<int>(seconds * kRate);
    std::vector<short> pcm(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        pcm[static_cast<size_t>(i)] =
            static_cast<short>(amplitude * std::sin(2.0 * M_PI * hz * i / kRate));
    }
    lame_t lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, kRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 96);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    // LAME's worst case for one call is 1.25 bytes per sample plus 7200, so one second needs 44100
    // * 5 / 4 + 7200 = 62325 bytes.
    std::vector<unsigned char> mp3(static_cast<size_t>(samples) * 5 / 4 + 7200);
    int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), samples, mp3.data(),
                               static_cast<int>(mp3.size()));
    // The flush appends the frames LAME still holds right after the first n bytes. It is skipped
    // when n is negative, which would point before the buffer.
    int tail =
        n < 0 ? -1 : lame_encode_flush(lame, mp3.data() + n, static_cast<int>(mp3.size()) - n);
    lame_close(lame);
    if (n < 0 || tail < 0) {
        return false;
    }
    return writeAll(path, mp3.data(), static_cast<size_t>(n + tail));
}

bool writeLosslessWebp(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                       int height) {
    uint8_t* out = nullptr;
    size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &out);
    bool ok = size > 0 && writeAll(path, out, size);
    // The encoder allocated this buffer, so it is released here whether or not the write
    // succeeded.
    WebPFree(out);
    return ok;
}
