/*
 * Turns a mono SampleBuffer into a complete MP3 stream through LAME. encode sets up one encoder,
 * feeds it the whole signal in a single call, flushes what it still holds, then writes the
 * finished Info tag over the first frame. A failure returns early with error set and bytes empty.
 */
#include "tools/artgen/sound/Mp3Encoder.h"

#include <algorithm>
#include <lame/lame.h>
#include <memory>

namespace soundgen {

namespace {

// Encoder search quality: 2 is near-best and still many times faster than real time.
constexpr int kLameQuality = 2;

// Lets unique_ptr free the encoder on the early returns too.
struct LameCloser {
    void operator()(lame_global_flags* gf) const { lame_close(gf); }
};

} // namespace

Mp3Result Mp3Encoder::encode(const SampleBuffer& pcm, int kbps) {
    Mp3Result result;
    std::unique_ptr<lame_global_flags, LameCloser> gf(lame_init());
    if (!gf) {
        result.error = "the mp3 encoder could not start";
        return result;
    }
    lame_set_in_samplerate(gf.get(), kSampleRate);
    lame_set_out_samplerate(gf.get(), kSampleRate);
    lame_set_num_channels(gf.get(), 1);
    lame_set_mode(gf.get(), MONO);
    lame_set_brate(gf.get(), kbps);
    lame_set_VBR(gf.get(), vbr_off);
    lame_set_quality(gf.get(), kLameQuality);
    lame_set_bWriteVbrTag(gf.get(), 1);
    // Nothing may come before the Info frame, because the tag is copied to byte 0 later.
    lame_set_write_id3tag_automatic(gf.get(), 0);
    if (lame_init_params(gf.get()) < 0) {
        result.error = "the mp3 encoder refused its settings";
        return result;
    }

    const int frames = int(pcm.size());
    // LAME's worst case is 1.25 bytes per sample plus 7200; the rest is room for the flush,
    // appended to the same buffer. One second gives 55125 + 23584 = 78709 bytes.
    std::vector<unsigned char> out(std::size_t(frames) * 5 / 4 + 7200 + 16384);
    std::vector<float> samples = pcm.samples();
    int written = lame_encode_buffer_ieee_float(gf.get(), samples.data(), samples.data(), frames,
                                                out.data(), int(out.size()));
    if (written < 0) {
        result.error = "the mp3 encoder failed (" + std::to_string(written) + ")";
        return result;
    }
    const int flushed =
        lame_encode_flush(gf.get(), out.data() + written, int(out.size()) - written);
    if (flushed < 0) {
        result.error = "the mp3 encoder failed to flush (" + std::to_string(flushed) + ")";
        return result;
    }
    out.resize(std::size_t(written + flushed));

    // The stream begins with a placeholder frame; the tag now fills it in.
    unsigned char tag[4096];
    // Must follow the flush: the tag's length and padding are not final before it.
    const std::size_t tagSize = lame_get_lametag_frame(gf.get(), tag, sizeof tag);
    if (tagSize == 0 || tagSize > out.size()) {
        result.error = "the mp3 encoder gave no Info tag";
        return result;
    }
    std::copy(tag, tag + tagSize, out.begin());
    result.bytes = std::move(out);
    return result;
}

} // namespace soundgen
