#pragma once

#include "engine/scene/Scene.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A few coloured squares with running actions, shown by `make play` until the game's own
// first scene exists. A tap moves the white square there; Back ends the run.
class DemoScene : public engine::Scene {
public:
    struct Stats {
        uint64_t frames = 0;
        size_t nodes = 0;
        size_t actions = 0;
        size_t taps = 0;
        float squareX = 0;
        float squareY = 0;
    };

    static DemoScene* create();
    bool init() override;
    void update(float dt) override;

    // What the last frame looked like; kept after the scene is gone.
    static const Stats& lastStats();
    static std::string summary();

private:
    DemoScene() = default;
    void addSquares();
    void addListeners();

    engine::Node* _follower = nullptr;
};
