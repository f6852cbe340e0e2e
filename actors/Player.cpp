/*
 * Sets up the hero and dresses him in a look. createActor() makes the sprite from a fixed first
 * frame with no animation table, then changeAnims() fills the slots, so creation and a later
 * costume change share one path. The look picks a file-name prefix, which goes into one shared set
 * of rows before loading.
 */
#include "actors/Player.h"

#include "services/Utils.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kFirstFrame = "tolvane_walk_01.png";
constexpr int kHeroKind = 0;

// Every look has the same set; "%s" takes the look's prefix. Loaded in this order.
const std::vector<AnimRow>& lookTable() {
    constexpr int LOOP = AnimRow::kLoop;
    constexpr int ONCE = AnimRow::kOnce;
    // clang-format off
    static const std::vector<AnimRow> table = {
        AnimRow::range(0, "%s_stand_%02d.png", 1, 27, LOOP),
        AnimRow::range(1, "%s_walk_%02d.png", 1, 22, LOOP),
        AnimRow::range(6, "%s_jump_%02d.png", 1, 8, ONCE),
        AnimRow::range(7, "%s_jump_%02d.png", 9, 14, ONCE),
        AnimRow::range(2, "%s_walk_%02d.png", 1, 15, ONCE),
    };
    // clang-format on
    return table;
}

// Fills in only the first "%s" and keeps the frame number's placeholder: "%s_walk_%02d.png" with
// "tolvane_sport" becomes "tolvane_sport_walk_%02d.png". A pattern without "%s" comes back
// unchanged.
std::string withPrefix(const std::string& pattern, const char* prefix) {
    std::string result = pattern;
    const size_t at = result.find("%s");
    if (at != std::string::npos) {
        result.replace(at, 2, prefix);
    }
    return result;
}

} // namespace

const char* Player::prefixForLook(int look) {
    switch (look) {
    case kLookSport:
        return "tolvane_sport";
    case kLookTrendy:
        return "tolvane_trendy";
    case kLookViking:
        return "tolvane_viking";
    case kLookStar:
        return "tolvane_star";
    case kLookDefault:
    default:
        return "tolvane";
    }
}

Player* Player::createActor(int look) {
    Player* player = setUpActor(new Player(), kHeroKind, kFirstFrame, nullptr);
    if (player) {
        player->changeAnims(look);
    }
    return player;
}

void Player::changeAnims(int look) {
    // The number is stored as given, so an unknown look stays in the shared services although the
    // default frames are shown.
    Utils::sharedUtils()->playerLook = look;
    // The running animation stops before its slot is emptied and refilled below.
    stopAllActionsByTag(kAnimTag);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        clearAnim(slot);
    }
    const char* prefix = prefixForLook(look);
    for (const AnimRow& row : lookTable()) {
        loadAnim(row.slot, withPrefix(row.pattern, prefix), row.first, row.last, row.delay,
                 row.loops, false);
    }
    startAnim(0);
}

void Player::Hit() {}
