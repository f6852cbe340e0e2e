/*
 * Checks synthesized sounds, and the note and chord parsing behind them, by numbers: lengths, end
 * samples, peaks, loudness and zero crossings. Tests of catalogue sounds take them from a cache
 * that lasts for the whole process, so a sound is synthesized once and then measured by several
 * tests. The determinism test also renders afresh, to have something to hold against the cache.
 * Pitch is judged by crossing counts, which run at about twice the frequency.
 */
#include "tests/tools/sound/SignalMeasures.h"
#include "tools/artgen/sound/Effects.h"
#include "tools/artgen/sound/SongRenderer.h"
#include "tools/artgen/sound/Songs.h"
#include "tools/artgen/sound/SoundCatalog.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace soundgen;
namespace sm = signal_measures;

namespace {

std::size_t frames(double seconds) {
    return std::size_t(seconds * kSampleRate);
}

// The returned reference stays valid for the rest of the run, because std::map does not move its
// nodes when others are inserted; callers may hold two at once. A failed render is cached as well,
// so its error is reported on the first request and not again.
const SampleBuffer& rendered(const std::string& name) {
    static std::map<std::string, SampleBuffer> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        RenderedSound s = SoundCatalog::render(name);
        EXPECT_EQ(s.error, "") << name;
        it = cache.emplace(name, std::move(s.pcm)).first;
    }
    return it->second;
}

} // namespace

TEST(SoundCatalog, HoldsEverySoundTheGamePlays) {
    // The preload list of the start-up, the other effects the game plays, and the eight loops.
    const std::set<std::string> wanted = {
        "sfx_chimes.mp3",     "sfx_push_button.mp3", "sfx_menu_close.mp3",  "sfx_menu_open.mp3",
        "sfx_jump_start.mp3", "sfx_jump_land.mp3",   "sfx_level_start.mp3", "sfx_enemy_kill.mp3",
        "sfx_star.mp3",       "sfx_cookie.mp3",      "sfx_shield.mp3",      "sfx_superjump.mp3",
        "sfx_key.mp3",        "sfx_flash.mp3",       "sfx_rank1.mp3",       "sfx_rank2.mp3",
        "sfx_rank3.mp3",      "sfx_bear_kill.mp3",   "music_main.mp3",      "music_level1x.mp3",
        "music_level2x.mp3",  "music_level10.mp3",   "music_level20.mp3",   "music_level30.mp3",
        "music_win.mp3",      "music_lost.mp3"};
    std::set<std::string> made;
    for (const SoundEntry& e : SoundCatalog::entries()) {
        // A set swallows duplicates, so the comparison with wanted could not notice one; the
        // result of insert() does.
        EXPECT_TRUE(made.insert(e.name).second) << "listed twice: " << e.name;
        // rfind with position 0 matches at the very start or not at all, which makes it a prefix
        // test.
        EXPECT_EQ(e.kind, e.name.rfind("music_", 0) == 0 ? SoundKind::Music : SoundKind::Effect)
            << e.name;
    }
    EXPECT_EQ(made, wanted);
    EXPECT_NE(SoundCatalog::render("sfx_nothing.mp3").error, "");
}

TEST(SoundCatalog, RendersTheSameSamplesEveryTime) {
    for (const char* name : {"sfx_cookie.mp3", "sfx_star.mp3", "music_level20.mp3"}) {
        // Goes round the cache on purpose: comparing rendered() with itself would compare one
        // buffer with itself.
        RenderedSound again = SoundCatalog::render(name);
        ASSERT_EQ(again.error, "");
        EXPECT_EQ(again.pcm.samples(), rendered(name).samples()) << name;
    }
}

TEST(Effects, AreShortOneShotsThatStartAndEndOnSilence) {
    for (const EffectRecipe& r : effectRecipes()) {
        const SampleBuffer& s = rendered(r.name);
        // Guards the indexing below, where size() - 1 would wrap round on an empty buffer.
        ASSERT_GT(s.size(), 2u) << r.name;
        EXPECT_GE(s.seconds(), 0.04) << r.name;
        EXPECT_LE(s.seconds(), 1.5) << r.name;
        // Exact zeros, not small values: the effect joins the silence around it without a step at
        // either end.
        EXPECT_EQ(s[0], 0.0f) << r.name;
        EXPECT_EQ(s[s.size() - 1], 0.0f) << r.name;
        EXPECT_NEAR(s.peak(), r.peak, 1e-4) << r.name;
        EXPECT_LT(s.peak(), 0.9f) << r.name << " leaves no headroom for the encoder";
    }
}

