#include "engine/scene/TMXParser.h"
#include "engine/scene/TMXTileFlags.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The input is the map; any external tile set it names reads back the same bytes, so the
// .tsx reader is exercised by the same corpus.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto reader = [&text](const std::string&) -> std::optional<std::string> { return text; };
    const engine::TMXParseResult result = engine::TMXParser::parseString(text, "fuzz.tmx", reader);
    if (result.map) {
        // What the drawing code relies on: every layer holds exactly its cells.
        for (const auto& layer : result.map->layers) {
            if (layer.tiles.size() != static_cast<size_t>(layer.width) * layer.height) {
                __builtin_trap();
            }
            for (uint32_t raw : layer.tiles) {
                (void)result.map->tilesetForGid(engine::TMXTileFlags::gid(raw));
            }
        }
        engine::TMXTileImageRect rect;
        for (const auto& tileset : result.map->tilesets) {
            (void)tileset.tileRect(3, tileset.imageWidth, tileset.imageHeight, rect);
        }
    } else if (result.error.rfind("fuzz.tmx: ", 0) != 0) {
        __builtin_trap(); // errors always name the file
    }
    return 0;
}
