/*
 * Holds the scene factories that let popups open scenes they do not know. Each setter replaces the
 * stored function, and each create call runs it or logs and returns null when it is empty. Callers
 * therefore have to check the result.
 */
#include "ui/PopupHooks.h"

#include "services/Utils.h"

#include <utility>

namespace {

// A static inside the function is built on first use, so a factory can be installed even during
// static initialisation of another file.
PopupSceneFactory& mainMenuFactory() {
    static PopupSceneFactory factory;
    return factory;
}

PopupSceneFactory& helpFactory() {
    static PopupSceneFactory factory;
    return factory;
}

PopupLevelSceneFactory& levelFactory() {
    static PopupLevelSceneFactory factory;
    return factory;
}

engine::Scene* make(const PopupSceneFactory& factory, const char* what) {
    if (factory) {
        return factory();
    }
    Utils::DebugFile("aaa popup: no %s scene installed", what);
    return nullptr;
}

} // namespace

void setMainMenuSceneFactory(PopupSceneFactory factory) {
    mainMenuFactory() = std::move(factory);
}

void setHelpSceneFactory(PopupSceneFactory factory) {
    helpFactory() = std::move(factory);
}

void setLevelSceneFactory(PopupLevelSceneFactory factory) {
    levelFactory() = std::move(factory);
}

engine::Scene* createMainMenuSceneForPopup() {
    return make(mainMenuFactory(), "main menu");
}

engine::Scene* createHelpSceneForPopup() {
    return make(helpFactory(), "help");
}

// Has its own empty check because make takes only factories without an argument.
engine::Scene* createLevelSceneForPopup(int level) {
    if (levelFactory()) {
        return levelFactory()(level);
    }
    Utils::DebugFile("aaa popup: no level scene installed for level %d", level);
    return nullptr;
}
