/*
 * Hashes whole 32-byte stripes into four lanes, then folds the lanes into one value. The size and
 * the leftover words and bytes are mixed into that value, and a last scramble spreads the bits.
 * Lanes start from fixed values, so even an empty block goes through the same folding.
 */
#include "engine/core/ContentHash.h"

#include <cstring>

namespace engine {

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ull;
constexpr size_t kLanes = 4;
constexpr size_t kStripeBytes = kLanes * sizeof(uint64_t);

uint64_t rotateLeft(uint64_t v, int bits) {
    return (v << bits) | (v >> (64 - bits));
}

uint64_t load64(const unsigned char* p) {
    uint64_t v = 0;
    // Copied because p may be unaligned; the word takes the machine's byte order, so the hash
    // depends on it too.
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint64_t mixWord(uint64_t lane, uint64_t word) {
    return rotateLeft(lane + word * kPrime2, 31) * kPrime1;
}

uint64_t avalanche(uint64_t h) {
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

} // namespace

uint64_t contentHash(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t lanes[kLanes] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    size_t at = 0;
    // The subtraction cannot wrap, as at never passes size. 45 bytes make one stripe, one word and
    // five single bytes.
    for (; size - at >= kStripeBytes; at += kStripeBytes) {
        for (size_t i = 0; i < kLanes; ++i) {
            lanes[i] = mixWord(lanes[i], load64(p + at + i * sizeof(uint64_t)));
        }
    }
    uint64_t h = rotateLeft(lanes[0], 1) + rotateLeft(lanes[1], 7) + rotateLeft(lanes[2], 12) +
                 rotateLeft(lanes[3], 18);
    for (uint64_t lane : lanes) {
        h = (h ^ mixWord(0, lane)) * kPrime1 + kPrime3;
    }
    h += size;
    for (; size - at >= sizeof(uint64_t); at += sizeof(uint64_t)) {
        h = rotateLeft(h ^ mixWord(0, load64(p + at)), 27) * kPrime1 + kPrime3;
    }
    for (; at < size; ++at) {
        h = rotateLeft(h ^ (p[at] * kPrime3), 11) * kPrime1;
    }
    return avalanche(h);
}

} // namespace engine
