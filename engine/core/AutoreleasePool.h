#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Objects handed over by autorelease(); the Director clears the pool at the end of each frame.
// Only the main thread touches it.
class AutoreleasePool {
public:
    static AutoreleasePool* current();

    void addObject(Ref* object);
    // Releases every object once. Objects autoreleased while clearing stay for the next clear.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    bool _clearing = false;
};

} // namespace engine
