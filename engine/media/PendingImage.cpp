/*
 * Reads and decodes one picture file at most once, on whichever thread claims it first. The claim
 * is the change from Waiting to Decoding under the mutex; the work runs unlocked, then the result
 * is published together with Done and blocked takers are woken.
 */
#include "engine/media/PendingImage.h"

#include "engine/media/DecodedImageCache.h"

#include <SDL.h>
#include <algorithm>
#include <fstream>
#include <utility>
#include <vector>

namespace engine {

PendingImage::PendingImage(std::string fullPath, std::string cacheFolder)
    : fullPath_(std::move(fullPath)), cacheFolder_(std::move(cacheFolder)) {}

PendingImage::~PendingImage() {
    if (result_.surface) {
        SDL_FreeSurface(result_.surface);
    }
}

void PendingImage::decodeIfWaiting() {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Waiting) {
            return;
        }
        state_ = State::Decoding;
    }
    decode();
}

PendingImage::Result PendingImage::take() {
    std::unique_lock lock(mutex_);
    if (state_ == State::Waiting) {
        state_ = State::Decoding;
        // decode() locks this same non-recursive mutex to publish, so holding it here would
        // deadlock.
        lock.unlock();
        decode();
        lock.lock();
    }
    done_.wait(lock, [this] { return state_ == State::Done; });
    // Leaves a null surface behind, so the destructor does not free pixels the caller now owns.
    return std::exchange(result_, Result{});
}

bool PendingImage::isDone() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Done;
}

void PendingImage::decode() {
    Result out;
    std::ifstream in(fullPath_, std::ios::binary | std::ios::ate);
    std::vector<char> data(in ? static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)) : 0);
    in.seekg(0);
    // A failed or short read leaves no data, and so reports the same error as a missing file.
    if (!in.read(data.data(), static_cast<std::streamsize>(data.size()))) {
        data.clear();
    }
    if (data.empty()) {
        out.error = "missing or empty";
    } else {
        out.surface =
            DecodedImageCache::decode(data.data(), data.size(), cacheFolder_, fullPath_, out.error);
    }
    {
        std::lock_guard lock(mutex_);
        result_ = std::move(out);
        state_ = State::Done;
    }
    done_.notify_all();
}

} // namespace engine
