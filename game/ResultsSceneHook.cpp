/*
 * Keeps the installed factory in one slot that the setter overwrites and scene creation reads.
 */
#include "game/ResultsSceneHook.h"

#include "engine/core/Log.h"

#include <utility>

namespace {

// Built on first use, so a factory can be installed even during another file's static
// initialisation.
ResultsSceneFactory& resultsSceneFactory() {
    static ResultsSceneFactory factory;
    return factory;
}

} // namespace

void setResultsSceneFactory(ResultsSceneFactory factory) {
    resultsSceneFactory() = std::move(factory);
}

engine::Scene* createResultsScene(int won, int stars) {
    if (const ResultsSceneFactory& factory = resultsSceneFactory(); factory) {
        return factory(won, stars);
    }
    engine::log("GameScene: the level ended (won %d, stars %d) with no results scene installed",
                won, stars);
    return nullptr;
}
