#pragma once

#include <cstddef>
#include <optional>
#include <string>

struct SDL_Surface;

namespace engine {

// Decoded pictures kept between runs in the user's cache folder, one file per picture named
// after the hash of the file it was decoded from: a start reads the pixels back instead of
// decoding the sheets again. A damaged or foreign entry is said so and decoded again.
class DecodedImageCache {
public:
    // Smaller pictures decode faster than their pixels would read back.
    static constexpr size_t kMinCachedPixels = 256 * 256;

    // $XDG_CACHE_HOME/tolvane, else ~/.cache/tolvane; empty when neither is known. Read on the
    // main thread: the decoding threads are handed the folder.
    static std::string folder();
    // Tests keep their cache apart; nullopt returns to the user's folder, "" turns it off.
    static void setFolder(std::optional<std::string> folder);

    // The pixels of a PNG or WebP file held in `data` as a new ARGB surface (the caller frees
    // it): read back from `cacheFolder` when kept there and sound, else decoded and kept.
    // Null with the reason in `error`. Safe on any thread.
    static SDL_Surface* decode(const void* data, size_t size, const std::string& cacheFolder,
                               const std::string& nameForLog, std::string& error);
};

} // namespace engine
