#pragma once

// Every key the game keeps in the key-value store, and no other. Readers name their own
// default; the usual one is noted beside each key.
namespace SavedKeys {

inline constexpr const char* SAVED_COINS = "saved_coins";         // int, 0
inline constexpr const char* SAVED_LIVES = "saved_lives";         // int, 3
inline constexpr const char* SAVED_MAX_LEVEL = "saved_max_level"; // int, 0 (level end, skip: 1)
inline constexpr const char* SAVED_CUR_LEVEL = "saved_cur_level"; // int, 1
// printf format of the per-level stars key; the level has at least two digits.
inline constexpr const char* SAVED_LEVEL_STARS_FORMAT = "saved_level_%02d_stars"; // int, 0
inline constexpr const char* SAVED_MUSIC = "saved_music";                         // bool, true
inline constexpr const char* SAVED_SOUND = "saved_sound";                         // bool, true
inline constexpr const char* SAVED_MUTE_SOUND = "saved_mute_sound";               // bool, true
inline constexpr const char* SAVED_MUTE_MUSIC = "saved_mute_music";               // bool, true
inline constexpr const char* SAVED_CONTROLS = "saved_controls";                   // int, 0
inline constexpr const char* SAVED_LANGUAGE = "saved_language";                   // int, -1
inline constexpr const char* SAVED_ACCEPT = "saved_accept";                       // int, 0
inline constexpr const char* SAVED_DELAY_REWARD = "saved_delay_reward";           // int, 0
inline constexpr const char* DAILY_LOGIN_START_DATE = "daily_login_start_date";   // int, today
inline constexpr const char* DAILY_LOGIN_NUM_DAYS = "daily_login_num_days";       // int, 0
inline constexpr const char* SAVED_INTERSTITIAL_LAST_UPDATE = "saved_interstitial_last_update";
inline constexpr const char* SAVED_REWARDED_VIDEO_LAST_UPDATE = "saved_rewarded_video_last_update";
inline constexpr const char* SAVED_ZUB_LAST_UPDATE = "saved_zub_last_update"; // int, 0
inline constexpr const char* SAVED_ZUB_URL = "saved_zub_url";                 // string, empty
inline constexpr const char* SAVED_ZUB_ICON_URL = "saved_zub_icon_url";       // string, empty
inline constexpr const char* SAVED_ZUB_ICON = "saved_zub_icon";               // string, empty
inline constexpr const char* SAVED_ZUB_GAME = "saved_zub_game";               // string, empty

// The whole catalogue, for checks that no other key is used.
inline constexpr const char* ALL[] = {
    SAVED_COINS,
    SAVED_LIVES,
    SAVED_MAX_LEVEL,
    SAVED_CUR_LEVEL,
    SAVED_LEVEL_STARS_FORMAT,
    SAVED_MUSIC,
    SAVED_SOUND,
    SAVED_MUTE_SOUND,
    SAVED_MUTE_MUSIC,
    SAVED_CONTROLS,
    SAVED_LANGUAGE,
    SAVED_ACCEPT,
    SAVED_DELAY_REWARD,
    DAILY_LOGIN_START_DATE,
    DAILY_LOGIN_NUM_DAYS,
    SAVED_INTERSTITIAL_LAST_UPDATE,
    SAVED_REWARDED_VIDEO_LAST_UPDATE,
    SAVED_ZUB_LAST_UPDATE,
    SAVED_ZUB_URL,
    SAVED_ZUB_ICON_URL,
    SAVED_ZUB_ICON,
    SAVED_ZUB_GAME,
};

// Defaults the catalogue gives; a reader that differs says so where it reads.
inline constexpr int DEFAULT_LIVES = 3;
inline constexpr int DEFAULT_CUR_LEVEL = 1;
inline constexpr int DEFAULT_LANGUAGE = -1; // no language chosen yet

} // namespace SavedKeys
