#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Turns the text of a layer's <data> element into GIDs. Each call yields exactly `count`
// values or an error text; nothing here trusts the sizes the input claims.
class TMXTileDataDecoder {
public:
    static std::string decodeCsv(std::string_view text, size_t count, std::vector<uint32_t>& out);
    // compression: "" (raw), "zlib", "gzip" or "zstd".
    static std::string decodeBase64(std::string_view text, std::string_view compression,
                                    size_t count, std::vector<uint32_t>& out);
    // Plain base64 with whitespace ignored; false on a bad character or length.
    static bool base64(std::string_view text, std::vector<uint8_t>& out);

private:
    static std::string inflate(const std::vector<uint8_t>& in, bool gzip, size_t expected,
                               std::vector<uint8_t>& out);
    static std::string unzstd(const std::vector<uint8_t>& in, size_t expected,
                              std::vector<uint8_t>& out);
};

} // namespace engine
