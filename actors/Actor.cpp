/*
 * Gives a sprite a table of animation slots and plays one of them at a time. Loading turns frame
 * names into cached frames and stores one animation per slot; a start checks the slot and the
 * death lock, then hands over to runAnim, which replaces whatever runs under kAnimTag and records
 * the slot in currentAnim. Because the tag is shared, a new start also cancels the pending half of
 * a sequence. The rest moves the physics shape in and out of play, launches bullets, turns the
 * sprite towards its motion and gives up references.
 */
#include "actors/Actor.h"

#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/physics/PhysicsBody.h"
#include "services/Utils.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

constexpr int kInitialStep = -99;      // scripted patterns start at 0; everyone else stays here
constexpr size_t kReserveFrames = 256; // the longest list in the game has 162 frames

// True when the pattern holds exactly one integer conversion (flags, width and precision
// allowed) and nothing else but literal text and "%%". Anything else would read an argument
// we never pass.
bool isFramePattern(const std::string& pattern) {
    int conversions = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            continue;
        }
        ++i;
        if (i < pattern.size() && pattern[i] == '%') {
            continue;
        }
        // In "%02d" the 0 is taken here as a flag, the 2 below as the width, and the d then
        // completes the conversion.
        while (i < pattern.size() &&
               std::string_view("-+ #0").find(pattern[i]) != std::string_view::npos) {
            ++i;
        }
        while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
            ++i;
        }
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
                ++i;
            }
        }
        // A '%' at the very end, a '*' width and a length modifier as in "%ld" all end up here and
        // refuse the pattern.
        if (i >= pattern.size() ||
            std::string_view("dixX").find(pattern[i]) == std::string_view::npos) {
            return false;
        }
        ++conversions;
    }
    return conversions == 1;
}

} // namespace

Actor* Actor::createActor(int kind, const std::string& frame) {
    // With no table the slots stay empty until loadAnim fills them, and starting an empty slot
    // does nothing.
    return setUpActor(new Actor(), kind, frame, nullptr);
}

// setUpActor runs this before it loads the table; the other way round, the reset below would wipe
// the freshly loaded slots.
void Actor::initActor(int kind, const std::string& frame) {
    setSpriteFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setPosition(0.0f, 0.0f);
    this->kind = kind;
    for (auto& anim : anims) {
        anim.reset();
    }
    recordType = 0;
    currentAnim = 0;
    step = kInitialStep;
}

// The text in `what` only names the caller in the log line. clearAnim and getAnim do their own
// range test and stay silent.
bool Actor::validSlot(int slot, const char* what) const {
    if (slot >= 0 && slot < kSlotCount) {
        return true;
    }
    Utils::DebugFile("aaa actor %s: slot %d out of range (kind %d type %d)", what, slot, kind,
                     recordType);
    return false;
}

void Actor::loadAnim(int slot, const std::string& pattern, int first, int last, float delay,
                     int loops, bool restore) {
    if (!validSlot(slot, "loadAnim")) {
        return;
    }
    if (!isFramePattern(pattern)) {
        Utils::DebugFile("aaa actor loadAnim: bad frame pattern \"%s\" for slot %d",
                         pattern.c_str(), slot);
        // A refused pattern leaves the slot's earlier animation in place, unlike an empty range,
        // which clears it.
        return;
    }
    std::vector<std::string> names;
    if (first <= last) {
        // The cap keeps a very wide range from claiming memory up front; the vector still grows
        // past it if needed.
        names.reserve(std::min<size_t>(kReserveFrames, static_cast<size_t>(last - first) + 1));
    }
    char name[kMaxFrameName];
    for (int n = first; n <= last; ++n) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        // Checked by isFramePattern: one integer conversion and nothing else.
        const int length = std::snprintf(name, sizeof name, pattern.c_str(), n);
#pragma GCC diagnostic pop
        // snprintf returns the length the full name would have, without the terminator, so 99
        // characters fit and 100 means the name was cut.
        if (length < 0 || length >= kMaxFrameName) {
            Utils::DebugFile("aaa actor loadAnim: frame %d of \"%s\" is too long, skipped", n,
                             pattern.c_str());
            continue;
        }
        names.emplace_back(name, static_cast<size_t>(length));
        if (n == last) {
            break; // last may be INT_MAX
        }
    }
    loadAnim(slot, names, delay, loops, restore);
}

void Actor::loadAnim(int slot, const std::vector<std::string>& frames, float delay, int loops,
                     bool restore) {
    // Checked again because list rows and direct callers reach this overload without passing
    // through the pattern one.
    if (!validSlot(slot, "loadAnim")) {
        return;
    }
    auto* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> found;
    found.reserve(frames.size());
    for (const auto& name : frames) {
        // Asked first so that a missing frame costs one line of ours, not the cache's too.
        if (!cache->hasSpriteFrame(name)) {
            Utils::DebugFile("aaa actor loadAnim: frame %s missing, left out of slot %d (kind %d)",
                             name.c_str(), slot, kind);
            continue;
        }
        found.push_back(cache->getSpriteFrameByName(name));
    }
    // An old animation does not survive a load that found nothing. If only some frames are
    // missing, the animation is just shorter: 8 of 10 frames at 0.05 s run 0.4 s instead of 0.5 s.
    if (found.empty()) {
        anims[static_cast<size_t>(slot)].reset();
        return;
    }
    // -1 becomes the largest unsigned count: for ever.
    engine::Animation* animation =
        engine::Animation::createWithSpriteFrames(found, delay, static_cast<unsigned>(loops));
    animation->setRestoreOriginalFrame(restore);
    anims[static_cast<size_t>(slot)] = animation;
}

