// The hero in the frame: the keys applied to his body, then his motion, looks and the camera.
#include "actors/Player.h"
#include "game/GameScene.h"

void GameScene::handleKeys(float /*dt*/) {
    // The controls come with the hero's movement; the keys of this frame are spent.
    keysPressed = 0;
}

void GameScene::handlePlayer(float /*dt*/) {
    // The hero's motion flags and animation choice come with the controls; the camera follows.
    updateCamera();
}
