#include "tools/artgen/sound/Effects.h"

#include "tools/artgen/sound/Voice.h"

#include <cmath>

namespace soundgen {

namespace {

constexpr double kFadeInSeconds = 0.001;
constexpr double kTailFadeSeconds = 0.004;
constexpr float kSilence = 1.0e-4f;

std::size_t at(double seconds) {
    return std::size_t(std::lround(seconds * kSampleRate));
}

double noteHz(int midi) {
    return midiToHz(midi);
}

ToneSpec tone(Wave wave, double fromHz, double toHz, double seconds, double decay, float gain) {
    ToneSpec t;
    t.wave = wave;
    t.startHz = fromHz;
    t.endHz = toHz;
    t.seconds = seconds;
    t.decayPerSecond = decay;
    t.gain = gain;
    return t;
}

// A struck bell: a sine with two quieter overtones, ringing out.
SampleBuffer bell(double hz, double seconds, double decay, float gain) {
    SampleBuffer out = renderTone(tone(Wave::Sine, hz, hz, seconds, decay, gain));
    out.mix(
        renderTone(tone(Wave::Sine, hz * 2.0, hz * 2.0, seconds * 0.6, decay * 1.6, gain * 0.35f)),
        0, 1.0f);
    out.mix(renderTone(
                tone(Wave::Sine, hz * 3.01, hz * 3.01, seconds * 0.4, decay * 2.5, gain * 0.15f)),
            0, 1.0f);
    return out;
}

SampleBuffer noise(double seconds, double decay, double lowCut, double highCut, float gain,
                   std::uint32_t seed) {
    NoiseSpec n;
    n.seconds = seconds;
    n.decayPerSecond = decay;
    n.lowCutHz = lowCut;
    n.highCutHz = highCut;
    n.gain = gain;
    n.seed = seed;
    return renderNoise(n);
}

// A jump takes off: a quick rising chirp.
SampleBuffer jumpStart() {
    ToneSpec t = tone(Wave::Pulse, 260.0, 780.0, 0.17, 6.0, 0.8f);
    t.duty = 0.25;
    SampleBuffer out = renderTone(t);
    out.mix(renderTone(tone(Wave::Sine, 520.0, 1560.0, 0.17, 8.0, 0.25f)), 0, 1.0f);
    return out;
}

// Feet touch the ground: a soft low thump with a little grit.
SampleBuffer jumpLand() {
    SampleBuffer out = renderTone(tone(Wave::Sine, 150.0, 48.0, 0.15, 16.0, 1.0f));
    out.mix(noise(0.07, 45.0, 60.0, 700.0, 0.9f, 5), 0, 1.0f);
    return out;
}

// Coins ring: a little cascade of bells upwards.
SampleBuffer chimes() {
    SampleBuffer out;
    const int notes[] = {88, 91, 96, 100}; // E6 G6 C7 E7
    for (int i = 0; i < 4; ++i) {
        out.mix(bell(noteHz(notes[i]), 0.5, 6.0, 0.5f), at(0.07 * i), 1.0f);
    }
    return out;
}

// A button press: a short, dry click.
SampleBuffer pushButton() {
    SampleBuffer out = renderTone(tone(Wave::Pulse, 1300.0, 900.0, 0.05, 45.0, 0.8f));
    out.mix(noise(0.015, 120.0, 2000.0, 9000.0, 0.6f, 9), 0, 1.0f);
    return out;
}

// A popup's swoosh and blip, going the way the popup goes.
SampleBuffer menuGesture(double fromHz, double toHz, int blipMidi) {
    ToneSpec sweep = tone(Wave::Pulse, fromHz, toHz, 0.13, 10.0, 0.6f);
    sweep.duty = 0.125;
    SampleBuffer out = renderTone(sweep);
    out.mix(renderTone(tone(Wave::Triangle, noteHz(blipMidi), noteHz(blipMidi), 0.09, 18.0, 0.7f)),
            at(0.09), 1.0f);
    return out;
}

// A popup opens: both going up.
SampleBuffer menuOpen() {
    return menuGesture(380.0, 900.0, 84);
}

// A popup closes: the same gesture going down.
SampleBuffer menuClose() {
    return menuGesture(900.0, 380.0, 67);
}

// A level begins: a short rising fanfare.
SampleBuffer levelStart() {
    SampleBuffer out;
    const int notes[] = {72, 76, 79}; // C5 E5 G5
    for (int i = 0; i < 3; ++i) {
        out.mix(renderTone(tone(Wave::Pulse, noteHz(notes[i]), noteHz(notes[i]), 0.11, 4.0, 0.5f)),
                at(0.1 * i), 1.0f);
    }
    ToneSpec last = tone(Wave::Pulse, noteHz(84), noteHz(84), 0.45, 2.5, 0.55f); // C6
    last.vibratoHz = 6.0;
    last.vibratoSemitones = 0.2;
    last.releaseSeconds = 0.08;
    out.mix(renderTone(last), at(0.3), 1.0f);
    out.mix(renderTone(tone(Wave::Triangle, noteHz(48), noteHz(48), 0.6, 2.0, 0.5f)), at(0.3),
            1.0f);
    return out;
}

// An enemy is stomped flat: a falling squelch and a splat.
SampleBuffer enemyKill() {
    SampleBuffer out = renderTone(tone(Wave::Pulse, 620.0, 85.0, 0.2, 7.0, 0.7f));
    out.mix(noise(0.12, 28.0, 250.0, 3000.0, 1.1f, 13), at(0.02), 1.0f);
    return out;
}

// A star: bright sparkles running up the scale.
SampleBuffer star() {
    SampleBuffer out;
    const int notes[] = {84, 88, 91, 96, 100, 103, 108}; // C6 up to C8
    for (int i = 0; i < 7; ++i) {
        out.mix(bell(noteHz(notes[i]), 0.3, 10.0, 0.35f), at(0.045 * i), 1.0f);
    }
    out.mix(noise(0.5, 6.0, 7000.0, 16000.0, 0.25f, 17), 0, 1.0f);
    return out;
}

// Eating the fries or a burger: two crunchy bites and a pleased "yum".
SampleBuffer cookie() {
    SampleBuffer out = noise(0.06, 35.0, 300.0, 2500.0, 1.2f, 19);
    out.mix(noise(0.06, 35.0, 300.0, 2500.0, 1.2f, 23), at(0.11), 1.0f);
    ToneSpec yum = tone(Wave::Pulse, noteHz(79), noteHz(84), 0.14, 6.0, 0.5f); // G5 -> C6
    yum.duty = 0.25;
    out.mix(renderTone(yum), at(0.22), 1.0f);
    return out;
}

// Armour on: a rising arpeggio over a swelling tone.
SampleBuffer shield() {
    SampleBuffer out;
    const int notes[] = {72, 79, 84, 88, 91}; // C5 G5 C6 E6 G6
    for (int i = 0; i < 5; ++i) {
        ToneSpec t = tone(Wave::Pulse, noteHz(notes[i]), noteHz(notes[i]), 0.1, 8.0, 0.4f);
        t.duty = 0.25;
        out.mix(renderTone(t), at(0.06 * i), 1.0f);
    }
    ToneSpec pad = tone(Wave::Saw, 262.0, 523.0, 0.55, 2.0, 0.3f);
    pad.attackSeconds = 0.15;
    pad.vibratoHz = 7.0;
    pad.vibratoSemitones = 0.15;
    pad.releaseSeconds = 0.12;
    out.mix(renderTone(pad), 0, 1.0f);
    return out;
}

// The shoes fire the hero up: a springy "boing" that climbs.
SampleBuffer superjump() {
    ToneSpec spring = tone(Wave::Triangle, 140.0, 950.0, 0.38, 3.0, 0.9f);
    spring.vibratoHz = 14.0;
    spring.vibratoSemitones = 1.5;
    spring.releaseSeconds = 0.06;
    SampleBuffer out = renderTone(spring);
    ToneSpec edge = tone(Wave::Pulse, 280.0, 1900.0, 0.3, 6.0, 0.2f);
    edge.duty = 0.125;
    out.mix(renderTone(edge), 0, 1.0f);
    return out;
}

// A coin: the classic two-note pickup, the second note ringing.
SampleBuffer key() {
    SampleBuffer out = renderTone(tone(Wave::Pulse, noteHz(83), noteHz(83), 0.07, 0.0, 0.5f)); // B5
    out.mix(renderTone(tone(Wave::Pulse, noteHz(88), noteHz(88), 0.28, 8.0, 0.5f)), at(0.07),
            1.0f); // E6
    return out;
}

// A camera flash: the charging whine, then the pop.
SampleBuffer flash() {
    ToneSpec whine = tone(Wave::Sine, 1500.0, 5200.0, 0.26, 0.0, 0.25f);
    whine.attackSeconds = 0.05;
    SampleBuffer out = renderTone(whine);
    out.mix(noise(0.16, 30.0, 2000.0, 12000.0, 1.4f, 29), at(0.24), 1.0f);
    out.mix(renderTone(tone(Wave::Sine, 180.0, 90.0, 0.06, 40.0, 0.6f)), at(0.24), 1.0f);
    return out;
}

// The result stars light up one after another, each a step higher than the last.
SampleBuffer rankChime(int rootMidi, double seconds) {
    SampleBuffer out = bell(noteHz(rootMidi), seconds, 4.0, 0.5f);
    out.mix(bell(noteHz(rootMidi + 7), seconds * 0.8, 5.0, 0.3f), at(0.03), 1.0f);
    out.mix(noise(0.2, 12.0, 8000.0, 16000.0, 0.15f, std::uint32_t(rootMidi)), 0, 1.0f);
    return out;
}
SampleBuffer rank1() {
    return rankChime(84, 0.6); // C6
}
SampleBuffer rank2() {
    return rankChime(88, 0.65); // E6
}
SampleBuffer rank3() { // G6, with a sparkle on top
    SampleBuffer out = rankChime(91, 0.9);
    out.mix(bell(noteHz(96), 0.7, 4.0, 0.3f), at(0.12), 1.0f); // C7
    return out;
}

// The hero loses a life: a sad, falling "wah wah wah waaah".
SampleBuffer bearKill() {
    SampleBuffer out;
    const int notes[] = {67, 66, 65}; // G4 F#4 F4
    for (int i = 0; i < 3; ++i) {
        ToneSpec t = tone(Wave::Pulse, noteHz(notes[i]), noteHz(notes[i]) * 0.97, 0.2, 3.0, 0.6f);
        t.releaseSeconds = 0.04;
        out.mix(renderTone(t), at(0.22 * i), 1.0f);
    }
    ToneSpec last = tone(Wave::Pulse, noteHz(64), noteHz(60), 0.6, 2.0, 0.6f); // E4 sagging
    last.vibratoHz = 6.0;
    last.vibratoSemitones = 0.4;
    last.releaseSeconds = 0.15;
    out.mix(renderTone(last), at(0.66), 1.0f);
    return out;
}

} // namespace

const std::vector<EffectRecipe>& effectRecipes() {
    static const std::vector<EffectRecipe> recipes = {
        {"sfx_chimes.mp3", chimes, 0.8f},
        {"sfx_push_button.mp3", pushButton, 0.6f},
        {"sfx_menu_close.mp3", menuClose, 0.6f},
        {"sfx_menu_open.mp3", menuOpen, 0.6f},
        {"sfx_jump_start.mp3", jumpStart, 0.6f},
        {"sfx_jump_land.mp3", jumpLand, 0.8f},
        {"sfx_level_start.mp3", levelStart, 0.8f},
        {"sfx_enemy_kill.mp3", enemyKill, 0.85f},
        {"sfx_star.mp3", star, 0.8f},
        {"sfx_cookie.mp3", cookie, 0.8f},
        {"sfx_shield.mp3", shield, 0.8f},
        {"sfx_superjump.mp3", superjump, 0.8f},
        {"sfx_key.mp3", key, 0.55f},
        {"sfx_flash.mp3", flash, 0.8f},
        {"sfx_rank1.mp3", rank1, 0.8f},
        {"sfx_rank2.mp3", rank2, 0.8f},
        {"sfx_rank3.mp3", rank3, 0.85f},
        {"sfx_bear_kill.mp3", bearKill, 0.55f},
    };
    return recipes;
}

SampleBuffer renderEffect(const EffectRecipe& recipe) {
    SampleBuffer out = recipe.build();
    out.fadeIn(at(kFadeInSeconds));
    out.normalizePeak(recipe.peak);
    out.trimTail(kSilence, at(kTailFadeSeconds));
    return out;
}

} // namespace soundgen
