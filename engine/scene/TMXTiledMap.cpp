/*
 * Turns a map file into a scene node. The path is made absolute, the file's size is checked, the
 * parser reads the map with readThroughFileUtils as its file reader, and the result becomes one
 * child layer per tile layer. create and imagesOf share the locating and parsing steps, but
 * imagesOf stops at a list of picture paths and builds no node. createWithMapInfo is the last step
 * of create and can also be called with a description obtained elsewhere.
 */
#include "engine/scene/TMXTiledMap.h"

#include "engine/core/Log.h"
#include "engine/scene/TMXLayer.h"
#include "engine/scene/TMXParser.h"
#include "engine/scene/TMXTileAtlas.h"
#include "engine/system/FileUtils.h"

#include <filesystem>

namespace engine {

namespace {

// Files a map names are read through FileUtils: absolute paths as they are, bare names
// through the search paths.
std::optional<std::string> readThroughFileUtils(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    // The size is asked for first, so an oversized file is never loaded into memory. A file of
    // exactly kMaxFileBytes still passes.
    if (files->getFileSize(path) > TMXTiledMap::kMaxFileBytes) {
        return std::nullopt; // the parse names the file it could not read
    }
    const std::vector<uint8_t> data = files->getDataFromFile(path);
    // An empty result counts as unreadable, so a zero-length file is refused too.
    if (data.empty()) {
        return std::nullopt;
    }
    return std::string(data.begin(), data.end());
}

// The map's own path, absolute, so that the files it names resolve beside it and not
// through the search paths.
std::string locateMap(const std::string& tmxFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string full;
    if (FileUtils::isAbsolutePath(tmxFile)) {
        if (files->isFileExist(tmxFile)) {
            full = tmxFile;
        }
    } else {
        // Only names an existing file; a second check would look the found path up again.
        full = files->fullPathForFilename(tmxFile);
    }
    if (full.empty()) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(full, error);
    // If no absolute path can be formed, the found path is used as it is. Normalising works on the
    // text alone: "/maps/x/../a.tmx" becomes "/maps/a.tmx".
    return error ? full : absolute.lexically_normal().string();
}

} // namespace

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    const std::string full = locateMap(tmxFile);
    if (full.empty()) {
        log("%s: map not found", tmxFile.c_str());
        return nullptr;
    }
    // The reader has the same limit but can only report a file as unreadable; checking here lets
    // the log give the real reason.
    if (FileUtils::getInstance()->getFileSize(full) > kMaxFileBytes) {
        logWarning("%s: the map file is larger than %lld bytes; not read", full.c_str(),
                   static_cast<long long>(kMaxFileBytes));
        return nullptr;
    }
    const TMXParseResult parsed = TMXParser::parseFile(full, readThroughFileUtils);
    if (!parsed) {
        log("%s", parsed.error.c_str());
        return nullptr;
    }
    return createWithMapInfo(*parsed.map);
}

// Pictures come in tile set order: the sheet first, then the tiles' own pictures by rising id.
// Duplicates stay, so a picture named by two sets is listed twice.
std::vector<std::string> TMXTiledMap::imagesOf(const std::string& tmxFile) {
    std::vector<std::string> images;
    const std::string full = locateMap(tmxFile);
    if (full.empty() || FileUtils::getInstance()->getFileSize(full) > kMaxFileBytes) {
        return images;
    }
    const TMXParseResult parsed = TMXParser::parseFile(full, readThroughFileUtils);
    if (!parsed) {
        return images;
    }
    for (const TMXTilesetInfo& tileset : parsed.map->tilesets) {
        if (!tileset.imagePath.empty()) {
            images.push_back(tileset.imagePath);
        }
        for (const auto& [id, tile] : tileset.tiles) {
            if (!tile.imagePath.empty()) {
                images.push_back(tile.imagePath);
            }
        }
    }
    return images;
}

TMXTiledMap* TMXTiledMap::createWithMapInfo(const TMXMapInfo& mapInfo) {
    auto* map = new TMXTiledMap();
    // autorelease comes only after a successful init. A failed map is deleted directly, which
    // would leave the pool with a dangling pointer if it had been registered before.
    if (!map->initWithMapInfo(mapInfo)) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

bool TMXTiledMap::initWithMapInfo(const TMXMapInfo& mapInfo) {
    if (!Node::init() || mapInfo.width <= 0 || mapInfo.height <= 0 || mapInfo.tileWidth <= 0 ||
        mapInfo.tileHeight <= 0) {
        return false;
    }
    // The layers are built from this copy and not from the argument, which in create lives no
    // longer than that call.
    _info = mapInfo;
    _mapSize = Size(static_cast<float>(mapInfo.width), static_cast<float>(mapInfo.height));
    _tileSize = Size(static_cast<float>(mapInfo.tileWidth), static_cast<float>(mapInfo.tileHeight));
    // A map of 20 by 15 tiles of 32 by 32 pixels gets a content size of 640 by 480.
    setContentSize(Size(_mapSize.width * _tileSize.width, _mapSize.height * _tileSize.height));

    auto atlas = std::make_shared<const TMXTileAtlas>(_info.tilesets, _info.filename);
    _missingImages = atlas->getMissingImageCount();
    int z = 0;
    // Positions count from the bottom edge, so an 8-row layer in a 10-row map with 32-pixel tiles
    // is raised by (10 - 8) * 32 = 64 pixels. z grows by one per layer, which keeps the file
    // order.
    for (const TMXLayerInfo& layerInfo : _info.layers) {
        TMXLayer* layer = TMXLayer::create(layerInfo, _info, atlas);
        // One layer that cannot be built fails the whole map; createWithMapInfo then deletes it.
        if (layer == nullptr) {
            log("%s: layer '%s' cannot be built", _info.filename.c_str(), layerInfo.name.c_str());
            return false;
        }
        // A layer shorter than the map still stands on the map's top edge, as in Tiled.
        layer->setPositionY(layer->getPositionY() +
                            static_cast<float>(_info.height - layerInfo.height) * _tileSize.height);
        addChild(layer, z++, layerInfo.name);
        _layers.push_back(layer);
    }
    return true;
}

// With duplicate names the first layer in file order wins; the others can be reached only through
// getLayers.
TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const {
    for (TMXLayer* layer : _layers) {
        if (layer->getLayerName() == layerName) {
            return layer;
        }
    }
    return nullptr;
}

const TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& groupName) const {
    return _info.objectGroupNamed(groupName);
}

std::string TMXTiledMap::getDescription() const {
    return "TMXTiledMap";
}

} // namespace engine
