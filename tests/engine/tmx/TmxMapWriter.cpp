/*
 * Builds the text of small orthogonal TMX maps in memory, for tests to save and read back. Calls
 * nest from the outside in: mapXml lays out the map and, for each layer, asks dataElement for the
 * tile data, which for the binary encodings goes through littleEndian, an optional compressor and
 * base64. The tile set comes ready-made in the layout, usually as a string from tilesetElement.
 * The functions share no state, so they can be called in any order; writeFile is the one that
 * touches the disk.
 */
#include "tests/engine/tmx/TmxMapWriter.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <zlib.h>
#include <zstd.h>

namespace tmxtest {

// The names double as the compression attribute in dataElement, so "zlib" and "gzip" must stay
// spelled as the format has them. There is no default case, which lets compilers warn when an
// enumerator is added; "?" is left for values outside the enum.
const char* encodingName(Encoding encoding) {
    switch (encoding) {
    case Encoding::Xml:
        return "xml";
    case Encoding::Csv:
        return "csv";
    case Encoding::Base64:
        return "base64";
    case Encoding::Zlib:
        return "zlib";
    case Encoding::Gzip:
        return "gzip";
    case Encoding::Zstd:
        return "zstd";
    }
    return "?";
}

std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Whole groups of three bytes become four characters: 77, 97, 110 give "TWFu". Writing the
    // test as i + 2 < size, not i < size - 2, keeps the unsigned size from wrapping when there are
    // fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    // One byte is left over: its 8 bits fill two characters, the second padded with zero bits, so
    // 77 gives "TQ==". With two left, 77 and 97 give "TWE=". Empty input matches neither branch
    // and yields an empty string.
    if (i + 1 == bytes.size()) {
        const uint32_t v = bytes[i] << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// Shifts, not a memory copy, fix the byte order whatever the host's own is. A gid of 0x80000001
// becomes 01 00 00 80, so flags in the high bits land in the fourth byte.
std::vector<uint8_t> littleEndian(const std::vector<uint32_t>& gids) {
    std::vector<uint8_t> bytes;
    for (uint32_t gid : gids) {
        for (int b = 0; b < 4; ++b) {
            bytes.push_back(static_cast<uint8_t>(gid >> (8 * b)));
        }
    }
    return bytes;
}

std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& bytes, bool gzip) {
    z_stream stream{};
    // Window bits of 15 give a zlib header and trailer; adding 16, hence 31, makes deflate write
    // the gzip ones instead.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    // The stream is finished by a single deflate call, so the buffer must hold the worst case from
    // the start. deflateBound needs the initialised stream, as the bound depends on its settings.
    std::vector<uint8_t> out(deflateBound(&stream, bytes.size()) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // With Z_FINISH anything but Z_STREAM_END means the output is incomplete, Z_OK included, so
    // this tests for that one value.
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
        throw std::runtime_error("deflate");
    }
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::vector<uint8_t> zstdCompress(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out(ZSTD_compressBound(bytes.size()));
    const size_t n = ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 3);
    // The result is either a size or an error code in the same size_t, so it has to be checked
    // before it is used to trim the buffer.
    if (ZSTD_isError(n)) {
        throw std::runtime_error("ZSTD_compress");
    }
    out.resize(n);
    return out;
}

std::string dataElement(const std::vector<uint32_t>& gids, Encoding encoding) {
    std::ostringstream out;
    switch (encoding) {
    case Encoding::Xml:
        out << "<data>";
        for (uint32_t gid : gids) {
            out << "<tile gid=\"" << gid << "\"/>";
        }
        out << "</data>";
        break;
    case Encoding::Csv:
        out << "<data encoding=\"csv\">\n";
        for (size_t i = 0; i < gids.size(); ++i) {
            // Commas go between values and a line break after the last: gids 1, 2, 3 give the line
            // "1,2,3" with no trailing comma.
            out << gids[i] << (i + 1 < gids.size() ? "," : "\n");
        }
        out << "</data>";
        break;
    case Encoding::Base64:
        // The line breaks and indent around the text are part of the data element, so a reader has
        // to skip white space before decoding. The compressed forms below have none.
        out << "<data encoding=\"base64\">\n   " << base64(littleEndian(gids)) << "\n</data>";
        break;
    case Encoding::Zlib:
    case Encoding::Gzip:
        out << "<data encoding=\"base64\" compression=\"" << encodingName(encoding) << "\">"
            << base64(zlibCompress(littleEndian(gids), encoding == Encoding::Gzip)) << "</data>";
        break;
    case Encoding::Zstd:
        out << "<data encoding=\"base64\" compression=\"zstd\">"
            << base64(zstdCompress(littleEndian(gids))) << "</data>";
        break;
    }
    return out.str();
}

std::string tilesetElement(const std::string& image, int imageWidth, int imageHeight, int tileWidth,
                           int tileHeight, int margin, int spacing, int offsetX, int offsetY,
                           uint32_t firstGid) {
    // n tiles have n - 1 gaps, so one spacing is added before dividing by tile plus gap. A 39 px
    // wide sheet with 8 px tiles, margin 2 and spacing 1 gives (39 - 4 + 1) / 9 = 4; without the
    // added spacing it would be 3. This undoes the size sum in writeSheetPng.
    const int columns = (imageWidth - 2 * margin + spacing) / (tileWidth + spacing);
    const int rows = (imageHeight - 2 * margin + spacing) / (tileHeight + spacing);
    std::ostringstream out;
    out << "<tileset firstgid=\"" << firstGid << "\" name=\"sheet\" tilewidth=\"" << tileWidth
        << "\" tileheight=\"" << tileHeight << "\" spacing=\"" << spacing << "\" margin=\""
        << margin << "\" tilecount=\"" << columns * rows << "\" columns=\"" << columns << "\">";
    if (offsetX != 0 || offsetY != 0) {
        out << "<tileoffset x=\"" << offsetX << "\" y=\"" << offsetY << "\"/>";
    }
    out << "<image source=\"" << image << "\" width=\"" << imageWidth << "\" height=\""
        << imageHeight << "\"/></tileset>";
    return out.str();
}

// Each layer takes the map's width and height, so its gids should number width * height; the count
// is not checked here. Names and the tilesetXml and extra strings go in unescaped, as finished
// XML.
std::string mapXml(const MapLayout& layout) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" "
           "renderorder=\""
        << layout.renderOrder << "\" width=\"" << layout.width << "\" height=\"" << layout.height
        << "\" tilewidth=\"" << layout.tileWidth << "\" tileheight=\"" << layout.tileHeight
        << "\" infinite=\"0\" nextlayerid=\"9\" "
        << "nextobjectid=\"1\">\n"
        << layout.tilesetXml << "\n";
    // Ids count up from 1 in the order of the vector. Up to eight layers stay below the fixed
    // nextlayerid of 9.
    int id = 1;
    for (const Layer& layer : layout.layers) {
        out << "<layer id=\"" << id++ << "\" name=\"" << layer.name << "\" width=\"" << layout.width
            << "\" height=\"" << layout.height << "\"";
        // Attributes at their default are left out, so a plain layer also exercises the reader's
        // defaults.
        if (layer.opacity != 1.0f) {
            out << " opacity=\"" << layer.opacity << "\"";
        }
        if (!layer.visible) {
            out << " visible=\"0\"";
        }
        if (layer.offsetX != 0) {
            out << " offsetx=\"" << layer.offsetX << "\"";
        }
        if (layer.offsetY != 0) {
            out << " offsety=\"" << layer.offsetY << "\"";
        }
        out << ">\n" << dataElement(layer.gids, layer.encoding) << "\n</layer>\n";
    }
    out << layout.extra << "</map>\n";
    return out.str();
}

void writeFile(const std::string& path, const std::string& text) {
    // Binary mode keeps the line breaks as they are on every platform. An existing file is
    // replaced, but missing folders are not created; a failed open also shows in the test after
    // the write.
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace tmxtest
