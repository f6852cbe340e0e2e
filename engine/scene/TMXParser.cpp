/*
 * Turns the XML text of a tile map into a TMXMapInfo, or into an error string that starts with the
 * map's path. parseFile fetches the text through a reader callback and hands it to parseString,
 * which runs one MapReader over it. MapReader takes the map's attributes first and then walks the
 * child elements in document order, since tile sets and layers fall back to the map's sizes;
 * external tile sets arrive through the same callback. A rule broken along the way is thrown as
 * ParseError and caught in parseString, so a map is delivered whole or not at all. File names
 * found in the XML go through resolveReference before they are used.
 */
#include "engine/scene/TMXParser.h"

#include "engine/scene/TMXTileDataDecoder.h"
#include "engine/scene/TMXTileFlags.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <type_traits>
#include <vector>

namespace engine {

namespace {

// Parse failures travel as this inside the parser only; parse*() turn it into a result.
struct ParseError {
    // Says where and what, but not which map: parseString puts the map path in front.
    std::string reason;
};

// Splits at the last '/' and drops it: "maps/a.tmx" gives "maps", while "a.tmx" gives an empty
// string, which the path code takes as "no folder".
std::string dirName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Accepts both kinds of slash, unlike dirName, because resolveReference uses it to shorten
// references written with backslashes. A name ending in a slash gives an empty string.
std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Cuts the text at 64 bytes so that a huge attribute value cannot swell the error message.
std::string quoted(const std::string& text) {
    return "'" + text.substr(0, 64) + "'";
}

// The whole text is one number, after leading spaces and an optional '+'; floats are finite.
template <typename Number> bool parseNumberText(const char* text, Number& out) {
    // std::from_chars accepts neither leading spaces nor a '+', so both are stepped over by hand
    // first.
    const char* end = text + std::strlen(text);
    while (text < end && *text == ' ') {
        ++text;
    }
    if (text < end && *text == '+') {
        ++text;
    }
    auto [ptr, ec] = std::from_chars(text, end, out);
    // Requiring ptr to reach the end rejects trailing text such as "12px" or "12 ". An empty value
    // and a number too large for the type fail through ec, and so does a minus sign when Number is
    // unsigned.
    if (ec != std::errc() || ptr != end || ptr == text) {
        return false;
    }
    // from_chars also reads "inf" and "nan" as floating-point values; letting them through would
    // spoil later sizes and offsets.
    if constexpr (std::is_floating_point_v<Number>) {
        return std::isfinite(out);
    }
    return true;
}

ParseError badValue(const pugi::xml_attribute& attr, const char* name, const std::string& where) {
    return ParseError{where + "bad value " + quoted(attr.value()) + " for '" + name + "'"};
}

// Integer attribute within [lo, hi]; `fallback` when absent and not required.
int intAttr(const pugi::xml_node& node, const char* name, int fallback, int64_t lo, int64_t hi,
            bool required, const std::string& where) {
    // The fallback is returned as it is, without a check against lo and hi; a value that is
    // present must pass both.
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr) {
        if (required) {
            throw ParseError{where + "missing attribute '" + name + "'"};
        }
        return fallback;
    }
    // Parsed as 64 bits so that the range check sees the true value before it is narrowed. With hi
    // at 65536, the text "4294967297" is refused here instead of wrapping to 1 in an int. The
    // final cast relies on callers passing bounds that fit an int.
    int64_t value = 0;
    if (!parseNumberText(attr.value(), value) || value < lo || value > hi) {
        throw badValue(attr, name, where);
    }
    return static_cast<int>(value);
}

// An absent attribute reads as 0, the value of an empty cell and of an object without a tile. Flip
// flags stay in the result, so 2147483649 comes back as the top bit plus tile 1.
uint32_t gidAttr(const pugi::xml_node& node, const char* name, const std::string& where) {
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr) {
        return 0;
    }
    // Flipped tiles set the top bit: the whole unsigned 32-bit range, whatever long's width.
    uint32_t value = 0;
    if (!parseNumberText(attr.value(), value)) {
        throw badValue(attr, name, where);
    }
    return value;
}

float floatAttr(const pugi::xml_node& node, const char* name, float fallback,
                const std::string& where) {
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr) {
        return fallback;
    }
    float value = 0.0f;
    if (!parseNumberText(attr.value(), value)) {
        throw badValue(attr, name, where);
    }
    return value;
}

