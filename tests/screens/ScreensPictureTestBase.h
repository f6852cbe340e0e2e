#pragma once

#include "ScreensTestBase.h"
#include "engine/render/OffscreenRenderer.h"
#include "tests/support/FramePicture.h"

#include <gtest/gtest.h>
#include <memory>

namespace tolvane::test {

// The screens fixture with every frame drawn by the software renderer, so that a test can
// check a few pixels where the picture must show something and save the frame to look at.
class ScreensPictureTestBase : public ScreensTestBase {
protected:
    void SetUp() override {
        ScreensTestBase::SetUp();
        renderer_ = engine::OffscreenRenderer::create(kPictureWidth, kPictureHeight);
        ASSERT_NE(renderer_, nullptr);
        director()->setRenderer(renderer_.get());
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        renderer_.reset();
        ScreensTestBase::TearDown();
    }
    // The pixel under a design point (y up), as drawn in the last frame.
    Rgb pixel(engine::Vec2 at) const { return pixelAt(*renderer_, at); }
    void save(const char* name) { EXPECT_TRUE(savePicture(*renderer_, name)); }

private:
    std::unique_ptr<engine::OffscreenRenderer> renderer_;
};

} // namespace tolvane::test
