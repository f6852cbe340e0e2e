#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

// The downloaded cross-promotion picture: what may be saved, where it lives, and when the
// saved one is too old to show.
namespace PromoIcon {

inline constexpr const char* kFileName = "icon.png";
inline constexpr size_t kMaxBytes = 1024 * 1024;
// An icon; anything larger is not one, and would cost its size in memory on every menu visit.
inline constexpr int kMaxPixels = 1024;
// Five days; a picture confirmed this long ago is still shown, one second more is not.
inline constexpr uint64_t kFreshSeconds = 432000;

// Empty when the body may be saved as the icon, else why not.
std::string refuse(const std::vector<char>& body);

// The writable folder's "icon.png".
std::string filePath();

// True when the picture confirmed at `lastUpdate` must be fetched again at `now`. Both are
// unsigned, so a time stored in the future wraps to a huge age and counts as stale.
bool isStale(uint64_t now, uint64_t lastUpdate);

// The saved picture, decoded afresh (not through the texture cache, which would keep an older
// picture under the same name); null when missing or undecodable.
engine::Texture2D* load();

} // namespace PromoIcon
