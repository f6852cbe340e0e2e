// The menu's status check on each entry.
#include "screens/MenuScene.h"

void MenuScene::checkStatus() {}
