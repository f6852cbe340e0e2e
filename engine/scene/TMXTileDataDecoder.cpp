/*
 * Turns the text of a tile layer into exactly count raw GIDs, from either CSV or base64 with
 * optional zlib, gzip or zstd compression. The base64 path runs in stages: text to bytes,
 * decompression into a buffer of the expected size, then bytes to GIDs. Functions returning a
 * string report an error text, and an empty string means success. Data that is too short or too
 * long is refused, so a successful result has one value per cell.
 */
#include "engine/scene/TMXTileDataDecoder.h"

#include <array>
#include <charconv>
#include <zlib.h>
#include <zstd.h>

namespace engine {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result is a view into the caller's text; text of nothing but whitespace becomes empty.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

constexpr std::array<int8_t, 256> makeBase64Table() {
    std::array<int8_t, 256> table{};
    for (auto& v : table) {
        // Marks characters outside the alphabet, so one lookup both decodes and validates.
        // Whitespace and '=' are also -1 and must be handled before the lookup.
        v = -1;
    }
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}

constexpr std::array<int8_t, 256> kBase64 = makeBase64Table();

// Needs at least count * 4 bytes, which it does not check; decodeBase64 ensures it.
void bytesToGids(const std::vector<uint8_t>& bytes, size_t count, std::vector<uint32_t>& out) {
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = bytes.data() + i * 4;
        // Assembles little-endian values whatever the host's byte order: 01 00 00 80 becomes
        // 0x80000001. The casts keep the shift by 24 out of signed overflow.
        out[i] = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
}

} // namespace

std::string TMXTileDataDecoder::decodeCsv(std::string_view text, size_t count,
                                          std::vector<uint32_t>& out) {
    out.clear();
    out.reserve(count);
    size_t pos = 0;
    // The <= lets a trailing comma yield one last empty field: in "1,2," pos reaches 4, the text's
    // size, and the loop ends cleanly. An empty field before another comma, as in "1,,2", is an
    // error.
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        const bool last = comma == std::string_view::npos;
        std::string_view token =
            trim(text.substr(pos, last ? std::string_view::npos : comma - pos));
        if (token.empty()) {
            // Tiled ends lines with a comma; only a lone trailing empty field is harmless.
            if (last) {
                break;
            }
            return "empty value in CSV tile data";
        }
        // Checked before the push, so oversized data stops here and out never outgrows its
        // reserved space.
        if (out.size() == count) {
            return "more CSV values than the layer has cells";
        }
        uint32_t value = 0;
        auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        // The end check refuses leftovers such as "12a" or "1 2"; ec covers signs and values
        // beyond 32 bits.
        if (ec != std::errc() || end != token.data() + token.size()) {
            return "bad CSV value '" + std::string(token.substr(0, 16)) + "'";
        }
        out.push_back(value);
        // Must leave before pos is advanced: npos + 1 wraps to 0 and would start over at the
        // beginning of the text.
        if (last) {
            break;
        }
        pos = comma + 1;
    }
    if (out.size() != count) {
        return "CSV tile data has " + std::to_string(out.size()) + " values, expected " +
               std::to_string(count);
    }
    return {};
}

