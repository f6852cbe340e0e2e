#pragma once

#include <condition_variable>
#include <mutex>
#include <string>

struct SDL_Surface;

namespace engine {

// The decoding of one picture file, shared by the texture that waits for its pixels and the
// worker that may decode it first. Whoever comes first decodes: a worker in the background, or
// the main thread when it needs the pixels before any worker started on them.
class PendingImage {
public:
    struct Result {
        SDL_Surface* surface = nullptr; // owned by the taker
        std::string error;
    };

    // `cacheFolder` is where decoded pictures are kept between runs (empty: nowhere).
    PendingImage(std::string fullPath, std::string cacheFolder);
    PendingImage(const PendingImage&) = delete;
    PendingImage& operator=(const PendingImage&) = delete;
    // Frees pixels nobody took.
    ~PendingImage();

    // On a worker: decodes unless someone already started.
    void decodeIfWaiting();
    // The pixels, decoding them here if no worker started, else waiting for it. Once only.
    Result take();
    bool isDone() const;

private:
    enum class State { Waiting, Decoding, Done };
    void decode();

    const std::string fullPath_;
    const std::string cacheFolder_;
    mutable std::mutex mutex_;
    std::condition_variable done_;
    State state_ = State::Waiting;
    Result result_;
};

} // namespace engine
