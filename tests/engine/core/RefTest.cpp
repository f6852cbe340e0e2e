/*
 * Follows reference counts through creation, autorelease, retain, release and the smart pointer.
 * Each test makes a probe that adds to a local counter when destroyed, then clears the current
 * pool by hand to choose the moment when the pool's references go.
 */
#include "engine/core/Ref.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"

#include <gtest/gtest.h>

namespace {

using engine::AutoreleasePool;
using engine::Ref;
using engine::RefPtr;

// Counts destructions so a test can see exactly when an object dies.
class Probe : public Ref {
public:
    explicit Probe(int* deaths) : _deaths(deaths) {}
    ~Probe() override { ++*_deaths; }
    static Probe* create(int* deaths) {
        // The object starts with a count of 1, and that reference is handed to the pool. A caller
        // who wants to keep the object past the next clearing must retain it.
        auto* p = new Probe(deaths);
        p->autorelease();
        return p;
    }

private:
    // Points at a counter in the test function, which must outlive the probe because the
    // destructor writes to it.
    int* _deaths;
};

TEST(RefTest, AutoreleasedObjectLivesUntilThePoolIsCleared) {
    int deaths = 0;
    Probe* p = Probe::create(&deaths);
    EXPECT_EQ(p->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::current()->contains(p));
    AutoreleasePool::current()->clear();
    EXPECT_EQ(deaths, 1);
}

TEST(RefTest, RetainedObjectSurvivesThePool) {
    int deaths = 0;
    Probe* p = Probe::create(&deaths);
    p->retain();
    AutoreleasePool::current()->clear();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(p->getReferenceCount(), 1u);
    p->release();
    EXPECT_EQ(deaths, 1);
}

TEST(RefTest, ObjectAutoreleasedTwiceIsReleasedTwice) {
    int deaths = 0;
    Probe* p = Probe::create(&deaths);
    p->retain();
    // The count is now 2 with two entries in the pool, so one clearing releases twice and the
    // probe dies exactly once.
    p->autorelease();
    AutoreleasePool::current()->clear();
    EXPECT_EQ(deaths, 1);
}

TEST(RefPtrTest, HoldsAndReleases) {
    int deaths = 0;
    {
        RefPtr<Probe> a(Probe::create(&deaths));
        // The pool lets go of its reference, which leaves the smart pointer as the only owner.
        AutoreleasePool::current()->clear();
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(a->getReferenceCount(), 1u);
        RefPtr<Probe> b = a;
        EXPECT_EQ(a->getReferenceCount(), 2u);
        // A move hands over the reference that b held, so the count stays at 2 and b ends up
        // empty.
        RefPtr<Probe> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(c.get(), a.get());
        EXPECT_EQ(a->getReferenceCount(), 2u);
        c.reset();
        EXPECT_EQ(a->getReferenceCount(), 1u);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(RefPtrTest, SelfAssignmentKeepsTheObject) {
    int deaths = 0;
    RefPtr<Probe> a(Probe::create(&deaths));
    AutoreleasePool::current()->clear();
    Probe* raw = a.get();
    // Releasing the old pointer before retaining the new one would take the count from 1 to 0 and
    // destroy the object being assigned.
    a = raw; // the only owner assigns the same object again
    EXPECT_EQ(deaths, 0);
    RefPtr<Probe>& same = a; // through a reference, as self-assignment happens in real code
    a = same;
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a = nullptr;
    EXPECT_EQ(deaths, 1);
}

} // namespace