bool TMXTileDataDecoder::base64(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t buffer = 0;
    int bits = 0;
    int padding = 0;
    for (char c : text) {
        if (isSpace(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding > 0) {
            return false; // data after padding
        }
        const int8_t v = kBase64[static_cast<unsigned char>(c)];
        if (v < 0) {
            return false;
        }
        // Older bits fall off the top harmlessly, as at most 12 are pending. For "TW", 19 and 22
        // combine to 1238; shifting right by 4 gives the byte 77 and leaves 4 bits pending. A lone
        // character in the last group leaves 6 bits and no byte, which the final test refuses.
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    // Leftover bits must be padding zeros from an incomplete group of 4.
    return padding <= 2 && bits < 6;
}

std::string TMXTileDataDecoder::inflate(const std::vector<uint8_t>& in, bool gzip, size_t expected,
                                        std::vector<uint8_t>& out) {
    // Sized to what the layer needs, so however far the data would expand, no more than this is
    // written.
    out.assign(expected, 0);
    // Zeroed because zlib reads the allocator fields and next_in during initialisation; null
    // allocators select its defaults.
    z_stream stream{};
    // 15 window bits; +16 expects a gzip wrapper instead of zlib's.
    if (inflateInit2(&stream, gzip ? 15 + 16 : 15) != Z_OK) {
        return "cannot start decompression";
    }
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(expected);
    int rc = ::inflate(&stream, Z_FINISH);
    // Taken before the probe below, which overwrites avail_out.
    const size_t produced = expected - stream.avail_out;
    if (rc == Z_BUF_ERROR && stream.avail_out == 0) {
        // Output full but the stream goes on: check whether anything is left to produce.
        uint8_t probe = 0;
        stream.next_out = &probe;
        stream.avail_out = 1;
        rc = ::inflate(&stream, Z_FINISH);
        // The probe byte was filled, so the stream holds more than expected bytes.
        if (stream.avail_out == 0) {
            inflateEnd(&stream);
            return "compressed tile data is larger than the layer";
        }
    }
    inflateEnd(&stream);
    // Input that stops early also ends here, since zlib reports the stream end only after its
    // trailing checksum has matched.
    if (rc != Z_STREAM_END) {
        return std::string(gzip ? "gzip" : "zlib") + " tile data is corrupt";
    }
    // Reached by an intact stream that holds too little data.
    if (produced != expected) {
        return "compressed tile data has " + std::to_string(produced) + " bytes, expected " +
               std::to_string(expected);
    }
    return {};
}

std::string TMXTileDataDecoder::unzstd(const std::vector<uint8_t>& in, size_t expected,
                                       std::vector<uint8_t>& out) {
    out.assign(expected, 0);
    ZSTD_DCtx* ctx = ZSTD_createDCtx();
    if (ctx == nullptr) {
        return "cannot start decompression";
    }
    ZSTD_inBuffer input{in.data(), in.size(), 0};
    ZSTD_outBuffer output{out.data(), out.size(), 0};
    std::string error;
    // Each pass either finishes the frame, fills the output, uses up the input or reports an
    // error; every exit is a break, so the context is freed below.
    while (true) {
        const size_t rc = ZSTD_decompressStream(ctx, &output, &input);
        if (ZSTD_isError(rc)) {
            error = "zstd tile data is corrupt";
            break;
        }
        if (rc == 0) {
            break; // frame complete
        }
        // Tested before the input check, because zstd may have consumed all input while still
        // holding decoded bytes to hand out.
        if (output.pos == output.size) {
            // Full: any further output means the data is larger than the layer.
            uint8_t probe = 0;
            ZSTD_outBuffer extra{&probe, 1, 0};
            const size_t more = ZSTD_decompressStream(ctx, &extra, &input);
            if (ZSTD_isError(more)) {
                error = "zstd tile data is corrupt";
            } else if (extra.pos > 0) {
                error = "compressed tile data is larger than the layer";
            } else if (more != 0) {
                error = "zstd tile data is truncated";
            }
            break;
        }
        // The frame is still open with nothing left to feed it; without this exit the loop would
        // never end.
        if (input.pos == input.size) {
            error = "zstd tile data is truncated";
            break;
        }
    }
    ZSTD_freeDCtx(ctx);
    // Keeps an earlier, more precise error from being replaced by the size message.
    if (error.empty() && output.pos != expected) {
        error = "compressed tile data has " + std::to_string(output.pos) + " bytes, expected " +
                std::to_string(expected);
    }
    return error;
}

std::string TMXTileDataDecoder::decodeBase64(std::string_view text, std::string_view compression,
                                             size_t count, std::vector<uint32_t>& out) {
    std::vector<uint8_t> packed;
    if (!base64(text, packed)) {
        return "bad base64 tile data";
    }
    // Four bytes per GID: a 10 x 10 layer expects 400.
    const size_t expected = count * 4;
    std::vector<uint8_t> bytes;
    std::string error;
    if (compression.empty()) {
        // Uncompressed data gets its size check here, as the decompressors do their own.
        if (packed.size() != expected) {
            return "base64 tile data has " + std::to_string(packed.size()) + " bytes, expected " +
                   std::to_string(expected);
        }
        bytes = std::move(packed);
    } else if (compression == "zlib" || compression == "gzip") {
        error = inflate(packed, compression == "gzip", expected, bytes);
    } else if (compression == "zstd") {
        error = unzstd(packed, expected, bytes);
    } else {
        return "unknown compression '" + std::string(compression.substr(0, 16)) + "'";
    }
    if (!error.empty()) {
        return error;
    }
    // Reached only with exactly expected bytes. Unlike decodeCsv, which may leave a partial list,
    // a failure here leaves out untouched.
    bytesToGids(bytes, count, out);
    return {};
}

} // namespace engine
