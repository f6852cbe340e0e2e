// Draws the game's pictures: the eight sprite sheets, the whole images and the tile sets,
// with a contact-sheet preview of every sheet. Usage: tolvane_artgen <asset dir>
#include "AppIcon.h"
#include "AssetNames.h"
#include "FitPreview.h"
#include "FrameSet.h"
#include "Painters.h"
#include "Studio.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {
constexpr int kSheetCount = 8;      // main-0 .. main-7
constexpr int kMaxSheetSide = 2048; // pixels a side, the largest sheet the pack allows
} // namespace

// Painting comes first because the sheets, montages, icon and level mock below all read the frames
// it fills. A failed step does not stop the run: it clears ok, and the exit status is settled at
// the end. Status 2 means wrong arguments, 1 a failed step or an absent frame, 0 success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <asset dir>\n", argv[0]);
        return 2;
    }
    // steady_clock never runs backwards, so a change of the system time during a run cannot spoil
    // the elapsed seconds.
    auto start = std::chrono::steady_clock::now();
    const std::string dir = argv[1];
    const std::string previewDir = dir + "/preview";
    std::error_code ec;
    // Creates the asset folder too when it is absent, since parent folders are made along the way.
    // The error_code overload reports a failure through ec instead of throwing, and a folder that
    // already exists is not an error.
    std::filesystem::create_directories(previewDir, ec);

    // Declared before studio, which is built on it, and so destroyed after it.
    artgen::FrameSet frames;
    artgen::Studio studio(frames);
    artgen::paintAllFrames(studio);
    bool ok = studio.ok();

    int missing = 0;
    // Compares the painted frames with the list of frame names. The loop counts instead of
    // stopping at the first gap, so one run prints all absent names.
    for (const std::string& name : artgen::namesOfKind(artgen::AssetKind::Frame)) {
        if (!frames.has(name)) {
            std::fprintf(stderr, "artgen: no picture for frame %s\n", name.c_str());
            ++missing;
        }
    }
    artgen::FrameSet::Stats stats;
    // The call stands to the left of && so that it runs even when ok is already false; written as
    // ok && call, an earlier failure would skip it. The steps below keep the same order, so one
    // run produces as many outputs as it can.
    ok = frames.write(dir, previewDir, kSheetCount, kMaxSheetSide, stats) && ok;
    ok = artgen::writeFitPreview(frames, previewDir + "/fit.png") && ok;
    {
        // Builds the names as look + pose + ".png", grouped by look: the nine poses of the first
        // look, then the nine of the next.
        std::vector<std::string> hero;
        for (const char* look : artgen::kHeroLooks) {
            for (const char* f : {"_stand_01", "_stand_10", "_walk_01", "_walk_05", "_walk_09",
                                  "_walk_13", "_jump_02", "_jump_08", "_jump_12"}) {
                hero.push_back(std::string(look) + f + ".png");
            }
        }
        // The 9 equals the number of poses listed per look, so a pose added above calls for a
        // change here as well.
        ok = artgen::writeMontage(frames, hero, 9, previewDir + "/hero.png") && ok;
        std::vector<std::string> enemies;
        for (const char* e :
             {"frog_walk_01",          "frog_walk_05",          "frog_die_07",
              "goose_walk_04",         "goose_stun_10",         "goose_die_09",
              "pomfo_shoot_01",        "pomfo_shoot_15",        "tuffle_walk_04",
              "tuffle_stun_20",        "harrek_stand_01",       "harrek_shoot_12",
              "harrek_hit_04",         "policeman_walk_05",     "policeman_stun_10",
              "wyssa_walk_05",         "wyssa_alarm_10",        "balance_walk_sx_05",
              "balance_shoot_up_12",   "balance_shoot_down_12", "mebbin_stand_01",
              "mebbin_run_03",         "mebbin_special_10",     "korrel_walk_06",
              "korrel_shoot_right_25", "dulvo_walk_06",         "dulvo_shoot_15",
              "dulvo_jump_08",         "plinna_walk_04",        "plinna_alarm_18",
              "brakk_stand_01",        "brakk_walk_06",         "brakk_shoot_20",
              "brakk_die_35",          "brakk_warning_07",      "brakk_warning_20",
              "normal_walk_05",        "invincible_walk_05"}) {
            // The list holds bare names and the extension is added here; an entry written with
            // ".png" would get it twice.
            enemies.push_back(std::string(e) + ".png");
        }
        ok = artgen::writeMontage(frames, enemies, 8, previewDir + "/enemies.png") && ok;
        std::vector<std::string> items;
        for (const char* e : {"coin_stand_01",
                              "coin_stand_05",
                              "coin_stand_09",
                              "bag_stand_01",
                              "chest_stand_20",
                              "burger_stand_12",
                              "star_stand_01",
                              "star_got_10",
                              "star_got_25",
                              "viking_stand_01",
                              "viking_got_15",
                              "sport_stand_25",
                              "trendy_stand_25",
                              "superjump_stand_05",
                              "fries_stand_01",
                              "fries_got_20",
                              "fries_hit_05",
                              "flag_stand_01",
                              "flag_stand_12",
                              "spikes_stand_01",
                              "spikes_stand_05",
                              "spikes_stand_40",
                              "fragile_die_01",
                              "fragile_die_20",
                              "tapis_sx_01",
                              "tapis_sx_05",
                              "platform_off",
                              "platform_yellow",
                              "platform_red",
                              "spiked_ball",
                              "falling",
                              "jumping",
                              "wall_bamboo",
                              "hole",
                              "ball",
                              "ball_shadow",
                              "pipe",
                              "star_off",
                              "head_harrek",
                              "head_mebbin",
                              "head_brakk"}) {
            items.push_back(std::string(e) + ".png");
        }
        ok = artgen::writeMontage(frames, items, 9, previewDir + "/items.png") && ok;
    }
    // Has to come before writeAppIcon, whose output path lies in this folder.
    std::filesystem::create_directories(dir + "/desktop", ec);
    ok = artgen::writeAppIcon(frames, dir + "/desktop/tolvane.png") && ok;
    ok = artgen::writeWholeImages(dir) && ok;
    ok = artgen::writeTileSets(dir) && ok;
    // Keep this after writeTileSets: it is handed the path of a tile set picture in the same asset
    // folder.
    ok = artgen::writeLevelMock(frames, dir + "/tiles_forest.png", previewDir + "/level.png") && ok;

    // duration<double> without a period counts in seconds, so the clock's finer ticks become a
    // fractional number without a cast.
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The byte count is turned into a double before the division, which keeps the fraction:
    // 1572864 bytes print as 1.5 MiB.
    std::printf("artgen: %d frames, %d pictures, texture area %lld px, decoded %.1f MiB, "
                "%.1f s\n",
                stats.frames, stats.pictures, stats.textureArea,
                double(stats.decodedBytes) / (1024.0 * 1024.0), secs);
    // Reads as (ok && missing == 0) ? 0 : 1. Absent frames alone make the run fail, although the
    // outputs have been written by then.
    return ok && missing == 0 ? 0 : 1;
}
