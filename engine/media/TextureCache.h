#pragma once

#include "engine/core/RefPtr.h"
#include "engine/media/Texture2D.h"

#include <string>
#include <unordered_map>

namespace engine {

// Images by file name, decoded once. Names resolve through FileUtils.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The texture of a PNG or WebP file; null (with a log line) when missing or undecodable.
    // Failures are not cached, so a file that appears later is still found.
    Texture2D* addImage(const std::string& path);
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
};

} // namespace engine
