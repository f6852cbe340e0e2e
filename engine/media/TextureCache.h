#pragma once

#include "engine/core/RefPtr.h"
#include "engine/media/Texture2D.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// Images by file name, decoded once. Names resolve through FileUtils.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache() = default;

    // Starts decoding these images on worker threads, a head start for a scene to come: their
    // textures are made now and kept until an addImage takes them, even through a scene change
    // that drops the textures nothing uses. Names already cached are skipped.
    void decodeInBackground(const std::vector<std::string>& paths);
    // Head starts no addImage has taken yet.
    size_t getDecodingCount() const { return headStarts_.size(); }
    // True when every head start not taken yet has its pixels decoded.
    bool isBackgroundDecodingDone() const;
    // While pictures are drawn (a window, a screenshot to come), every image added starts
    // decoding on a worker at once; otherwise an image decodes when its pixels are first
    // needed, and a headless run that draws nothing decodes nothing. Turning it off drops the
    // decodings no worker has started.
    void setDecodeAhead(bool ahead);

    // The texture of a PNG or WebP file; null (with a log line) when missing, not a picture or
    // too large. Its pixels may still be decoding (Texture2D::getSurface waits for them); a
    // file whose pixels turn out undecodable is logged then and is not kept, so a file that
    // appears later is still found.
    Texture2D* addImage(const std::string& path);
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

private:
    // A texture waiting for the pixels of the file (null with a log line when its header is
    // not a picture's).
    Texture2D* addPending(const std::string& path, const std::string& fullPath);

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    std::unordered_set<std::string> headStarts_;
    bool decodeAhead_ = false;
};

} // namespace engine
