#pragma once

#include "ui/SceneRouter.h"

#include <functional>

namespace tolvane::test {

// A scene router for tests, installed while it lives: each answer is a function the test sets
// (none set: no scene).
class TestSceneRouter : public SceneRouter {
public:
    TestSceneRouter() { SceneRouter::install(this); }
    ~TestSceneRouter() override {
        if (SceneRouter::installed() == this) {
            SceneRouter::install(nullptr);
        }
    }
    TestSceneRouter(const TestSceneRouter&) = delete;
    TestSceneRouter& operator=(const TestSceneRouter&) = delete;

    std::function<engine::Scene*()> mainMenu;
    std::function<engine::Scene*(int level)> level;
    std::function<engine::Scene*()> help;
    std::function<engine::Scene*(int won, int stars)> results;

    engine::Scene* mainMenuScene() override { return mainMenu ? mainMenu() : nullptr; }
    engine::Scene* levelScene(int n) override { return level ? level(n) : nullptr; }
    engine::Scene* helpScene() override { return help ? help() : nullptr; }
    engine::Scene* resultsScene(int won, int stars) override {
        return results ? results(won, stars) : nullptr;
    }
};

} // namespace tolvane::test
