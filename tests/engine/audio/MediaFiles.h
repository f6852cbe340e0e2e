#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Real media files made on the spot, so the decoders are tested on what the encoders write.

// A mono 44.1 kHz sine tone encoded by LAME.
bool writeSineMp3(const std::string& path, double seconds, double hz, int16_t amplitude);
// A lossless WebP of the given RGBA pixels.
bool writeLosslessWebp(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                       int height);
