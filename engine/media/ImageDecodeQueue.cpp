/*
 * Feeds pictures to background threads through a queue of weak references. Queuing one either
 * starts a thread or wakes a sleeping one, and the threads loop until the destructor sets the stop
 * flag. One mutex guards all shared state and is released while a picture decodes.
 */
#include "engine/media/ImageDecodeQueue.h"

#include "engine/media/PendingImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>

namespace engine {

ImageDecodeQueue& ImageDecodeQueue::shared() {
    static ImageDecodeQueue queue;
    return queue;
}

ImageDecodeQueue::~ImageDecodeQueue() {
    {
        std::lock_guard lock(mutex_);
        waiting_.clear();
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void ImageDecodeQueue::push(const std::shared_ptr<PendingImage>& image) {
    // The decoders' one-time set-up is not thread-safe; the main thread does it, once.
    static const bool decodersReady = (IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP), true);
    (void)decodersReady;
    std::lock_guard lock(mutex_);
    waiting_.push_back(image);
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // With every worker busy and the core limit reached, the notify finds no sleeper; the entry is
    // taken when a worker next tests its wait condition.
    if (idle_ == 0 && workers_.size() < cores) {
        workers_.emplace_back([this] { work(); });
    } else {
        wake_.notify_one();
    }
}

void ImageDecodeQueue::dropWaiting() {
    std::lock_guard lock(mutex_);
    waiting_.clear();
}

void ImageDecodeQueue::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        --idle_;
        if (stopping_) {
            break;
        }
        std::shared_ptr<PendingImage> image = waiting_.front().lock();
        waiting_.pop_front();
        if (image) {
            lock.unlock();
            image->decodeIfWaiting();
            // Let go before relocking: this may be the last reference, and freeing the pixels
            // should not hold up the queue.
            image.reset();
            lock.lock();
        }
    }
    lock.unlock();
    // SDL keeps its error text per thread; this thread is not SDL's.
    SDL_TLSCleanup();
}

} // namespace engine
