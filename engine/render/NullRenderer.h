#pragma once

#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

// Draws nothing: the fastest headless runs. It still walks the same batching and culling, so
// its statistics say what a real back end would have been asked to draw.
class NullRenderer : public Renderer {
public:
    static std::unique_ptr<NullRenderer> create(int width = 960, int height = 640);

    Size getOutputSize() const override { return size_; }
    void setOutputSize(const Size& size) { size_ = size; }

protected:
    void clearOutput(const Color4B&) override {}
    void submitTriangles(Texture2D*, RenderVertex*, int, const int*, int) override {}
    void applyClip(const Rect*) override {}
    void presentOutput() override {}

private:
    NullRenderer() = default;
    Size size_;
};

} // namespace engine
