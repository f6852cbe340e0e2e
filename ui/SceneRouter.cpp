/*
 * Keeps the one process-wide router pointer, null until the first install.
 */
#include "ui/SceneRouter.h"

namespace {

SceneRouter* gRouter = nullptr;

} // namespace

SceneRouter* SceneRouter::installed() {
    return gRouter;
}

void SceneRouter::install(SceneRouter* router) {
    gRouter = router;
}
