/*
 * Holds the music as plain data: each theme function fills a SongScore, and songScores() gathers
 * them into one shared list. Instruments come from three small helpers, and a song then adjusts
 * single fields, so such changes must follow the helper call or be overwritten. Fields a song
 * leaves alone keep the SongScore defaults, such as an arpeggio in octave 4 and a lead echo after
 * three steps. The text is not checked here. The name serves both as the mp3 file name and as the
 * key by which SoundCatalog finds the song.
 */
#include "tools/artgen/sound/Songs.h"

namespace soundgen {

namespace {

// A sustained voice: at a decay of 1.2 an exponential fade still leaves about 55% of the level
// after half a second, so held melody notes carry. The vibrato argument sets only the depth in
// semitones; the speed stays at the struct's 5.5 Hz.
Instrument pulseLead(double duty, float gain, double vibrato) {
    Instrument i;
    i.wave = Wave::Pulse;
    i.duty = duty;
    i.gain = gain;
    i.decayPerSecond = 1.2;
    i.releaseSeconds = 0.06;
    i.vibratoSemitones = vibrato;
    return i;
}

Instrument pluck(double duty, float gain) {
    Instrument i;
    i.wave = Wave::Pulse;
    i.duty = duty;
    i.gain = gain;
    i.decayPerSecond = 9.0;
    i.releaseSeconds = 0.03;
    return i;
}

// The slowest fade of the three helpers, because bass patterns may hold a note for long: eight
// steps at 84 bpm last 1.43 s, and about 32% of the level remains.
Instrument triangleBass(float gain) {
    Instrument i;
    i.wave = Wave::Triangle;
    i.gain = gain;
    i.decayPerSecond = 0.8;
    i.releaseSeconds = 0.03;
    return i;
}

// Menus: sunny C major, a bouncing tune that invites to play.
SongScore mainTheme() {
    SongScore s;
    s.name = "music_main.mp3";
    // A step is a sixteenth note, here 60 / 120 / 4 = 0.125 s, so eight bars of sixteen steps make
    // a loop of 16 s. The echo is counted in steps and moves with the tempo: the default three are
    // 0.375 s.
    s.bpm = 120.0;
    // Chords and melody bars pair up by position, so a new bar needs an entry in both lists. The
    // closing G is the dominant of C and leads back to the first bar.
    s.chords = {"C", "G", "Am", "F", "C", "G", "F", "G"};
    s.melody = {
        "C5 . E5 . G5 . . . E5 . G5 . C6 . . .",  "B5 . . . G5 . D5 . G5 . . . B4 . . -",
        "A4 . C5 . E5 . . . C5 . E5 . A5 . . .",  "G5 . F5 . E5 . D5 . C5 . . . - . . .",
        "E5 . E5 . G5 . E5 . C6 . . . B5 . A5 .", "G5 . . . D5 . . . G5 . A5 . B5 . . .",
        "A5 . . . F5 . A5 . G5 . F5 . E5 . D5 .", "D5 . E5 . F5 . D5 . G5 . . . - . . .",
    };
    // One bar of degrees serves every chord: "5" means G in the C bars and D in the G bars.
    s.bass = "1 . . 1 5 . . . 1 . . 1 5 . 8 .";
    s.drums = {"k.....k.k.......", "....s.......s...", "h.h.h.h.h.h.h.h."};
    // These lines replace the whole pattern, so the unchanged kick line is repeated. Counting
    // steps from 0, the hats stop after step 10 and the snare hits 12, 14 and 15.
    s.lastBarDrums = {"k.....k.k.......", "....s.......s.ss", "h.h.h.h.h.h....."};
    s.lead = pulseLead(0.5, 0.30f, 0.15);
    s.arp = pluck(0.125, 0.07f);
    s.bassVoice = triangleBass(0.45f);
    s.seed = 11;
    return s;
}

// Levels 1 to 9: bright G major, an adventure setting out.
SongScore levelOneTheme() {
    SongScore s;
    s.name = "music_level1x.mp3";
    s.bpm = 132.0;
    s.chords = {"G", "D", "Em", "C", "G", "D", "C", "D"};
    s.melody = {
        "G4 . B4 . D5 . G5 . . . F#5 . G5 . A5 .", "F#5 . . . D5 . . . A4 . D5 . F#5 . . .",
        "E5 . . . B4 . E5 . G5 . . . F#5 . E5 .",  "E5 . D5 . C5 . . . G4 . . . - . . .",
        "B4 . D5 . G5 . . . B5 . A5 . G5 . . .",   "A5 . . . F#5 . D5 . F#5 . A5 . D6 . . .",
        "C6 . B5 . A5 . G5 . E5 . G5 . A5 . . .",  "F#5 . . . A5 . . . D5 . E5 . F#5 . . .",
    };
    s.bass = "1 . 8 . 1 . 8 . 1 . 8 . 5 . 8 .";
    s.drums = {"k.......k.k.....", "....s.......s...", "hhh.hhh.hhh.hhh."};
    s.lastBarDrums = {"k.......k.k.....", "....s.......ssss", "hhh.hhh.hhh....."};
    s.lead = pulseLead(0.25, 0.28f, 0.2);
    s.arp = pluck(0.5, 0.06f);
    s.bassVoice = triangleBass(0.45f);
    s.seed = 23;
    return s;
}

// Levels 11 onwards: A minor and pushing, the road gets harder.
SongScore levelTwoTheme() {
    SongScore s;
    s.name = "music_level2x.mp3";
    s.bpm = 140.0;
    // The last chord is E major, not minor: its G#, also in the last melody bar, pulls back to Am.
    s.chords = {"Am", "F", "C", "G", "Am", "F", "G", "E"};
    s.melody = {
        "A4 . . C5 . . E5 . D5 . C5 . D5 . E5 .", "F5 . . E5 . . C5 . A4 . . . C5 . . .",
        "G4 . . C5 . . E5 . G5 . E5 . D5 . C5 .", "D5 . . . B4 . G4 . B4 . D5 . G5 . . .",
        "E5 . . A5 . . E5 . C5 . E5 . A5 . B5 .", "C6 . . A5 . . F5 . A5 . . . C6 . . .",
        "B5 . . G5 . . D5 . G5 . B5 . D6 . . .",  "B5 . . . G#5 . . . E5 . . . - . . .",
    };
    s.bass = "1 . 1 8 1 . 1 8 1 . 1 8 5 . 5 8";
    // The hats fall on steps 2, 6, 10 and 14, halfway between the kicks.
    s.drums = {"k...k...k...k...", "....s.......s...", "..h...h...h...h."};
    s.lastBarDrums = {"k...k...k...k...", "....s.......s.ss", "..h...h...o....."};
    s.lead = pulseLead(0.5, 0.26f, 0.12);
    s.arp = pluck(0.25, 0.06f);
    // A plucked pulse instead of the triangle. Slowing its fade to 4.0 leaves about 65% of the
    // level after one step of 0.107 s.
    s.bassVoice = pluck(0.5, 0.22f);
    s.bassVoice.decayPerSecond = 4.0;
    s.seed = 37;
    return s;
}

// Level 10, the first boss: D harmonic minor, restless sixteenths underneath.
SongScore levelTenTheme() {
    SongScore s;
    s.name = "music_level10.mp3";
    s.bpm = 150.0;
    // A and A7 are major chords: their C# is the raised seventh of D harmonic minor, and the
    // melody uses it in those bars.
    s.chords = {"Dm", "Dm", "Bb", "A", "Dm", "Gm", "A", "A7"};
    s.melody = {
        "D5 . . . F5 . . . A5 . . . G5 . F5 .",     "E5 . F5 . E5 . D5 . C#5 . . . A4 . . .",
        "D5 . . . F5 . . . Bb5 . . . A5 . G5 .",    "A5 . . . . . . . E5 . . . C#5 . . .",
        "D6 . . . A5 . . . F5 . . . D5 . . .",      "G5 . . . Bb5 . . . D6 . . . C6 . Bb5 .",
        "A5 . G5 . F5 . E5 . F5 . E5 . D5 . C#5 .", "E5 . . . A4 . . . C#5 . E5 . A5 . . .",
    };
    // No step is held, so a new bass note starts every 0.1 s.
    s.bass = "1 1 1 1 1 1 1 1 1 1 1 1 8 8 5 5";
    s.drums = {"k.k...k.k.k...k.", "....s.......s...", "hhhhhhhhhhhhhhhh"};
    s.lastBarDrums = {"k.k...k.k.k.k.k.", "....s.......ssss", "hhhhhhhhhhhh...."};
    s.lead = pulseLead(0.25, 0.27f, 0.25);
    s.arp = pluck(0.125, 0.05f);
    s.arpOctave = 5;
    s.bassVoice = pluck(0.5, 0.2f);
    s.bassVoice.decayPerSecond = 6.0;
    // The melody notes start on even steps, so an echo two steps later stays on the eighth-note
    // grid; three steps would fall between.
    s.echoSteps = 2.0;
    s.seed = 41;
    return s;
}

// Level 20, the second boss: E Phrygian, dark and sparse, a hall with an echo.
SongScore levelTwentyTheme() {
    SongScore s;
    s.name = "music_level20.mp3";
    s.bpm = 138.0;
    s.chords = {"Em", "F", "Em", "D", "Em", "F", "G", "F"};
    // The F# in the fourth bar is the third of the D chord; elsewhere the F stays natural, as the
    // mode asks.
    s.melody = {
        "E5 . . . . . B4 . . . E5 . F5 . . .", "G5 . . . F5 . . . E5 . . . C5 . . .",
        "B4 . . . E5 . . . G5 . . . B5 . . .", "A5 . . . F#5 . . . D5 . . . - . . .",
        "E6 . . . B5 . . . G5 . . . E5 . . .", "F5 . . . A5 . . . C6 . . . A5 . . .",
        "B5 . . . G5 . . . D5 . . . G5 . . .", "F5 . . . E5 . . . F5 . . . - . . .",
    };
    s.bass = "1 . . 1 . . 1 . 1 . . 1 . . 5 .";
    s.drums = {"k.....k...k.....", "........s.......", "h...h...h...h..."};
    s.lastBarDrums = {"k.....k...k.k.k.", "........s...s...", "h...h...h...o..."};
    // The next two lines replace the wave and the gain of 0.3; the fade, release and vibrato depth
    // set here remain.
    s.lead = pulseLead(0.125, 0.3f, 0.3);
    s.lead.wave = Wave::Saw;
    s.lead.gain = 0.22f;
    s.arp = pluck(0.25, 0.05f);
    s.arpStepsPerNote = 2;
    s.bassVoice = triangleBass(0.5f);
    // Three steps, 0.33 s at this tempo, is also the default; the stronger echo comes from raising
    // echoGain above its default 0.25.
    s.echoSteps = 3.0;
    s.echoGain = 0.4f;
    s.seed = 53;
    return s;
}

// Level 30, the last boss: C minor at full speed, the big finale.
SongScore levelThirtyTheme() {
    SongScore s;
    s.name = "music_level30.mp3";
    s.bpm = 160.0;
    // G is major, so its bars use B natural while the others keep Bb.
    s.chords = {"Cm", "Ab", "Bb", "G", "Cm", "Ab", "Fm", "G"};
    s.melody = {
        "C5 . Eb5 . G5 . C6 . . . Bb5 . G5 . Eb5 .",  "Ab5 . . . G5 . . . Eb5 . C5 . Eb5 . . .",
        "F5 . . . D5 . Bb4 . D5 . F5 . Bb5 . . .",    "B5 . . . G5 . . . D5 . . . G5 . . .",
        "C6 . . . G5 . . . Eb6 . . . D6 . C6 .",      "C6 . . . Ab5 . . . Eb5 . . . Ab5 . . .",
        "F5 . Ab5 . C6 . Ab5 . F5 . Ab5 . C6 . F6 .", "D6 . . . B5 . . . G5 . . . B5 . D6 .",
    };
    s.bass = "1 8 1 8 1 8 1 8 1 8 1 8 1 8 1 8";
    s.drums = {"k...k...k...k.k.", "....s.......s...", "h.h.h.h.h.h.h.h."};
    s.lastBarDrums = {"k...k...k...k.k.", "....s.......s.ss", "h.h.h.h.o......."};
    s.lead = pulseLead(0.5, 0.26f, 0.2);
    s.arp = pluck(0.25, 0.06f);
    s.arpOctave = 5;
    s.bassVoice = pluck(0.5, 0.2f);
    s.bassVoice.decayPerSecond = 5.0;
    s.echoSteps = 2.0;
    s.seed = 67;
    return s;
}

// A level won: F major fanfare, marching and proud.
SongScore winTheme() {
    SongScore s;
    s.name = "music_win.mp3";
    s.bpm = 126.0;
    s.chords = {"F", "Bb", "C", "F", "Dm", "Bb", "C", "C7"};
    s.melody = {
        "C5 . F5 . A5 . C6 . . . A5 . C6 . . .",  "D6 . . . Bb5 . . . F5 . . . D5 . . .",
        "E5 . G5 . C6 . . . Bb5 . A5 . G5 . . .", "A5 . . . F5 . . . C5 . . . F5 . . .",
        "D5 . F5 . A5 . D6 . . . C6 . A5 . . .",  "Bb5 . . . D6 . . . F6 . . . D6 . . .",
        "C6 . . . E5 . G5 . C6 . D6 . E6 . . .",  "F6 . . . . . . . E6 . . . G5 . . .",
    };
    s.bass = "1 . . . 5 . . . 8 . . . 5 . . .";
    s.drums = {"k.......k.......", "....s.......s.s.", "h.h.h.h.h.h.h.h."};
    s.lastBarDrums = {"k.......k.......", "....s.......ssss", "h.h.h.h.o......."};
    s.lead = pulseLead(0.25, 0.3f, 0.15);
    s.arp = pluck(0.5, 0.06f);
    // Arpeggio notes come every second step, 0.24 s apart instead of 0.12 s.
    s.arpStepsPerNote = 2;
    s.bassVoice = triangleBass(0.45f);
    s.seed = 71;
    return s;
}

// A level lost: slow A minor, a sigh rather than a march.
SongScore lostTheme() {
    SongScore s;
    s.name = "music_lost.mp3";
    s.bpm = 84.0;
    // Four bars instead of eight; at 84 bpm they last about 11.4 s.
    s.chords = {"Am", "F", "Dm", "E"};
    s.melody = {
        "E5 . . . . . . . C5 . . . A4 . . .",
        "F5 . . . . . . . E5 . . . C5 . . .",
        "D5 . . . F5 . . . A4 . . . D5 . . .",
        "B4 . . . . . . . G#4 . . . . . . .",
    };
    s.bass = "1 . . . . . . . 5 . . . . . . .";
    // With no lastBarDrums given, this pattern also plays in the last bar, without a fill.
    s.drums = {"k.......k.......", "....h.......h..."};
    s.lead = pulseLead(0.5, 0.3f, 0.25);
    s.lead.wave = Wave::Triangle;
    s.lead.gain = 0.45f;
    s.lead.decayPerSecond = 0.6;
    s.lead.releaseSeconds = 0.15;
    s.arp = pluck(0.25, 0.05f);
    s.arp.decayPerSecond = 4.0;
    s.arpStepsPerNote = 2;
    s.arpOctave = 4;
    s.bassVoice = triangleBass(0.45f);
    // Four steps are one beat, about 0.71 s.
    s.echoSteps = 4.0;
    s.echoGain = 0.35f;
    s.drumGain = 0.6f;
    s.seed = 83;
    return s;
}

} // namespace

const std::vector<SongScore>& songScores() {
    // Built once, on the first call, even if several threads arrive together, and kept until the
    // program ends, so callers may hold the reference. The order here is the order in which
    // SoundCatalog lists the songs.
    static const std::vector<SongScore> scores = {
        mainTheme(),        levelOneTheme(),    levelTwoTheme(), levelTenTheme(),
        levelTwentyTheme(), levelThirtyTheme(), winTheme(),      lostTheme(),
    };
    return scores;
}

} // namespace soundgen
