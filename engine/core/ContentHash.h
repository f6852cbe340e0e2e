#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// A fast 64-bit hash of a block of bytes, to tell files apart and to notice damage; not for
// anything an attacker chooses to collide. Four lanes of eight-byte words keep it near memory
// speed on a whole decoded sprite sheet.
uint64_t contentHash(const void* data, size_t size);

} // namespace engine
