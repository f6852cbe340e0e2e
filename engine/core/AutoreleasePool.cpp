/*
 * Queues references in one static pool and releases them in clear; an object added twice is
 * released twice.
 */
#include "engine/core/AutoreleasePool.h"

#include "engine/core/Ref.h"

#include <algorithm>

namespace engine {

AutoreleasePool* AutoreleasePool::current() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object) {
    _objects.push_back(object);
}

void AutoreleasePool::clear() {
    if (_clearing) {
        return;
    }
    _clearing = true;
    // Swapping the list out first means a destructor that autoreleases something appends to
    // _objects, not to the vector being walked.
    std::vector<Ref*> releasing;
    releasing.swap(_objects);
    for (Ref* object : releasing) {
        object->release();
    }
    _clearing = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace engine
