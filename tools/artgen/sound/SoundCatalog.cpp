/*
 * Joins effects and songs into one catalogue keyed by file name. entries() and render() walk the
 * same two lists, so a listed name can also be rendered.
 */
#include "tools/artgen/sound/SoundCatalog.h"

#include "tools/artgen/sound/Effects.h"
#include "tools/artgen/sound/SongRenderer.h"
#include "tools/artgen/sound/Songs.h"

namespace soundgen {

std::vector<SoundEntry> SoundCatalog::entries() {
    std::vector<SoundEntry> out;
    for (const EffectRecipe& r : effectRecipes()) {
        out.push_back({r.name, SoundKind::Effect});
    }
    for (const SongScore& s : songScores()) {
        out.push_back({s.name, SoundKind::Music});
    }
    return out;
}

RenderedSound SoundCatalog::render(const std::string& name) {
    for (const EffectRecipe& r : effectRecipes()) {
        if (r.name == name) {
            return {renderEffect(r), {}};
        }
    }
    // Songs are searched after effects, so an effect would win a shared name. Only songs can pass
    // on a renderer's error.
    for (const SongScore& s : songScores()) {
        if (s.name == name) {
            SongResult song = SongRenderer::render(s);
            return {std::move(song.pcm), std::move(song.error)};
        }
    }
    return {SampleBuffer(), "no sound is named " + name};
}

} // namespace soundgen
