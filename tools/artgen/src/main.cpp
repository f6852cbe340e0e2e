// Draws the game's pictures: the eight sprite sheets, the whole images and the tile sets,
// with a contact-sheet preview of every sheet. Usage: tolvane_artgen <asset dir>
#include "AssetNames.h"
#include "FitPreview.h"
#include "FrameSet.h"
#include "Painters.h"
#include "Studio.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <asset dir>\n", argv[0]);
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    const std::string dir = argv[1];
    const std::string previewDir = dir + "/preview";
    std::error_code ec;
    std::filesystem::create_directories(previewDir, ec);

    artgen::FrameSet frames;
    artgen::Studio studio(frames);
    artgen::paintAllFrames(studio);
    bool ok = studio.ok();

    int missing = 0;
    for (const std::string& name : artgen::namesOfKind(artgen::AssetKind::Frame)) {
        if (!frames.has(name)) {
            std::fprintf(stderr, "artgen: no picture for frame %s\n", name.c_str());
            ++missing;
        }
    }
    artgen::FrameSet::Stats stats;
    ok = frames.write(dir, previewDir, 8, 2048, stats) && ok;
    ok = artgen::writeFitPreview(frames, previewDir + "/fit.png") && ok;
    {
        std::vector<std::string> hero;
        for (const char* look :
             {"tolvane", "tolvane_sport", "tolvane_trendy", "tolvane_viking", "tolvane_star"}) {
            for (const char* f : {"_stand_01", "_stand_10", "_walk_01", "_walk_05", "_walk_09",
                                  "_walk_13", "_jump_02", "_jump_08", "_jump_12"}) {
                hero.push_back(std::string(look) + f + ".png");
            }
        }
        ok = artgen::writeMontage(frames, hero, 9, previewDir + "/hero.png") && ok;
    }
    ok = artgen::writeWholeImages(dir) && ok;
    ok = artgen::writeTileSets(dir) && ok;

    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("artgen: %d frames, %d pictures, texture area %lld px, decoded %.1f MiB, "
                "%.1f s\n",
                stats.frames, stats.pictures, stats.textureArea,
                double(stats.decodedBytes) / (1024.0 * 1024.0), secs);
    return ok && missing == 0 ? 0 : 1;
}