// An absent attribute counts as visible, and only the exact text "0" hides the element.
bool visibleAttr(const pugi::xml_node& node) {
    return std::strcmp(node.attribute("visible").as_string("1"), "0") != 0;
}

// Returns -1 for anything but a hex digit, which parseColor uses to refuse the whole colour.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#AARRGGBB"
bool parseColor(const char* text, uint8_t rgba[4]) {
    std::string_view s(text);
    if (!s.empty() && s.front() == '#') {
        s.remove_prefix(1);
    }
    if (s.size() != 6 && s.size() != 8) {
        return false;
    }
    // Held in the order alpha, red, green, blue, with alpha preset to opaque for the six-digit
    // form.
    uint8_t bytes[4] = {255, 0, 0, 0};
    const size_t n = s.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        const int hi = hexDigit(s[2 * i]);
        const int lo = hexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        // Fills the array from its end, so six digits leave the alpha byte alone. "#336699" has n
        // = 3 and writes slots 1 to 3; "#80FF0000" has n = 4 and writes slots 0 to 3, giving 128,
        // 255, 0, 0.
        bytes[4 - n + i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    // Reorders to the r, g, b, a layout of TMXMapInfo: the bytes 128, 255, 0, 0 become 255, 0, 0,
    // 128. The output is written only here, so a failed parse leaves the caller's array as it was.
    rgba[0] = bytes[1];
    rgba[1] = bytes[2];
    rgba[2] = bytes[3];
    rgba[3] = bytes[0];
    return true;
}

// An owner without a <properties> child gives an empty result, because pugixml's null nodes
// iterate as having no children.
TMXProperties readProperties(const pugi::xml_node& owner) {
    TMXProperties properties;
    for (const pugi::xml_node& property : owner.child("properties").children("property")) {
        // A value may stand in the attribute or as the element's text; the attribute wins when it
        // is present, even if it is empty.
        const pugi::xml_attribute value = property.attribute("value");
        properties[property.attribute("name").as_string()] =
            value ? value.as_string() : property.text().as_string();
    }
    return properties;
}

std::string errorAt(const pugi::xml_parse_result& result) {
    return std::string("not a valid XML file (") + result.description() + " at byte " +
           std::to_string(result.offset) + ")";
}

// Reads one map per instance: externalTilesets_ counts over the whole run and is not reset. The
// file reader is kept by reference, so it must outlive this object; parseString meets that by
// creating the MapReader as a local.
class MapReader {
public:
    MapReader(const std::string& mapPath, const TMXParser::FileReader& reader)
        : mapPath_(mapPath), rootDir_(dirName(mapPath)), reader_(reader) {}

    TMXMapInfo read(std::string_view xml) {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
        if (!parsed) {
            throw ParseError{errorAt(parsed)};
        }
        const pugi::xml_node root = doc.child("map");
        if (!root) {
            throw ParseError{"no <map> element"};
        }
        TMXMapInfo map;
        map.filename = mapPath_;
        // Has to come before readLayers, which uses the map's tile size and dimensions as defaults
        // for tile sets and layers.
        readMapAttributes(root, map);
        map.properties = readProperties(root);
        // One running total for all tile layers, passed down by reference so that layers inside
        // groups count towards the same limit.
        int64_t totalCells = 0;
        readLayers(root, map, LayerContext{}, 0, totalCells);
        // The file may list tile sets in any order, while TMXMapInfo promises them sorted by
        // firstGid.
        std::stable_sort(map.tilesets.begin(), map.tilesets.end(),
                         [](const TMXTilesetInfo& a, const TMXTilesetInfo& b) {
                             return a.firstGid < b.firstGid;
                         });
        // After sorting, equal values are neighbours, so one pass finds them: 1, 101, 1 becomes 1,
        // 1, 101. Two sets with the same first GID would leave it undecided which one owns a tile.
        for (size_t i = 1; i < map.tilesets.size(); ++i) {
            if (map.tilesets[i].firstGid == map.tilesets[i - 1].firstGid) {
                throw ParseError{"two tile sets share firstgid " +
                                 std::to_string(map.tilesets[i].firstGid)};
            }
        }
        return map;
    }

private:
    // What enclosing group layers hand down to their children.
    struct LayerContext {
        float opacity = 1.0f;
        bool visible = true;
        float offsetX = 0.0f;
        float offsetY = 0.0f;

        // This context combined with a layer's, group's or object group's own attributes.
        LayerContext within(const pugi::xml_node& node, const std::string& where) const {
            // Works on a copy, so siblings each start from the parent's context. Opacities
            // multiply, each clamped to 0..1 first, and offsets add: a layer at 0.5 with offset 8
            // in a group at 0.5 with offset 16 ends at 0.25 and 24. One hidden ancestor hides
            // everything beneath it.
            LayerContext inner = *this;
            inner.opacity *= std::clamp(floatAttr(node, "opacity", 1.0f, where), 0.0f, 1.0f);
            inner.visible = inner.visible && visibleAttr(node);
            inner.offsetX += floatAttr(node, "offsetx", 0.0f, where);
            inner.offsetY += floatAttr(node, "offsety", 0.0f, where);
            return inner;
        }
    };

    void readMapAttributes(const pugi::xml_node& root, TMXMapInfo& map) {
        const std::string orientation = root.attribute("orientation").as_string("orthogonal");
        if (orientation != "orthogonal") {
            throw ParseError{"orientation " + quoted(orientation) + " is not supported"};
        }
        if (root.attribute("infinite").as_int(0) != 0) {
            throw ParseError{"infinite maps are not supported"};
        }
        const std::string where = "map: ";
        // Each side alone may be as large as the cell limit, so the product is formed in 64 bits
        // below to keep it from overflowing an int.
        map.width = intAttr(root, "width", 0, 1, TMXParser::kMaxLayerCells, true, where);
        map.height = intAttr(root, "height", 0, 1, TMXParser::kMaxLayerCells, true, where);
        if (static_cast<int64_t>(map.width) * map.height > TMXParser::kMaxLayerCells) {
            throw ParseError{"map of " + std::to_string(map.width) + " x " +
                             std::to_string(map.height) + " tiles is too large"};
        }
        map.tileWidth =
            intAttr(root, "tilewidth", 0, 1, TMXParser::kMaxTileSizePixels, true, where);
        map.tileHeight =
            intAttr(root, "tileheight", 0, 1, TMXParser::kMaxTileSizePixels, true, where);
        const std::string order = root.attribute("renderorder").as_string("right-down");
        if (order == "right-down") {
            map.renderOrder = TMXMapInfo::RenderOrder::RightDown;
        } else if (order == "right-up") {
            map.renderOrder = TMXMapInfo::RenderOrder::RightUp;
        } else if (order == "left-down") {
            map.renderOrder = TMXMapInfo::RenderOrder::LeftDown;
        } else if (order == "left-up") {
            map.renderOrder = TMXMapInfo::RenderOrder::LeftUp;
        } else {
            throw ParseError{"unknown render order " + quoted(order)};
        }
        if (const pugi::xml_attribute bg = root.attribute("backgroundcolor")) {
            if (!parseColor(bg.value(), map.backgroundColor)) {
                throw ParseError{"bad background colour " + quoted(bg.value())};
            }
            // Set only after the colour has parsed, so the flag marks a usable backgroundColor.
            map.hasBackgroundColor = true;
        }
    }

    void readLayers(const pugi::xml_node& parent, TMXMapInfo& map, const LayerContext& context,
                    int depth, int64_t& totalCells) {
        // The map itself is depth 0 and each enclosing group adds one. The limit bounds the
        // recursion, so a file with endless nesting ends in an error and not in an exhausted
        // stack.
        if (depth > TMXParser::kMaxNestedGroups) {
            throw ParseError{"group layers nested too deeply"};
        }
        // Groups are flattened: their layers are appended to the same lists in document order,
        // which keeps the bottom-first order, and what the group contributed lives on only in each
        // layer's opacity, visibility and offset.
        for (const pugi::xml_node& child : parent.children()) {
            const std::string tag = child.name();
            if (tag == "tileset") {
                if (depth > 0) {
                    throw ParseError{"tile set inside a group layer"};
                }
                map.tilesets.push_back(readTileset(child, map));
            } else if (tag == "layer") {
                map.layers.push_back(readTileLayer(child, map, context, totalCells));
            } else if (tag == "objectgroup") {
                map.objectGroups.push_back(readObjectGroup(child, context));
            } else if (tag == "group") {
                const std::string where =
                    "group " + quoted(child.attribute("name").as_string()) + ": ";
                readLayers(child, map, context.within(child, where), depth + 1, totalCells);
            }
            // Image layers, editor settings and anything newer are not drawn; skipping them
            // keeps maps from newer Tiled versions loading.
        }
    }

    TMXTilesetInfo readTileset(const pugi::xml_node& node, const TMXMapInfo& map) {
        TMXTilesetInfo tileset;
        const std::string mapWhere = "tile set: ";
        // The first GID belongs to the map's own element, even when the rest of the set lives in
        // another file. It must stay below kRotatedHexagonal120, so that it does not reach into
        // that flag's bit.
        tileset.firstGid = static_cast<uint32_t>(
            intAttr(node, "firstgid", 1, 1,
                    static_cast<int64_t>(TMXTileFlags::kRotatedHexagonal120) - 1, true, mapWhere));
        // Declared out here because pugixml nodes are only handles into their document: source may
        // point into it until the function returns.
        pugi::xml_document external;
        pugi::xml_node source = node;
        std::string fromDir;
        bool byBareName = false;
        if (const pugi::xml_attribute src = node.attribute("source")) {
            tileset.source = src.value();
            // Counts references, so a file named twice counts twice. The check comes before the
            // read, so a map over the limit causes no further file access.
            if (++externalTilesets_ > TMXParser::kMaxExternalTilesets) {
                throw ParseError{"too many external tile sets"};
            }
            const std::string path = TMXParser::resolveReference(rootDir_, "", tileset.source);
            if (path.empty()) {
                throw ParseError{"tile set source " + quoted(tileset.source) +
                                 " is not a file name"};
            }
            // An empty callback is treated like a file that cannot be read; calling it would throw
            // std::bad_function_call.
            std::optional<std::string> text = reader_ ? reader_(path) : std::nullopt;
            if (!text) {
                throw ParseError{"cannot read tile set " + quoted(tileset.source)};
            }
            const pugi::xml_parse_result parsed = external.load_buffer(text->data(), text->size());
            if (!parsed) {
                throw ParseError{"tile set " + quoted(tileset.source) + ": " + errorAt(parsed)};
            }
            source = external.child("tileset");
            if (!source) {
                throw ParseError{"tile set " + quoted(tileset.source) + ": no <tileset> element"};
            }
            // A set found by bare name lives somewhere on the search paths, and so do its images.
            byBareName = path == baseName(tileset.source) && !rootDir_.empty();
            fromDir = relativeDir(path);
        }
        // From here on, node still means the map's element and source the one that describes the
        // set; for an embedded set they are the same. Messages name the set by its name attribute,
        // or by the reference when it has none.
        const std::string where =
            "tile set " + quoted(source.attribute("name").as_string(tileset.source.c_str())) + ": ";
        tileset.name = source.attribute("name").as_string();
        tileset.tileWidth = intAttr(source, "tilewidth", map.tileWidth, 1,
                                    TMXParser::kMaxTileSizePixels, false, where);
        tileset.tileHeight = intAttr(source, "tileheight", map.tileHeight, 1,
                                     TMXParser::kMaxTileSizePixels, false, where);
        tileset.spacing =
            intAttr(source, "spacing", 0, 0, TMXParser::kMaxTileSizePixels, false, where);
        tileset.margin =
            intAttr(source, "margin", 0, 0, TMXParser::kMaxTileSizePixels, false, where);
        // Zero stands for "not given" in tileCount and columns, as it does for the image sizes in
        // readImage.
        tileset.tileCount =
            intAttr(source, "tilecount", 0, 0, TMXParser::kMaxLayerCells, false, where);
        tileset.columns = intAttr(source, "columns", 0, 0, TMXParser::kMaxLayerCells, false, where);
        tileset.properties = readProperties(source);
        if (const pugi::xml_node offset = source.child("tileoffset")) {
            tileset.tileOffsetX = intAttr(offset, "x", 0, -TMXParser::kMaxTileSizePixels,
                                          TMXParser::kMaxTileSizePixels, false, where);
            tileset.tileOffsetY = intAttr(offset, "y", 0, -TMXParser::kMaxTileSizePixels,
                                          TMXParser::kMaxTileSizePixels, false, where);
        }
        if (const pugi::xml_node image = source.child("image")) {
            readImage(image, fromDir, byBareName, where, tileset.imageSource, tileset.imagePath,
                      tileset.imageWidth, tileset.imageHeight);
        }
        // A set may have one shared image, an image per tile, or both. An entry is stored for each
        // <tile> element, even one without image or properties, and the key is the id within the
        // set, not a GID.
        for (const pugi::xml_node& tile : source.children("tile")) {
            const uint32_t id = static_cast<uint32_t>(
                intAttr(tile, "id", 0, 0, TMXParser::kMaxLayerCells, true, where + "tile: "));
            TMXTileInfo info;
            info.properties = readProperties(tile);
            if (const pugi::xml_node image = tile.child("image")) {
                readImage(image, fromDir, byBareName, where, info.imageSource, info.imagePath,
                          info.imageWidth, info.imageHeight);
            }
            tileset.tiles[id] = std::move(info);
        }
        return tileset;
    }

    void readImage(const pugi::xml_node& image, const std::string& fromDir, bool byBareName,
                   const std::string& where, std::string& source, std::string& path, int& width,
                   int& height) {
        // An absent source attribute reads as an empty string, which resolveReference answers with
        // an empty path, so it ends in the error below.
        source = image.attribute("source").as_string();
        path = TMXParser::resolveReference(rootDir_, fromDir, source);
        // The set's own folder is unknown in this case, so folders in the image reference mean
        // nothing: "img/a.png" is looked up as "a.png".
        if (byBareName && !path.empty()) {
            path = baseName(path);
        }
        if (path.empty()) {
            throw ParseError{where + "image source " + quoted(source) + " is not a file name"};
        }
        width = intAttr(image, "width", 0, 0, 1L << 16, false, where + "image: ");
        height = intAttr(image, "height", 0, 0, 1L << 16, false, where + "image: ");
    }

    // Folder of a resolved path relative to the map's folder ("" at the top).
    std::string relativeDir(const std::string& resolved) const {
        // Undoes the prefix that resolveReference added, so the result can serve as its fromDir.
        // With the map in "maps", "maps/sets/a.tsx" gives "sets"; a set beside the map, or one
        // found by bare name, gives an empty string.
        std::string dir = dirName(resolved);
        if (rootDir_.empty()) {
            return dir;
        }
        if (dir.size() > rootDir_.size() && dir.compare(0, rootDir_.size(), rootDir_) == 0) {
            return dir.substr(rootDir_.size() + 1);
        }
        return {};
    }

    TMXLayerInfo readTileLayer(const pugi::xml_node& node, const TMXMapInfo& map,
                               const LayerContext& context, int64_t& totalCells) {
        TMXLayerInfo layer;
        layer.name = node.attribute("name").as_string();
        const std::string where = "layer " + quoted(layer.name) + ": ";
        layer.width = intAttr(node, "width", map.width, 1, TMXParser::kMaxLayerCells, false, where);
        layer.height =
            intAttr(node, "height", map.height, 1, TMXParser::kMaxLayerCells, false, where);
        // Computed in 64 bits, as both factors may reach the cell limit on their own.
        const int64_t cells = static_cast<int64_t>(layer.width) * layer.height;
        if (cells > TMXParser::kMaxLayerCells) {
            throw ParseError{where + "too many cells"};
        }
        // Checked before any tile data is decoded, so many layers that are each within bounds
        // cannot add up to unbounded memory.
        totalCells += cells;
        if (totalCells > TMXParser::kMaxTotalCells) {
            throw ParseError{where + "the map's layers hold too many cells"};
        }
        const LayerContext own = context.within(node, where);
        layer.opacity = own.opacity;
        layer.visible = own.visible;
        layer.offsetX = own.offsetX;
        layer.offsetY = own.offsetY;
        layer.properties = readProperties(node);

        const pugi::xml_node data = node.child("data");
        if (!data) {
            throw ParseError{where + "no <data> element"};
        }
        if (data.child("chunk")) {
            throw ParseError{where + "chunked (infinite) data is not supported"};
        }
        const std::string encoding = data.attribute("encoding").as_string();
        const std::string compression = data.attribute("compression").as_string();
        const size_t count = static_cast<size_t>(cells);
        std::string error;
        // No encoding means one <tile> element per cell, where a missing gid is an empty cell. The
        // result must hold exactly count values, since TMXLayerInfo::rawGidAt indexes by width and
        // height without looking at the vector's size.
        if (encoding.empty()) {
            if (!compression.empty()) {
                throw ParseError{where + "compression needs base64 encoding"};
            }
            layer.tiles.reserve(count);
            for (const pugi::xml_node& tile : data.children("tile")) {
                // Tested before the push, so surplus elements stop the read at once and the vector
                // does not outgrow its reservation.
                if (layer.tiles.size() == count) {
                    throw ParseError{where + "more <tile> elements than the layer has cells"};
                }
                layer.tiles.push_back(gidAttr(tile, "gid", where + "tile: "));
            }
            if (layer.tiles.size() != count) {
                error = "XML tile data has " + std::to_string(layer.tiles.size()) +
                        " tiles, expected " + std::to_string(count);
            }
        } else if (encoding == "csv") {
            if (!compression.empty()) {
                throw ParseError{where + "compression needs base64 encoding"};
            }
            // The decoders report through the returned string, where empty means success; it is
            // turned into a ParseError below, together with the layer's name.
            error = TMXTileDataDecoder::decodeCsv(data.text().get(), count, layer.tiles);
        } else if (encoding == "base64") {
            error = TMXTileDataDecoder::decodeBase64(data.text().get(), compression, count,
                                                     layer.tiles);
        } else {
            error = "unknown encoding " + quoted(encoding);
        }
        if (!error.empty()) {
            throw ParseError{where + error};
        }
        return layer;
    }

    static std::vector<TMXObject::Point> readPoints(const char* text, const std::string& where) {
        std::vector<TMXObject::Point> points;
        std::istringstream in(text);
        std::string pair;
        // Pairs are separated by white space, so "0,0 32,0 32,16" gives three points. Because
        // parseNumberText must consume its whole text, "1,2,3" fails on "2,3", and "1, 2" fails on
        // the empty half after the comma. Empty text gives no points.
        while (in >> pair) {
            const size_t comma = pair.find(',');
            TMXObject::Point point;
            if (comma == std::string::npos ||
                !parseNumberText(pair.substr(0, comma).c_str(), point.x) ||
                !parseNumberText(pair.substr(comma + 1).c_str(), point.y)) {
                throw ParseError{where + "bad point " + quoted(pair)};
            }
            points.push_back(point);
        }
        return points;
    }

    TMXObjectGroup readObjectGroup(const pugi::xml_node& node, const LayerContext& context) {
        TMXObjectGroup group;
        group.name = node.attribute("name").as_string();
        const std::string where = "object group " + quoted(group.name) + ": ";
        // Only the group receives the combined opacity, visibility and offset; its objects keep
        // their own coordinates and visible flag as read.
        const LayerContext own = context.within(node, where);
        group.opacity = own.opacity;
        group.visible = own.visible;
        group.offsetX = own.offsetX;
        group.offsetY = own.offsetY;
        group.properties = readProperties(node);
        for (const pugi::xml_node& element : node.children("object")) {
            TMXObject object;
            object.id = intAttr(element, "id", 0, 0, 0x7FFFFFFFL, false, where);
            object.name = element.attribute("name").as_string();
            // The class attribute serves only as the default, so a type attribute that is present
            // wins, even when empty.
            object.type =
                element.attribute("type").as_string(element.attribute("class").as_string());
            object.x = floatAttr(element, "x", 0.0f, where);
            object.y = floatAttr(element, "y", 0.0f, where);
            object.width = floatAttr(element, "width", 0.0f, where);
            object.height = floatAttr(element, "height", 0.0f, where);
            object.rotation = floatAttr(element, "rotation", 0.0f, where);
            object.gid = gidAttr(element, "gid", where);
            object.visible = visibleAttr(element);
            object.properties = readProperties(element);
            // The first match decides the shape. A GID outranks the child elements, and an object
            // with none of these markers keeps the default, Rectangle.
            if (object.gid != 0) {
                object.shape = TMXObject::Shape::Tile;
            } else if (element.child("ellipse")) {
                object.shape = TMXObject::Shape::Ellipse;
            } else if (element.child("point")) {
                object.shape = TMXObject::Shape::Point;
            } else if (const pugi::xml_node polygon = element.child("polygon")) {
                object.shape = TMXObject::Shape::Polygon;
                object.points = readPoints(polygon.attribute("points").as_string(), where);
            } else if (const pugi::xml_node polyline = element.child("polyline")) {
                object.shape = TMXObject::Shape::Polyline;
                object.points = readPoints(polyline.attribute("points").as_string(), where);
            } else if (const pugi::xml_node text = element.child("text")) {
                object.shape = TMXObject::Shape::Text;
                object.text = text.text().as_string();
            }
            group.objects.push_back(std::move(object));
        }
        return group;
    }

    std::string mapPath_;
    std::string rootDir_;
    const TMXParser::FileReader& reader_;
    size_t externalTilesets_ = 0;
};

// Reads in binary mode so the bytes reach the XML parser unchanged. An empty file gives an empty
// string and not nullopt: inserting nothing sets the fail bit on out, while only in is tested. The
// XML parser then reports it as lacking a document.
std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return out.str();
}

} // namespace

