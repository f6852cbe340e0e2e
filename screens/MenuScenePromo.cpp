// The menu's cross-promotion icon.
#include "screens/MenuScene.h"

void MenuScene::addZUBIcon() {}

void MenuScene::gotoNewGame() {}
