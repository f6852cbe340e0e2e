#include "engine/media/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/system/FileUtils.h"

#include <memory>

namespace engine {

namespace {
std::unique_ptr<TextureCache>& instance() {
    static std::unique_ptr<TextureCache> cache;
    return cache;
}
} // namespace

TextureCache* TextureCache::getInstance() {
    if (!instance()) {
        instance() = std::make_unique<TextureCache>();
    }
    return instance().get();
}

void TextureCache::destroyInstance() {
    instance().reset();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    auto found = textures_.find(path);
    if (found != textures_.end()) {
        return found->second.get();
    }
    FileUtils* files = FileUtils::getInstance();
    std::vector<uint8_t> data = files->getDataFromFile(path);
    Texture2D* texture = Texture2D::createWithImageData(data, path);
    if (!texture) {
        return nullptr;
    }
    textures_.emplace(path, RefPtr<Texture2D>(texture));
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto found = textures_.find(path);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    textures_.erase(path);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

} // namespace engine
