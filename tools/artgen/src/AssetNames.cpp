/*
 * Holds the catalogue of file names the game asks for and turns its compact entries into full
 * names. The entries are built once, on first use, and later calls share that one table. A request
 * for one kind walks the table in order, expands each matching entry into its numbered names and
 * drops repeats. Numbering works on the printf field inside a pattern, so a whole animation takes
 * a single entry. The table is plain data: nothing here checks it against files on disk.
 */
#include "AssetNames.h"

#include <cstdio>
#include <set>

namespace artgen {

namespace {

using K = AssetKind;

// The order of the entries matters to callers, since namesOfKind hands names back in this order.
std::vector<AssetName> buildTable() {
    std::vector<AssetName> t;
    // Both ends of the range count: 1 to 27 stands for 27 names.
    auto frames = [&t](std::string p, int a, int b) {
        t.push_back({K::Frame, std::move(p), a, b});
    };
    // Leaves first and last at their defaults, 0 and -1, which is the empty range that expandName
    // reads as a plain name.
    auto frame = [&t](std::string p) { t.push_back({K::Frame, std::move(p)}); };

    // The hero: one complete set per look.
    for (const char* look : kHeroLooks) {
        // For the look "tolvane" the pattern becomes "tolvane_stand_%02d.png", which expands to
        // tolvane_stand_01.png through tolvane_stand_27.png. The app icon is cut from frame 01 of
        // the first look, so that name has to stay in this range.
        frames(std::string(look) + "_stand_%02d.png", 1, 27);
        frames(std::string(look) + "_walk_%02d.png", 1, 22);
        frames(std::string(look) + "_jump_%02d.png", 1, 14);
    }
    frames("tolvane_main_%02d.png", 1, 94);
    frames("tolvane_win_%02d.png", 1, 20);
    // The count runs past 99, so the field is three digits wide and all names keep one length,
    // lose_001.png to lose_126.png.
    frames("lose_%03d.png", 1, 126);

    // Enemies.
    frames("frog_walk_%02d.png", 1, 15);
    frames("frog_die_%02d.png", 1, 13);
    frames("goose_walk_%02d.png", 1, 12);
    frames("goose_die_%02d.png", 1, 17);
    frames("goose_stun_%02d.png", 1, 49);
    frames("pomfo_shoot_%02d.png", 1, 30);
    frames("pomfo_shot_%02d.png", 1, 30);
    frames("tuffle_walk_%02d.png", 1, 12);
    frames("tuffle_die_%02d.png", 1, 11);
    frames("tuffle_stun_%02d.png", 1, 65);
    frames("harrek_stand_%02d.png", 1, 21);
    frames("harrek_die_%02d.png", 1, 11);
    frames("harrek_shoot_%02d.png", 1, 21);
    frames("harrek_hit_%02d.png", 1, 24);
    frame("harrek_cookie_01.png");
    frames("policeman_walk_%02d.png", 1, 18);
    frames("policeman_stun_%02d.png", 1, 58);
    frames("wyssa_walk_%02d.png", 1, 23);
    frames("wyssa_alarm_%02d.png", 1, 21);
    frames("balance_walk_sx_%02d.png", 1, 24);
    frames("balance_die_%02d.png", 1, 10);
    frames("balance_shoot_right_%02d.png", 1, 23);
    frames("balance_shoot_up_%02d.png", 1, 23);
    frames("balance_shoot_down_%02d.png", 1, 23);
    frames("balance_warning_%02d.png", 1, 19);
    frames("balance_ball_%02d.png", 1, 11);
    frames("mebbin_stand_%02d.png", 1, 45);
    frames("mebbin_die_%02d.png", 1, 12);
    frames("mebbin_hit_%02d.png", 1, 28);
    frames("mebbin_run_%02d.png", 1, 8);
    frames("mebbin_special_%02d.png", 1, 35);
    frames("korrel_walk_%02d.png", 1, 22);
    frames("korrel_die_%02d.png", 1, 13);
    frames("korrel_shoot_right_%02d.png", 1, 50);
    frames("korrel_shoot_up_%02d.png", 1, 50);
    frames("korrel_shoot_down_%02d.png", 1, 50);
    frames("korrel_shot_%02d.png", 1, 15);
    frames("dulvo_walk_%02d.png", 1, 22);
    frames("dulvo_die_%02d.png", 1, 12);
    frames("dulvo_shoot_%02d.png", 1, 30);
    frames("dulvo_jump_%02d.png", 1, 23);
    frames("dulvo_smoke_%02d.png", 1, 8);
    frames("plinna_walk_%02d.png", 1, 11);
    frames("plinna_die_%02d.png", 1, 13);
    frames("plinna_alarm_%02d.png", 1, 36);
    frames("brakk_stand_%02d.png", 1, 25);
    frames("brakk_walk_%02d.png", 1, 23);
    frames("brakk_die_%02d.png", 1, 70);
    frames("brakk_hit_%02d.png", 1, 19);
    frames("brakk_shoot_%02d.png", 1, 59);
    frames("brakk_warning_%02d.png", 1, 33);
    frames("normal_walk_%02d.png", 1, 21);
    frames("normal_die_%02d.png", 1, 11);
    frames("invincible_walk_%02d.png", 1, 21);
    frame("ball.png");
    frame("ball_shadow.png");
    frame("head_harrek.png");
    frame("head_mebbin.png");
    frame("head_brakk.png");

    // Level objects.
    frames("flag_stand_%02d.png", 1, 24);
    frame("platform_on.png");
    frame("platform_off.png");
    frame("platform_yellow.png");
    frame("platform_red.png");
    frames("fragile_die_%02d.png", 1, 30);
    frames("superjump_stand_%02d.png", 1, 20);
    frames("fries_stand_%02d.png", 1, 35);
    frames("fries_got_%02d.png", 1, 40);
    frames("fries_hit_%02d.png", 1, 35);
    frames("star_stand_%02d.png", 1, 50);
    frames("star_got_%02d.png", 1, 33);
    frames("viking_stand_%02d.png", 1, 50);
    frames("viking_got_%02d.png", 1, 33);
    frames("sport_stand_%02d.png", 1, 50);
    frames("sport_got_%02d.png", 1, 33);
    frames("trendy_stand_%02d.png", 1, 50);
    frames("trendy_got_%02d.png", 1, 33);
    frames("chest_stand_%02d.png", 1, 49);
    frames("bag_stand_%02d.png", 1, 49);
    frames("coin_stand_%02d.png", 1, 49);
    frames("burger_stand_%02d.png", 1, 49);
    frames("spikes_stand_%02d.png", 1, 43);
    frames("tapis_sx_%02d.png", 1, 10);
    frames("tapis_dx_%02d.png", 1, 10);
    frame("pipe.png");
    frame("star_off.png");
    frame("star_on.png");
    frame("star.png");
    frame("spiked_ball.png");
    frame("falling.png");
    frame("jumping.png");
    frame("wall_bamboo.png");
    frame("hole.png");

    // Head-up display and controls.
    frame("box_time.png");
    frame("box_coins.png");
    frame("box_coins_add.png");
    frame("pad_off.png");
    frame("pad_on.png");
    frame("pad_up_off.png");
    frame("pad_up_on.png");

    // Buttons: icon buttons with a pressed picture, and the plain caption buttons.
    for (const char* b :
         {"button_quit", "button_options", "button_help", "button_play", "button_back",
          "button_continue", "button_replay", "button_abort", "button_pause", "button_rect"}) {
        frame(std::string(b) + ".png");
        frame(std::string(b) + "_pressed.png");
    }
    frame("button_sound_off.png");
    frame("button_sound_on_pressed.png");
    frame("button_rect_on.png");
    frame("button_rect_off.png");

    // Popups, boxes and menus.
    frame("box_stars_on.png");
    frame("box_stars_off.png");
    frame("box_stars_pay.png");
    frame("box_text.png");
    // No zero padding: coins_1.png to coins_4.png.
    frames("coins_%d.png", 1, 4);
    frame("question.png");
    frame("rewarded.png");
    frame("logo.png");
    frame("title.png");
    frame("cave.png");
    frame("forest.png");
    frame("city.png");
    frame("win.png");
    frame("gameover.png");
    // Numbered from zero, so these are twelve names, help00.png to help11.png.
    frames("help%02d.png", 0, 11);

    // Whole images.
    for (const char* i : {"montagne.webp", "bosco.webp", "cespuglio.webp", "case.webp",
                          "mwlogo.webp", "qmlogo.webp"}) {
        t.push_back({K::Image, i});
    }

    // Sound, music, fonts and texts are made by the sound and language generators.
    for (const char* s :
         {"sfx_chimes.mp3", "sfx_push_button.mp3", "sfx_menu_close.mp3", "sfx_menu_open.mp3",
          "sfx_jump_start.mp3", "sfx_jump_land.mp3", "sfx_level_start.mp3", "sfx_enemy_kill.mp3",
          "sfx_star.mp3", "sfx_cookie.mp3", "sfx_shield.mp3", "sfx_superjump.mp3", "sfx_key.mp3",
          "sfx_flash.mp3", "sfx_rank1.mp3", "sfx_rank2.mp3", "sfx_rank3.mp3",
          "sfx_bear_kill.mp3"}) {
        t.push_back({K::Sound, s});
    }
    for (const char* m :
         {"music_main.mp3", "music_level1x.mp3", "music_level2x.mp3", "music_level10.mp3",
          "music_level20.mp3", "music_level30.mp3", "music_win.mp3", "music_lost.mp3"}) {
        t.push_back({K::Music, m});
    }
    for (const char* f :
         {"fonts/Blogger_Sans.otf", "fonts/Blogger_Sans-Bold.otf", "fonts/A_Nefel_Botan.ttf"}) {
        t.push_back({K::Font, f});
    }
    for (const char* l : {"Localized_en", "Localized_fr", "Localized_it", "Localized_de",
                          "Localized_es", "Localized_ru", "Localized_pt", "Localized_ar"}) {
        t.push_back({K::Text, l});
    }
    return t;
}

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Initialisation of a local static runs once even when several threads arrive together.
const std::vector<AssetName>& gameAssetNames() {
    static const std::vector<AssetName> table = buildTable();
    return table;
}

// Only the slice from '%' to 'd' goes to snprintf; the text around it is copied as it is. With
// "lose_%03d.png" and 7, pos is 5 and end is 8, the slice "%03d" prints "007", and the result is
// "lose_007.png".
std::string formatNumbered(const std::string& pattern, int number) {
    size_t pos = pattern.find('%');
    if (pos == std::string::npos) {
        return pattern;
    }
    // The search starts at the '%' because a name may hold an earlier 'd': in "frog_die_%02d.png"
    // the one in "die" would otherwise be taken as the end of the field.
    size_t end = pattern.find('d', pos);
    if (end == std::string::npos) {
        return pattern;
    }
    std::string conversion = pattern.substr(pos, end - pos + 1);
    // A 32-bit int needs at most 11 characters with its sign and the table's fields are at most
    // three wide, so the text fits.
    char digits[32];
    std::snprintf(digits, sizeof digits, conversion.c_str(), number);
    // When the 'd' ends the pattern, end + 1 equals its length and substr returns an empty tail
    // rather than throwing.
    return pattern.substr(0, pos) + digits + pattern.substr(end + 1);
}

std::vector<std::string> expandName(const AssetName& name) {
    // A range of one, with first equal to last, is still expanded as a pattern.
    if (name.last < name.first) {
        return {name.pattern};
    }
    std::vector<std::string> out;
    for (int n = name.first; n <= name.last; ++n) {
        out.push_back(formatNumbered(name.pattern, n));
    }
    return out;
}

std::vector<std::string> namesOfKind(AssetKind kind) {
    std::vector<std::string> out;
    // The set only answers whether a name came up before; out keeps the table order, which the
    // sorted set would lose.
    std::set<std::string> seen;
    for (const AssetName& n : gameAssetNames()) {
        if (n.kind != kind) {
            continue;
        }
        for (std::string& s : expandName(n)) {
            // insert stores its own copy of the name, so s can still be moved into the result
            // afterwards.
            if (seen.insert(s).second) {
                out.push_back(std::move(s));
            }
        }
    }
    return out;
}

} // namespace artgen