// Each effect must sound like what it stands for; these are the measurable parts of that.
TEST(Effects, FitTheirMeaning) {
    enum class Shape { Rising, Falling };
    const struct {
        const char* name;
        Shape shape;
    } cases[] = {
        {"sfx_jump_start.mp3", Shape::Rising},  {"sfx_superjump.mp3", Shape::Rising},
        {"sfx_menu_open.mp3", Shape::Rising},   {"sfx_menu_close.mp3", Shape::Falling},
        {"sfx_enemy_kill.mp3", Shape::Falling}, {"sfx_bear_kill.mp3", Shape::Falling},
    };
    for (const auto& c : cases) {
        const std::vector<float>& s = rendered(c.name).samples();
        // The first and last thirds are compared and the middle is left out, so a sweep has had
        // time to move between the two measurements.
        const std::size_t third = s.size() / 3;
        const double head = sm::crossingsPerSecond(s, 0, third, kSampleRate);
        const double tail = sm::crossingsPerSecond(s, s.size() - third, s.size(), kSampleRate);
        if (c.shape == Shape::Rising) {
            // Rising needs a clear margin: a head of 1000 crossings per second wants a tail above
            // 1300. Falling is looser, as a head of 1100 passes with a tail just under 1000.
            EXPECT_GT(tail, head * 1.3) << c.name << " should rise";
        } else {
            EXPECT_LT(tail, head / 1.1) << c.name << " should fall";
        }
    }

    // A landing is a low thump; coins and chimes ring high.
    const std::vector<float>& land = rendered("sfx_jump_land.mp3").samples();
    // Written as 2 * Hz because a cycle crosses zero twice: the thump must average below 250 Hz,
    // and the bright sounds above 900 Hz.
    EXPECT_LT(sm::crossingsPerSecond(land, 0, land.size(), kSampleRate), 2 * 250.0);
    for (const char* bright : {"sfx_key.mp3", "sfx_chimes.mp3", "sfx_star.mp3"}) {
        const std::vector<float>& s = rendered(bright).samples();
        EXPECT_GT(sm::crossingsPerSecond(s, 0, s.size(), kSampleRate), 2 * 900.0) << bright;
    }
    // The result stars climb: each rank rings higher than the one before.
    double previous = 0.0;
    for (const char* rank : {"sfx_rank1.mp3", "sfx_rank2.mp3", "sfx_rank3.mp3"}) {
        const std::vector<float>& s = rendered(rank).samples();
        // Measures 0.2 s from the later part of the sound, past its opening. A sound shorter than
        // 0.25 s would measure 0 here and fail, since the comparison is strict.
        const double pitch = sm::crossingsPerSecond(s, frames(0.25), frames(0.45), kSampleRate);
        EXPECT_GT(pitch, previous) << rank;
        previous = pitch;
    }
    // Losing a life is the longest of the game sounds.
    EXPECT_GT(rendered("sfx_bear_kill.mp3").seconds(), rendered("sfx_enemy_kill.mp3").seconds());
}

TEST(Music, LoopsAreWholeBarsAndWrapAtAZeroCrossing) {
    for (const SongScore& score : songScores()) {
        const SampleBuffer& s = rendered(score.name);
        EXPECT_EQ(s.size(), SongRenderer::loopFrames(score)) << score.name;
        EXPECT_GE(s.seconds(), 8.0) << score.name;
        EXPECT_LE(s.seconds(), 16.0) << score.name;
        EXPECT_NEAR(s.peak(), SongRenderer::kPeak, 1e-4) << score.name;

        // The last sample is at or below zero and the first above it, so the wrap is an upward
        // crossing. That also makes first - last positive, so the step needs no fabs: -0.02 to
        // 0.02 is a step of 0.04 and passes.
        const float last = s[s.size() - 1];
        const float first = s[0];
        EXPECT_LE(last, 0.0f) << score.name;
        EXPECT_GT(first, 0.0f) << score.name;
        EXPECT_LT(first - last, 0.05f) << score.name << " steps across its loop point";
        // Not near silence: a loop must carry its tune from the first bar to the last.
        for (int part = 0; part < 4; ++part) {
            // Multiplying before dividing spreads the rounding: 1002 frames give starts 0, 250,
            // 501 and 751, and the last quarter of 250 frames still ends inside the buffer.
            const std::size_t from = s.size() * std::size_t(part) / 4;
            EXPECT_GT(sm::rms(s.samples(), from, from + s.size() / 4), 0.05) << score.name;
        }
    }
}

TEST(Music, EveryLoopIsItsOwnTune) {
    const auto& scores = songScores();
    for (std::size_t a = 0; a < scores.size(); ++a) {
        // Starting at a + 1 compares a pair once and never a loop with itself, which would differ
        // by 0.
        for (std::size_t b = a + 1; b < scores.size(); ++b) {
            const auto& x = rendered(scores[a].name).samples();
            const auto& y = rendered(scores[b].name).samples();
            // Loops may differ in length, so the comparison covers the part they share.
            const std::size_t n = std::min(x.size(), y.size());
            double diff = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                diff += double(x[i] - y[i]) * (x[i] - y[i]);
            }
            // This is the RMS of the sample-by-sample difference, so it grows with any mismatch in
            // notes, timing or level.
            EXPECT_GT(std::sqrt(diff / double(n)), 0.1)
                << scores[a].name << " vs " << scores[b].name;
        }
    }
}

