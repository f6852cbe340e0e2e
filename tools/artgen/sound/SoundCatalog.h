#pragma once

#include "tools/artgen/sound/SampleBuffer.h"

#include <string>
#include <vector>

namespace soundgen {

enum class SoundKind { Effect, Music };

struct SoundEntry {
    std::string name;
    SoundKind kind;
};

struct RenderedSound {
    SampleBuffer pcm;
    std::string error; // empty on success
};

// Every sound file of the pack: the effects and the music loops, by file name.
class SoundCatalog {
public:
    static constexpr int kEffectKbps = 96;
    static constexpr int kMusicKbps = 128;

    static std::vector<SoundEntry> entries();
    static RenderedSound render(const std::string& name);
    static int kbpsFor(SoundKind kind) {
        return kind == SoundKind::Music ? kMusicKbps : kEffectKbps;
    }
};

} // namespace soundgen
