#pragma once

#include "engine/core/RefPtr.h"
#include "engine/media/Texture2D.h"

#include <future>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace engine {

// Images by file name, decoded once. Names resolve through FileUtils.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    // Waits for any decoding still running and frees what it made.
    ~TextureCache();

    // Starts decoding these images on worker threads, one each. A later addImage of one of
    // them takes the decoded pixels, waiting for them when the decoding has not finished, so
    // its result is the same as without the head start. Names already cached or decoding are
    // skipped.
    void decodeInBackground(const std::vector<std::string>& paths);
    // Images whose background decoding no addImage has taken yet.
    size_t getDecodingCount() const { return decoding_.size(); }
    // True when every background decoding has finished (taken or not).
    bool isBackgroundDecodingDone() const;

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
    // A decoded surface (owned), or null with the reason.
    struct Decoded {
        SDL_Surface* surface = nullptr;
        std::string error;
    };
    static Decoded decodeFile(const std::string& fullPath);
    Texture2D* takeDecoded(const std::string& path);

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    std::unordered_map<std::string, std::future<Decoded>> decoding_;
};

} // namespace engine
