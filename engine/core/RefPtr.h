/*
 * A smart pointer that holds one count on its object. Building it from a raw pointer adds a
 * reference and does not take over the creator's, so an object fresh from new still needs its own
 * release or autorelease. Copies retain, while moves hand the count across unchanged.
 */
#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// Owning reference to a Ref object: retains on copy and assignment, releases on destruction.
template <typename T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : _ptr(object) {
        if (_ptr) {
            _ptr->retain();
        }
    }
    RefPtr(const RefPtr& other) : RefPtr(other._ptr) {}
    RefPtr(RefPtr&& other) noexcept : _ptr(std::exchange(other._ptr, nullptr)) {}
    // Compiles only where U* converts to T*, so a derived pointer can become a base one.
    template <typename U> RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        reset(other._ptr);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(_ptr, std::exchange(other._ptr, nullptr));
            if (old) {
                old->release();
            }
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }

    // Retains the new object before releasing the old one, so self-assignment is safe.
    void reset(T* object = nullptr) {
        if (object) {
            object->retain();
        }
        // The member is replaced before the old object is released, because that release may run a
        // destructor that reaches this RefPtr again.
        T* old = std::exchange(_ptr, object);
        if (old) {
            old->release();
        }
    }

    T* get() const { return _ptr; }
    T* operator->() const { return _ptr; }
    T& operator*() const { return *_ptr; }
    explicit operator bool() const { return _ptr != nullptr; }
    // The raw pointer is borrowed: it stays valid only while some reference is held.
    operator T*() const { return _ptr; }

private:
    T* _ptr = nullptr;
};

template <typename T> RefPtr<T> makeRef(T* object) {
    return RefPtr<T>(object);
}

} // namespace engine
