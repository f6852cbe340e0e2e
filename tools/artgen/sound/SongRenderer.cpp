/*
 * Renders a text score into a PCM loop. render checks the score's shape, parses chords, melody and
 * bass into notes timed in steps, and only then synthesises: notes, arpeggio, echo and drums are
 * summed into buffers of exactly the loop's length, with overruns wrapped to the start. Levelling,
 * saturation and rotation come last because they need the full mix. At the first error render
 * returns with its text and without storing any pcm.
 */
#include "tools/artgen/sound/SongRenderer.h"

#include "tools/artgen/sound/Voice.h"

#include <cmath>
#include <sstream>

namespace soundgen {

namespace {

// A short gap before the next note so repeated notes are heard as separate hits.
constexpr double kNoteGapSeconds = 0.012;
// This ramp, 176 frames long, keeps a note from starting with a click.
constexpr double kNoteAttackSeconds = 0.004;
// Vibrato starts after this long and grows over the same time again.
constexpr double kVibratoDelaySeconds = 0.12;
// Gentle saturation that glues the parts together and tames single loud peaks.
constexpr double kSaturation = 1.5;

constexpr float kKickGain = 0.55f;
constexpr float kSnareGain = 0.3f;
constexpr float kHatGain = 0.09f;

// Times are steps from the start of the song, turned into frames only when rendered. The next note
// may start exactly at endStep.
struct NoteEvent {
    int midi = 0;
    double startStep = 0.0;
    double endStep = 0.0;
};

std::vector<std::string> splitTokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> tokens;
    std::string t;
    while (in >> t) {
        tokens.push_back(t);
    }
    return tokens;
}

// Shared by melody and bass: a token either starts a note (its midi number), holds or rests.
enum class TokenKind { Note, Hold, Rest };

// Builds one voice's notes from tokens given in step order. "C5 . . E5 -" yields C5 from 0 to 3
// and E5 from 3 to 4. An open note carries on across bar lines, so the caller must call close
// after the last token or that note is lost.
class NoteCollector {
public:
    void token(TokenKind kind, int midi, double step) {
        switch (kind) {
        case TokenKind::Note:
            close(step);
            current_ = NoteEvent{midi, step, step};
            open_ = true;
            break;
        case TokenKind::Hold:
            // The open note just keeps running; with none open, the step stays silent.
            break;
        case TokenKind::Rest:
            close(step);
            break;
        }
    }
    void close(double step) {
        if (open_) {
            current_.endStep = step;
            notes_.push_back(current_);
            open_ = false;
        }
    }
    const std::vector<NoteEvent>& notes() const { return notes_; }

private:
    std::vector<NoteEvent> notes_;
    NoteEvent current_;
    bool open_ = false;
};

// Adds one note to the ring buffer. The envelope is an exponential decay with a linear attack ramp
// and a linear release once the gate closes. Samples are summed, so a release tail can overlap the
// next note.
void renderNote(SampleBuffer& out, const SongScore& score, const Instrument& ins,
                const NoteEvent& note) {
    const std::size_t start = SongRenderer::stepFrame(score, note.startStep);
    const std::size_t end = SongRenderer::stepFrame(score, note.endStep);
    const std::size_t length = end > start ? end - start : 1;
    const auto gap = std::size_t(kNoteGapSeconds * kSampleRate);
    // At 120 bpm a one-step note of 5513 frames sounds for 5513 - 529 = 4984. Notes of up to 1058
    // frames keep about half their length instead, plus one so the gate is never zero.
    const std::size_t gate = length > 2 * gap ? length - gap : length / 2 + 1;
    // The extra frame keeps the division below valid when the release is zero seconds.
    const auto release = std::size_t(ins.releaseSeconds * kSampleRate) + 1;
    const auto attack = std::size_t(kNoteAttackSeconds * kSampleRate);
    const double hz = midiToHz(note.midi);

    Oscillator osc(ins.wave, ins.duty);
    // A triangle is at its peak at phase 0 and crosses zero at 0.25, so it starts there.
    osc.reset(ins.wave == Wave::Triangle ? 0.25 : 0.0);
    for (std::size_t i = 0; i < gate + release; ++i) {
        const double t = double(i) / kSampleRate;
        double env = std::exp(-ins.decayPerSecond * t);
        if (i < attack) {
            env *= double(i) / double(attack);
        }
        if (i >= gate) {
            env *= 1.0 - double(i - gate) / double(release);
        }
        double f = hz;
        if (ins.vibratoSemitones > 0.0 && t > kVibratoDelaySeconds) {
            // Depth is 0 at 0.12 s, half at 0.18 s and full from 0.24 s on.
            const double depth = ins.vibratoSemitones *
                                 std::fmin(1.0, (t - kVibratoDelaySeconds) / kVibratoDelaySeconds);
            f *= vibratoRatio(depth, ins.vibratoHz, t);
        }
        out.addWrapped(start + i, float(osc.next(f) * env * ins.gain));
    }
}

// Returns an empty string when the shape fits. Later code indexes chords by bar, and bass tokens
// and drum lines by step, without checking again, so this must run first. Melody bars are measured
// in render, where they are split.
std::string checkScore(const SongScore& score) {
    const std::size_t bars = score.melody.size();
    if (bars == 0) {
        return score.name + ": no bars";
    }
    if (score.chords.size() != bars) {
        return score.name + ": " + std::to_string(score.chords.size()) + " chords for " +
               std::to_string(bars) + " bars";
    }
    if (splitTokens(score.bass).size() != std::size_t(SongRenderer::kStepsPerBar)) {
        return score.name + ": the bass rhythm needs 16 steps";
    }
    for (const auto* lines : {&score.drums, &score.lastBarDrums}) {
        for (const std::string& line : *lines) {
            if (line.size() != std::size_t(SongRenderer::kStepsPerBar)) {
                return score.name + ": drum line \"" + line + "\" is not 16 steps";
            }
        }
    }
    return {};
}

// The drum lines over every bar (the fill in the last one); an error for an unknown hit.
std::string mixDrums(SampleBuffer& mix, const SongScore& score) {
    const std::size_t bars = score.melody.size();
    const int steps = SongRenderer::kStepsPerBar;
    // Each drum is rendered once, and the same samples are added at each of its hits.
    const SampleBuffer kick = renderKick();
    const SampleBuffer snare = renderSnare(score.seed);
    const SampleBuffer hat = renderHat(score.seed * 31u + 7u, false);
    const SampleBuffer open = renderHat(score.seed * 17u + 3u, true);
    for (std::size_t bar = 0; bar < bars; ++bar) {
        const auto& lines =
            bar + 1 == bars && !score.lastBarDrums.empty() ? score.lastBarDrums : score.drums;
        // Lines are layers: hits at the same step in different lines sound together.
        for (const std::string& line : lines) {
            for (int s = 0; s < steps; ++s) {
                const SampleBuffer* hit = nullptr;
                float gain = 0.0f;
                switch (line[std::size_t(s)]) {
                case 'k':
                    hit = &kick;
                    gain = kKickGain;
                    break;
                case 's':
                    hit = &snare;
                    gain = kSnareGain;
                    break;
                case 'h':
                    hit = &hat;
                    gain = kHatGain;
                    break;
                case 'o':
                    hit = &open;
                    gain = kHatGain;
                    break;
                case '.':
                    break;
                default:
                    return score.name + ": bad drum \"" + line + "\"";
                }
                if (hit) {
                    const std::size_t at =
                        SongRenderer::stepFrame(score, double(bar * steps + std::size_t(s)));
                    for (std::size_t i = 0; i < hit->size(); ++i) {
                        mix.addWrapped(at + i, (*hit)[i] * gain * score.drumGain);
                    }
                }
            }
        }
    }
    return {};
}

} // namespace