std::string TMXParser::resolveReference(const std::string& rootDir, const std::string& fromDir,
                                        const std::string& reference) {
    const std::string bare = baseName(reference);
    // Such a reference names no file at all; "sets/" and ".." both end here. The empty result is
    // what callers turn into an error.
    if (bare.empty() || bare == "." || bare == "..") {
        return {};
    }
    // Absolute paths, backslashes and drive or scheme prefixes point to places that mean nothing
    // here, so only the file name is kept: "C:\art\b.png" becomes "b.png". Calling front() is
    // valid, because a non-empty bare name implies a non-empty reference.
    if (reference.front() == '/' || reference.find('\\') != std::string::npos ||
        reference.find(':') != std::string::npos) {
        return bare;
    }
    std::vector<std::string> parts;
    // Appends a path's components to parts, skipping empty ones and "."; ".." removes the last
    // one. It returns false when ".." has nothing left to remove, which means the path climbs
    // above rootDir.
    auto push = [&parts](const std::string& path) {
        size_t start = 0;
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            if (slash == std::string::npos) {
                slash = path.size();
            }
            const std::string part = path.substr(start, slash - start);
            if (part == "..") {
                if (parts.empty()) {
                    return false;
                }
                parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            start = slash + 1;
        }
        return true;
    };
    // fromDir goes first, so the reference is taken relative to it: "sets" followed by
    // "../img/b.png" leaves img and b.png, which gives "maps/img/b.png" for the root "maps". A
    // path that climbs out of the root falls back to the bare name.
    if (!push(fromDir) || !push(reference) || parts.empty()) {
        return bare;
    }
    std::string joined = rootDir;
    for (const std::string& part : parts) {
        if (!joined.empty()) {
            joined += '/';
        }
        joined += part;
    }
    return joined;
}

