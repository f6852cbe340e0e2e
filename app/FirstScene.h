#pragma once

namespace engine {
class Scene;
}

// The scene the application starts with.
engine::Scene* createFirstScene();