// Reads a letter, an optional # or b and one octave digit into a midi number. C4 gives 12 * (4 +
// 1) + 0 = 60, and Bb3 gives 12 * 4 + 10 = 58.
std::optional<int> parseNote(const std::string& token) {
    static constexpr int kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') {
        return std::nullopt;
    }
    int semitone = kLetterSemitone[token[0] - 'A'];
    std::size_t i = 1;
    if (token[i] == '#') {
        ++semitone;
        ++i;
    } else if (token[i] == 'b') {
        --semitone;
        ++i;
    }
    // The length is tested first, so "C#" without an octave is rejected before token[2] is looked
    // at.
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '8') {
        return std::nullopt;
    }
    return 12 * (token[i] - '0' + 1) + semitone;
}

// Splits a symbol into root and quality: Bbm7 gives root 10 and intervals 0, 3, 7, 10. Each known
// quality fills four intervals, and render reads the second and third for the bass.
std::optional<Chord> parseChord(const std::string& symbol) {
    const bool accidental = symbol.size() > 1 && (symbol[1] == '#' || symbol[1] == 'b');
    const std::size_t rootLength = accidental ? 2 : 1;
    // The added octave only satisfies parseNote and drops out in the modulo. An empty symbol fails
    // here, before the next substr could throw.
    const auto root = parseNote(symbol.substr(0, rootLength) + "4");
    if (!root) {
        return std::nullopt;
    }
    const std::string quality = symbol.substr(rootLength);
    Chord chord;
    chord.root = *root % 12;
    if (quality.empty()) {
        chord.intervals = {0, 4, 7, 12};
    } else if (quality == "m") {
        chord.intervals = {0, 3, 7, 12};
    } else if (quality == "7") {
        chord.intervals = {0, 4, 7, 10};
    } else if (quality == "m7") {
        chord.intervals = {0, 3, 7, 10};
    } else if (quality == "dim") {
        chord.intervals = {0, 3, 6, 9};
    } else if (quality == "sus4") {
        chord.intervals = {0, 5, 7, 12};
    } else {
        return std::nullopt;
    }
    return chord;
}