TEST(Music, TailsOfTheLastBarWrapIntoTheFirst) {
    // A held note ending the song must ring on into the loop's start, not be cut at the end.
    SongScore s;
    s.name = "wrap";
    s.chords = {"C", "C"};
    // One note in two bars of sixteen steps: C5 starts on step 13 of the last bar and is held to
    // the end, so its release can only sound past the loop point.
    s.melody = {"- - - - - - - - - - - - - - - -", "- - - - - - - - - - - - C5 . . ."};
    s.bass = "- - - - - - - - - - - - - - - -";
    // The arpeggio and, below, the echo are switched off, so that sound at the start of the loop
    // can come from nothing but the wrapped release.
    s.arp.gain = 0.0f;
    s.lead.releaseSeconds = 0.2;
    s.echoSteps = 0.0;
    SongResult r = SongRenderer::render(s);
    ASSERT_EQ(r.error, "");
    EXPECT_GT(sm::rms(r.pcm.samples(), 0, frames(0.05)), 0.01);
    // By 0.5 s the 0.2 s release is over and the note has not begun, so the samples must be
    // exactly zero; leftover sound from another voice would show here.
    EXPECT_EQ(sm::rms(r.pcm.samples(), frames(0.5), frames(1.4)), 0.0);
}

TEST(Music, ScoreMistakesAreReportedNotPlayed) {
    const struct {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*spoil)(SongScore&);
    } cases[] = {
        {"short bar", [](SongScore& s) { s.melody[0] = "C5 . ."; }},
        {"bad note", [](SongScore& s) { s.melody[0] = "H5 . . . . . . . . . . . . . . ."; }},
        {"bad chord", [](SongScore& s) { s.chords[0] = "Cmaj13"; }},
        {"chord count", [](SongScore& s) { s.chords.pop_back(); }},
        {"bad degree", [](SongScore& s) { s.bass = "1 . . 2 . . . . . . . . . . . ."; }},
        {"bad drum", [](SongScore& s) { s.drums = {"k...x..........."}; }},
        {"short drum", [](SongScore& s) { s.drums = {"k..."}; }},
    };
    for (const auto& c : cases) {
        // A fresh copy of a working score for each case, so the one mistake made by spoil() is the
        // only reason for an error.
        SongScore s = songScores().front();
        c.spoil(s);
        EXPECT_NE(SongRenderer::render(s).error, "") << c.what;
    }
}

TEST(Notes, ParseNamesAndChords) {
    EXPECT_EQ(parseNote("A4"), 69);
    EXPECT_EQ(parseNote("C5"), 72);
    EXPECT_EQ(parseNote("F#4"), 66);
    EXPECT_EQ(parseNote("Bb3"), 58);
    EXPECT_EQ(parseNote("C#5"), 73);
    // In turn: empty, no octave, lower case, a sharp without octave, an extra digit, an unknown
    // letter, and a flat without octave.
    for (const char* bad : {"", "C", "c5", "C#", "C55", "X4", "Cb"}) {
        EXPECT_FALSE(parseNote(bad)) << bad;
    }
    const auto bbm = parseChord("Bbm");
    ASSERT_TRUE(bbm);
    // Roots count semitones up from C, so B flat is 10 and A is 9.
    EXPECT_EQ(bbm->root, 10);
    // The triad is filled up to four notes with the octave, 12; a seventh chord such as A7 has 10
    // in that place instead.
    EXPECT_EQ(bbm->intervals, (std::vector<int>{0, 3, 7, 12}));
    const auto a7 = parseChord("A7");
    ASSERT_TRUE(a7);
    EXPECT_EQ(a7->root, 9);
    EXPECT_EQ(a7->intervals[3], 10);
    EXPECT_FALSE(parseChord("Hm"));
}

TEST(SampleBuffer, RotatesALoopOntoItsNearestUpwardCrossing) {
    SampleBuffer b(8);
    const float wave[8] = {0.5f, 0.4f, -0.2f, -0.6f, -0.1f, 0.3f, 0.7f, 0.6f};
    for (std::size_t i = 0; i < 8; ++i) {
        b[i] = wave[i];
    }
    // The wave rises through zero once, from -0.1 at index 4 to 0.3 at index 5. Rotating by 5 puts
    // 0.3 first and -0.1 last, so the loop point falls on that crossing.
    EXPECT_EQ(b.rotateToZeroCrossing(4), 5u);
    EXPECT_EQ(b[0], 0.3f);
    EXPECT_EQ(b[7], -0.1f);
}
