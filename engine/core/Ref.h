#pragma once

namespace engine {

// Intrusive reference count. A new object starts with a count of one owned by its creator;
// factories hand that reference to the autorelease pool so callers get a borrowed pointer.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Gives one reference to the current pool, which releases it at the end of the frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

} // namespace engine
