#pragma once

namespace engine {
class Scene;
}

// The way from the level and the popups to the scenes that live in the layers above them: the
// main menu, a level, the help book and the results. The scene flow implements it and installs
// it at start-up; a caller that finds none installed stays where it is.
class SceneRouter {
public:
    virtual ~SceneRouter() = default;

    virtual engine::Scene* mainMenuScene() = 0;
    virtual engine::Scene* levelScene(int level) = 0;
    virtual engine::Scene* helpScene() = 0;
    // The results of a level: `won` is 1 or 0, `stars` 0 to 3.
    virtual engine::Scene* resultsScene(int won, int stars) = 0;

    // The router installed, or null. It is not owned; installing null removes it.
    static SceneRouter* installed();
    static void install(SceneRouter* router);
};