// A step is a quarter of a beat, 5512.5 frames at 120 bpm. The absolute position is rounded, so
// step 1 is 5513 and step 2 is 11025, and errors do not add up over the song.
std::size_t SongRenderer::stepFrame(const SongScore& score, double step) {
    const double framesPerStep = 60.0 * kSampleRate / (score.bpm * 4.0);
    return std::size_t(std::llround(step * framesPerStep));
}

std::size_t SongRenderer::loopFrames(const SongScore& score) {
    return stepFrame(score, double(score.melody.size() * kStepsPerBar));
}

SongResult SongRenderer::render(const SongScore& score) {
    SongResult result;
    result.error = checkScore(score);
    if (!result.error.empty()) {
        return result;
    }
    const std::size_t bars = score.melody.size();
    const double totalSteps = double(bars * kStepsPerBar);
    std::vector<Chord> chords;
    for (const std::string& symbol : score.chords) {
        auto chord = parseChord(symbol);
        if (!chord) {
            result.error = score.name + ": unknown chord \"" + symbol + "\"";
            return result;
        }
        chords.push_back(*chord);
    }

    // Melody and bass notes from their tokens.
    NoteCollector melody;
    NoteCollector bass;
    const std::vector<std::string> bassTokens = splitTokens(score.bass);
    for (std::size_t bar = 0; bar < bars; ++bar) {
        const std::vector<std::string> tokens = splitTokens(score.melody[bar]);
        if (tokens.size() != std::size_t(kStepsPerBar)) {
            result.error = score.name + ": bar " + std::to_string(bar + 1) + " has " +
                           std::to_string(tokens.size()) + " steps";
            return result;
        }
        // Melody and bass advance together, one token each per step. The bass rhythm repeats in
        // each bar while its pitches follow that bar's chord.
        for (int s = 0; s < kStepsPerBar; ++s) {
            const double step = double(bar * kStepsPerBar + std::size_t(s));
            const std::string& t = tokens[std::size_t(s)];
            if (t == ".") {
                melody.token(TokenKind::Hold, 0, step);
            } else if (t == "-") {
                melody.token(TokenKind::Rest, 0, step);
            } else if (auto midi = parseNote(t)) {
                melody.token(TokenKind::Note, *midi, step);
            } else {
                result.error = score.name + ": bad note \"" + t + "\"";
                return result;
            }

            const std::string& b = bassTokens[std::size_t(s)];
            const Chord& chord = chords[bar];
            // Octave 2 and an A chord give 12 * 3 + 9 = 45.
            const int base = 12 * (score.bassOctave + 1) + chord.root;
            if (b == ".") {
                bass.token(TokenKind::Hold, 0, step);
            } else if (b == "-") {
                bass.token(TokenKind::Rest, 0, step);
            } else if (b == "1" || b == "3" || b == "5" || b == "8") {
                // "8" is a fixed 12 because the chord's fourth interval can be 10 or 9. "3" and
                // "5" follow the chord, so on sus4 the "3" is 5 semitones up.
                const int offset = b == "1"   ? 0
                                   : b == "3" ? chord.intervals[1]
                                   : b == "5" ? chord.intervals[2]
                                              : 12;
                bass.token(TokenKind::Note, base + offset, step);
            } else {
                result.error = score.name + ": bad bass degree \"" + b + "\"";
                return result;
            }
        }
    }
    // Stores a note still held at the last step.
    melody.close(totalSteps);
    bass.close(totalSteps);

    const std::size_t frames = loopFrames(score);
    SampleBuffer mixBuf(frames);
    // The melody gets its own buffer so the echo below repeats it alone.
    SampleBuffer lead(frames);
    for (const NoteEvent& n : melody.notes()) {
        renderNote(lead, score, score.lead, n);
    }
    for (const NoteEvent& n : bass.notes()) {
        renderNote(mixBuf, score, score.bassVoice, n);
    }
    // Arpeggio: the chord's notes upwards, over and over.
    if (score.arp.gain > 0.0f) {
        for (std::size_t bar = 0; bar < bars; ++bar) {
            const Chord& chord = chords[bar];
            int k = 0;
            // k restarts in each bar, so each chord begins on its root. A C chord at two steps per
            // note plays 0, 4, 7, 12 twice.
            for (int s = 0; s < kStepsPerBar; s += score.arpStepsPerNote, ++k) {
                const double step = double(bar * kStepsPerBar + std::size_t(s));
                const int midi = 12 * (score.arpOctave + 1) + chord.root +
                                 chord.intervals[std::size_t(k) % chord.intervals.size()];
                renderNote(mixBuf, score, score.arp,
                           NoteEvent{midi, step, step + score.arpStepsPerNote});
            }
        }
    }
    mixBuf.mix(lead, 0, 1.0f);
    if (score.echoSteps > 0.0) {
        const std::size_t delay = stepFrame(score, score.echoSteps);
        for (std::size_t i = 0; i < frames; ++i) {
            // Reading from lead and not the mix gives a single repeat, with no echo of the echo.
            // Echoes of the last notes land at the loop's start.
            mixBuf.addWrapped(i + delay, lead[i] * score.echoGain);
        }
    }

    result.error = mixDrums(mixBuf, score);
    if (!result.error.empty()) {
        return result;
    }

    // A peak of 1 going in makes the amount of saturation independent of how loud the parts add up
    // to.
    mixBuf.normalizePeak(1.0f);
    const float norm = float(std::tanh(kSaturation));
    for (std::size_t i = 0; i < frames; ++i) {
        // Dividing by tanh(1.5), about 0.905, maps 1 back to 1, while 0.5 rises to about 0.70.
        mixBuf[i] = float(std::tanh(kSaturation * mixBuf[i])) / norm;
    }
    mixBuf.normalizePeak(kPeak);
    // Must come after all mixing, since step positions count from the unrotated start.
    mixBuf.rotateToZeroCrossing(std::size_t(kCrossingWindowSeconds * kSampleRate));
    result.pcm = std::move(mixBuf);
    return result;
}

} // namespace soundgen
