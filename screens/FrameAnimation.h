#pragma once

namespace engine {
class Animation;
}

// The frames named by a printf pattern from 1 to count, at `delay` seconds each; frames the
// cache lacks are left out (the cache logs them).
engine::Animation* frameAnimation(const char* pattern, int count, float delay);