// An empty pattern marks a list row. When two rows name the same slot, the later one wins.
void Actor::loadAnims(const std::vector<AnimRow>& table) {
    for (const auto& row : table) {
        if (row.pattern.empty()) {
            loadAnim(row.slot, row.names, row.delay, row.loops, false);
        } else {
            loadAnim(row.slot, row.pattern, row.first, row.last, row.delay, row.loops, false);
        }
    }
}

void Actor::clearAnim(int slot) {
    if (slot >= 0 && slot < kSlotCount) {
        anims[static_cast<size_t>(slot)].reset();
    }
}

engine::Animation* Actor::getAnim(int slot) const {
    if (slot < 0 || slot >= kSlotCount) {
        return nullptr;
    }
    return anims[static_cast<size_t>(slot)].get();
}

// Needs a slot that is in range and filled, and does not look at the death lock; both callers
// check these first.
void Actor::runAnim(int slot) {
    auto* animate = engine::Animate::create(anims[static_cast<size_t>(slot)].get());
    animate->setTag(kAnimTag);
    // The new action carries the same tag, so the stop has to come before runAction or it would
    // remove the new one too.
    stopAllActionsByTag(kAnimTag);
    runAction(animate);
    currentAnim = slot;
}

void Actor::startAnim(int slot) {
    if (!validSlot(slot, "startAnim") || !anims[static_cast<size_t>(slot)]) {
        return;
    }
    Utils::DebugFile("aaa72 start anim %d type %d sub %d cur %d", slot, kind, recordType,
                     currentAnim);
    // Tested after the log line, so refused starts are logged as well. Once runAnim has set
    // currentAnim to 2, only a write to currentAnim, such as the one in initActor, lifts the lock.
    if (currentAnim == kDeathSlot) {
        return;
    }
    runAnim(slot);
}

void Actor::startAnimSequence(int first, int then) {
    if (!validSlot(first, "startAnimSequence") || !anims[static_cast<size_t>(first)]) {
        return;
    }
    Utils::DebugFile("aaa75 start anim1 %d anim2 %d type %d sub %d cur %d", first, then, kind,
                     recordType, currentAnim);
    if (currentAnim == kDeathSlot) {
        return;
    }
    // Must run before the sequence below is added, since it stops everything under kAnimTag. With
    // first = 2 the death lock is set here, so the later startAnim(then) is turned away.
    runAnim(first);
    // Tagged like the animation so that any later start cancels the pending second half;
    // startAnim itself keeps the death lock when it fires.
    auto* next = engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(getAnimDuration(first)),
        engine::CallFunc::create([this, then] { startAnim(then); }));
    next->setTag(kAnimTag);
    runAction(next);
}

float Actor::getAnimDuration(int slot) const {
    const engine::Animation* animation = getAnim(slot);
    return animation ? animation->getDuration() : 0.0f;
}

void Actor::invalidateCollisions() {
    engine::PhysicsBody* body = getPhysicsBody();
    if (!body) {
        Utils::DebugFile("aaa actor invalidateCollisions without a body (kind %d type %d)", kind,
                         recordType);
        return;
    }
    // Only y is replaced, and bodyOffset itself stays unchanged, so restoreCollisions can put the
    // shape back and repeated calls add up to nothing more.
    body->setPositionOffset(engine::Vec2(bodyOffset.x, kOutOfPlayOffsetY));
}

void Actor::restoreCollisions() {
    engine::PhysicsBody* body = getPhysicsBody();
    if (!body) {
        Utils::DebugFile("aaa actor restoreCollisions without a body (kind %d type %d)", kind,
                         recordType);
        return;
    }
    body->setPositionOffset(bodyOffset);
}

void Actor::startBullet(const engine::Vec2& flight) {
    engine::PhysicsBody* body = getPhysicsBody();
    if (!body) {
        Utils::DebugFile("aaa actor startBullet without a body (kind %d)", kind);
        return;
    }
    // A static body is not moved by its velocity, so the body turns dynamic before it gets one.
    // The flight is not copied into the actor's velocity member.
    body->setDynamic(true);
    body->setRotationEnable(true);
    body->setVelocity(flight);
}

void Actor::update(float /*dt*/) {
    const engine::PhysicsBody* body = getPhysicsBody();
    if (!body) {
        return;
    }
    const float vx = body->getVelocity().x;
    // Speeds within the dead band keep the last facing, so a body nearly at rest does not flicker:
    // -30 faces left, 0.005 changes nothing. Both scales are overwritten, so another size set on
    // the actor is lost here.
    if (vx < -kFacingDeadBand) {
        setScale(-1.0f, 1.0f);
    } else if (vx > kFacingDeadBand) {
        setScale(1.0f, 1.0f);
    }
}

void Actor::Pause() {
    pause();
}

void Actor::Resume() {
    resume();
}

// The actor may be gone when this returns, so callers must not touch it afterwards. With a parent
// and a second holder the count goes from 2 to 1 and the actor stays in the tree.
void Actor::onDestroy() {
    // When the parent holds the last reference, releasing it would leave the parent with a
    // dead child; taking the actor out of the tree gives up that same reference safely.
    if (getParent() && getReferenceCount() <= 1) {
        removeFromParentAndCleanup(true);
        // Leaving the tree may already have destroyed the actor, so release must not follow.
        return;
    }
    release();
}

std::string Actor::getDescription() const {
    return "<Actor kind " + std::to_string(kind) + " type " + std::to_string(recordType) + ">";
}
