#pragma once

#include "engine/scene/TMXMapInfo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The outcome of reading a map: the data, or an error text naming the file and the reason.
struct TMXParseResult {
    std::optional<TMXMapInfo> map;
    std::string error;

    explicit operator bool() const { return map.has_value(); }
};

// Reads orthogonal Tiled maps (.tmx) and the external tile sets (.tsx) they name.
class TMXParser {
public:
    // Returns the whole file, or nothing when it cannot be read. The path is either one
    // resolved inside the map's folder or a bare file name (see resolveReference).
    using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

    // Reads `path` and what it references straight from the file system.
    static TMXParseResult parseFile(const std::string& path);
    static TMXParseResult parseFile(const std::string& path, const FileReader& reader);
    // `mapPath` names the map in errors and anchors its relative references.
    static TMXParseResult parseString(std::string_view xml, const std::string& mapPath,
                                      const FileReader& reader);

    // A file named inside a map may point anywhere; it is only followed while it stays in
    // `rootDir` (the map's folder). `fromDir` is the folder of the file that names it,
    // relative to rootDir. An absolute or escaping reference falls back to its bare file
    // name, which the loader looks up through the search paths.
    static std::string resolveReference(const std::string& rootDir, const std::string& fromDir,
                                        const std::string& reference);

    // Limits against maps that would exhaust memory.
    static constexpr int64_t kMaxLayerCells = 1 << 22;  // e.g. 2048 x 2048 tiles
    static constexpr int64_t kMaxTotalCells = 1 << 23;  // over all layers
    static constexpr int kMaxTileSizePixels = 4096;     // tile width or height
    static constexpr int kMaxNestedGroups = 32;         // group layers in group layers
    static constexpr size_t kMaxExternalTilesets = 256; // .tsx files per map
};

} // namespace engine
