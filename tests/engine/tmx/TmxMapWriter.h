#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tmxtest {

enum class Encoding { Xml, Csv, Base64, Zlib, Gzip, Zstd };

const char* encodingName(Encoding encoding);

// The <data> element of a layer holding `gids` in the given encoding.
std::string dataElement(const std::vector<uint32_t>& gids, Encoding encoding);

// Base64 of raw bytes, and the compressed forms tile data uses.
std::string base64(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> littleEndian(const std::vector<uint32_t>& gids);
std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& bytes, bool gzip);
std::vector<uint8_t> zstdCompress(const std::vector<uint8_t>& bytes);

struct Layer {
    std::string name;
    std::vector<uint32_t> gids;
    Encoding encoding = Encoding::Csv;
    float opacity = 1.0f;
    bool visible = true;
    int offsetX = 0;
    int offsetY = 0;
};

// A small orthogonal map with one embedded tile set, or a reference to an external one
// when `tilesetSource` is set.
struct MapLayout {
    int width = 3;
    int height = 2;
    int tileWidth = 8;
    int tileHeight = 8;
    std::string tilesetXml; // full <tileset ...> element, embedded
    std::vector<Layer> layers;
    std::string extra; // appended inside <map>, e.g. an object group
    std::string renderOrder = "right-down";
};

std::string mapXml(const MapLayout& layout);

// An embedded tile set element for a sheet image.
std::string tilesetElement(const std::string& image, int imageWidth, int imageHeight, int tileWidth,
                           int tileHeight, int margin = 0, int spacing = 0, int offsetX = 0,
                           int offsetY = 0, uint32_t firstGid = 1);

void writeFile(const std::string& path, const std::string& text);

} // namespace tmxtest
