#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/media/SpriteFrame.h"

#include <string>
#include <vector>

namespace engine {

// Frames shown one after the other, each for the same delay, a number of times.
class Animation : public Ref {
public:
    // The loop count that means "for ever": what -1 becomes as an unsigned count.
    static constexpr unsigned LOOP_FOREVER = static_cast<unsigned>(-1);

    static Animation* create();
    // Null frames are left out.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit = 0.0f, unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    // A whole image file as one frame; nothing is added when it cannot be loaded.
    void addSpriteFrameWithFile(const std::string& filename);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return _frames; }
    size_t getFrameCount() const { return _frames.size(); }

    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setLoops(unsigned loops) { _loops = loops; }
    unsigned getLoops() const { return _loops; }
    // When true, the frame shown before the animation comes back once it ends.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

    // One pass: frames x delay, in seconds; the loop count does not enter.
    float getDuration() const { return static_cast<float>(_frames.size()) * _delayPerUnit; }

    Animation* clone() const;

private:
    Animation() = default;

    std::vector<RefPtr<SpriteFrame>> _frames;
    float _delayPerUnit = 0.0f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

} // namespace engine
