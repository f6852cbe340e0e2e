/*
 * Decodes pictures to ARGB surfaces and keeps the larger ones on disk, so that a later call with
 * the same bytes can skip decoding. decode hashes the source bytes, looks for an entry of that
 * name and falls back to decodeToArgb, after which keep stores the result. A cache failure is only
 * logged; the caller still gets its picture. The folder is passed in by the caller, normally from
 * folder(), and an empty one means no caching.
 */
#include "engine/media/DecodedImageCache.h"

#include "engine/core/ContentHash.h"
#include "engine/core/Log.h"
#include "engine/media/DecodedImageFile.h"
#include "engine/media/ImageDecoder.h"

#include <SDL.h>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace engine {

namespace {

std::optional<std::string>& folderOverride() {
    static std::optional<std::string> folder;
    return folder;
}

// unique_ptr does not call its deleter on null, so a failed fopen needs no test here.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The hash is padded to 16 hex digits: 0xab gives "00000000000000ab.pixels", 23 characters, which
// fits the buffer.
std::string entryPath(const std::string& folder, uint64_t sourceHash) {
    char name[32];
    std::snprintf(name, sizeof name, "%016" PRIx64 ".pixels", sourceHash);
    return folder + "/" + name;
}

SDL_Surface* decodeToArgb(const void* data, size_t size, std::string& error) {
    SDL_Surface* surface = ImageDecoder::decode(data, size, error);
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return surface;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // Conversion makes a second surface, so the first is freed whether or not that worked.
    // ARGB8888 is required because DecodedImageFile::write refuses other formats.
    SDL_FreeSurface(surface);
    if (!converted) {
        error = std::string("cannot convert: ") + SDL_GetError();
    }
    return converted;
}

// Written under a name of this process and thread, then renamed: the many test processes
// that start at once never see half an entry.
void keep(const std::string& folder, const std::string& path, const SDL_Surface& surface,
          uint64_t sourceHash) {
    std::error_code ignored;
    // An error here needs no handling: without the folder the fopen below fails, and that is
    // reported.
    std::filesystem::create_directories(folder, ignored);
    const std::string temporary =
        path + ".tmp-" + std::to_string(getpid()) + "-" +
        std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id()));
    bool written = false;
    if (File out{std::fopen(temporary.c_str(), "wb")}) {
        written = DecodedImageFile::write(out.get(), surface, sourceHash);
        // fclose comes first in the test so that it runs even after a failed write. It flushes the
        // last bytes, so a full disk may show up only here. release() keeps FileCloser from
        // closing the file again.
        written = std::fclose(out.release()) == 0 && written;
    }
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        log("picture cache: cannot write %s", path.c_str());
    }
}

} // namespace

std::string DecodedImageCache::folder() {
    if (folderOverride()) {
        return *folderOverride();
    }
    // Only an absolute path counts; an empty or relative value falls through to HOME.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
        return std::string(xdg) + "/tolvane";
    }
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return std::string(home) + "/.cache/tolvane";
    }
    return {};
}

void DecodedImageCache::setFolder(std::optional<std::string> folder) {
    folderOverride() = std::move(folder);
}

SDL_Surface* DecodedImageCache::decode(const void* data, size_t size,
                                       const std::string& cacheFolder,
                                       const std::string& nameForLog, std::string& error) {
    int width = 0;
    int height = 0;
    // The size is known before decoding, so small pictures skip both hash and disk: 256 by 256 is
    // kept, 255 by 256 is not. Widening before the product avoids int overflow.
    const bool worthKeeping =
        !cacheFolder.empty() && ImageDecoder::announcedSize(data, size, width, height) &&
        static_cast<size_t>(width) * static_cast<size_t>(height) >= kMinCachedPixels;
    if (!worthKeeping) {
        return decodeToArgb(data, size, error);
    }
    const uint64_t sourceHash = contentHash(data, size);
    const std::string path = entryPath(cacheFolder, sourceHash);
    // A missing entry is the normal first-run case and passes without a message. A damaged one is
    // replaced when keep renames the new file over it.
    if (File in{std::fopen(path.c_str(), "rb")}) {
        std::string damage;
        if (SDL_Surface* kept = DecodedImageFile::read(in.get(), sourceHash, damage)) {
            return kept;
        }
        logWarning("picture cache %s (of %s) is %s; it is decoded again", path.c_str(),
                   nameForLog.c_str(), damage.c_str());
    }
    SDL_Surface* surface = decodeToArgb(data, size, error);
    if (surface) {
        keep(cacheFolder, path, *surface, sourceHash);
    }
    return surface;
}

} // namespace engine
