/*
 * Sets up a renderer that has only an output size and derives its view before returning it.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

std::unique_ptr<NullRenderer> NullRenderer::create(int width, int height) {
    std::unique_ptr<NullRenderer> renderer(new NullRenderer());
    renderer->size_ = Size(static_cast<float>(width), static_cast<float>(height));
    renderer->refreshView();
    return renderer;
}

} // namespace engine