TMXParseResult TMXParser::parseString(std::string_view xml, const std::string& mapPath,
                                      const FileReader& reader) {
    TMXParseResult result;
    try {
        MapReader mapReader(mapPath, reader);
        // Assigned only once read has returned, so a failure midway leaves no half-filled map in
        // the result. Exceptions other than the two caught below, such as one thrown by the reader
        // callback, pass on to the caller.
        result.map = mapReader.read(xml);
    } catch (const ParseError& error) {
        result.error = mapPath + ": " + error.reason;
    } catch (const std::bad_alloc&) {
        result.error = mapPath + ": out of memory";
    }
    return result;
}

TMXParseResult TMXParser::parseFile(const std::string& path, const FileReader& reader) {
    std::optional<std::string> text = reader ? reader(path) : std::nullopt;
    if (!text) {
        TMXParseResult result;
        result.error = path + ": cannot read the file";
        return result;
    }
    // The path doubles as the map path, so its folder becomes the root for references to tile sets
    // and images.
    return parseString(*text, path, reader);
}

TMXParseResult TMXParser::parseFile(const std::string& path) {
    // The temporary std::function made from readWholeFile lasts until this call has returned,
    // which covers MapReader's reference to it. Paths are opened as given, with no search in other
    // folders.
    return parseFile(path, readWholeFile);
}

} // namespace engine
