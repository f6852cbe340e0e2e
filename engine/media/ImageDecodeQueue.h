#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class PendingImage;

// Worker threads that decode pictures in the background, one per core the machine has,
// started on the first picture queued. A picture whose texture is gone by the time a worker
// reaches it is skipped.
class ImageDecodeQueue {
public:
    static ImageDecodeQueue& shared();

    ImageDecodeQueue() = default;
    ImageDecodeQueue(const ImageDecodeQueue&) = delete;
    ImageDecodeQueue& operator=(const ImageDecodeQueue&) = delete;
    // Drops what no worker started and waits for what they did.
    ~ImageDecodeQueue();

    void push(const std::shared_ptr<PendingImage>& image);
    // Forgets the pictures no worker has started on: they decode when first needed.
    void dropWaiting();

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::weak_ptr<PendingImage>> waiting_;
    std::vector<std::thread> workers_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

} // namespace engine
