#pragma once

#include "tools/artgen/sound/Oscillator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// How one part of a song sounds.
struct Instrument {
    Wave wave = Wave::Pulse;
    double duty = 0.5;
    float gain = 0.3f;
    double decayPerSecond = 1.5; // how fast a held note fades (plucked parts fade fast)
    double releaseSeconds = 0.05;
    double vibratoSemitones = 0.0;
    double vibratoHz = 5.5;
};

// A song written as text, one bar of sixteen steps (sixteenth notes) per string.
//
// melody: sixteen tokens per bar, separated by blanks: a note ("C5", "F#4", "Bb3"), "." to hold
//         the sounding note, "-" for silence.
// chords: one chord per bar ("C", "Am", "G7", "Bbm", "Ddim", "Esus4"); the arpeggio and the
//         bass follow it.
// bass:   sixteen tokens for every bar: a chord degree ("1" root, "3" third, "5" fifth,
//         "8" octave), "." to hold or "-" for silence.
// drums:  lines of sixteen characters, one character a step: "k" kick, "s" snare, "h" closed
//         hat, "o" open hat, "." nothing. lastBarDrums (when given) replaces them in the last
//         bar, for a fill that leads back into the loop.
struct SongScore {
    std::string name;
    double bpm = 120.0;
    std::vector<std::string> chords;
    std::vector<std::string> melody;
    std::string bass;
    std::vector<std::string> drums;
    std::vector<std::string> lastBarDrums;
    Instrument lead;
    Instrument arp;
    int arpStepsPerNote = 1; // 1: sixteenths, 2: eighths
    int arpOctave = 4;
    Instrument bassVoice;
    int bassOctave = 2;
    double echoSteps = 3.0; // the lead's echo, in steps (0: none)
    float echoGain = 0.25f;
    float drumGain = 1.0f;
    std::uint32_t seed = 1;
};

} // namespace soundgen
