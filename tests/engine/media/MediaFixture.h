/*
 * Gives the media tests a private folder, helpers that write text, PNG and WebP files into it, and
 * a teardown that destroys the caches. SetUp has to run before a helper is used, because names are
 * resolved against the folder it creates. The image helpers return the full path, ready to hand to
 * a cache.
 */
#pragma once

#include "engine/core/AutoreleasePool.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <webp/encode.h>

namespace tolvane::test {

// A temporary folder for image and sheet files, and clean caches around each test.
class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the counter
        // separates tests within one process.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("media-" + std::to_string(getpid()) + "-" + std::to_string(++counter_));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // Order matters: pooled objects go first, then the frames, which hold textures, then the
        // textures. The second clear takes whatever the teardown itself put in the pool.
        engine::AutoreleasePool::current()->clear();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::AutoreleasePool::current()->clear();
        std::filesystem::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    void writeText(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }

    // A w x h picture, every pixel the colour (0xAARRGGBB), as PNG.
    std::string writePng(const std::string& name, int w, int h, uint32_t argb) const {
        // The surface has the same layout as argb, so SDL_FillRect can take the value unconverted.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        IMG_SavePNG(s, path(name).c_str());
        SDL_FreeSurface(s);
        return path(name);
    }

    std::string writeWebp(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b,
                          uint8_t a) const {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < w * h; ++i) {
            rgba.insert(rgba.end(), {r, g, b, a});
        }
        uint8_t* out = nullptr;
        // Lossless, so a test can compare opaque pixels exactly. Rows follow each other without
        // padding, hence the stride of w * 4 bytes.
        size_t size = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &out);
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(out), static_cast<std::streamsize>(size));
        WebPFree(out);
        return path(name);
    }

    std::filesystem::path dir_;
    static inline int counter_ = 0;
};

} // namespace tolvane::test
