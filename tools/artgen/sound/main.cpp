// soundgen: synthesizes every sound effect and music loop of the pack as mp3.
//
//   soundgen [--report] OUTDIR NAME...
//
// NAME lists the files the build expects; it must match the catalogue exactly, so the build's
// list of outputs and the synthesizer cannot drift apart. --report prints each sound's length
// and level.
#include "tools/artgen/sound/Mp3Encoder.h"
#include "tools/artgen/sound/SoundCatalog.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The pack build runs beside other jobs; a few threads are plenty.
constexpr unsigned kMaxThreads = 4;

// What one worker reports about one sound. A non-empty error marks failure, and main then ignores
// the other fields.
struct Outcome {
    std::string name;
    double seconds = 0.0;
    float peak = 0.0f;
    std::size_t bytes = 0;
    std::string error;
};

// Renders, encodes and writes one sound. Failures come back in the outcome instead of being
// printed, so messages from several threads do not mix and the other sounds still get made.
Outcome produce(const soundgen::SoundEntry& entry, const std::filesystem::path& dir) {
    Outcome o;
    o.name = entry.name;
    soundgen::RenderedSound sound = soundgen::SoundCatalog::render(entry.name);
    if (!sound.error.empty()) {
        o.error = sound.error;
        return o;
    }
    // Measured on the rendered samples, before encoding.
    o.seconds = sound.pcm.seconds();
    o.peak = sound.pcm.peak();
    soundgen::Mp3Result mp3 =
        soundgen::Mp3Encoder::encode(sound.pcm, soundgen::SoundCatalog::kbpsFor(entry.kind));
    if (!mp3.error.empty()) {
        o.error = entry.name + ": " + mp3.error;
        return o;
    }
    const std::filesystem::path target = dir / entry.name;
    // Writing under a temporary name keeps an interrupted write from leaving a cut-short file
    // under the final one. Being in the same directory, it can be renamed without copying.
    const std::filesystem::path partial = dir / (entry.name + ".part");
    {
        // The enclosing block closes the stream before the rename below. A .part file left by an
        // earlier run is overwritten.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(mp3.bytes.data()),
                  std::streamsize(mp3.bytes.size()));
        if (!out) {
            o.error = "cannot write " + partial.string();
            return o;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        o.error = "cannot rename to " + target.string() + ": " + ec.message();
    }
    o.bytes = mp3.bytes.size();
    return o;
}

} // namespace

// Returns 2 for wrong usage, 1 for a list mismatch, an output directory that cannot be made or any
// failed sound, and 0 otherwise.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool report = false;
    // Recognized only as the first argument; anywhere else it would be taken for the directory or
    // a file name.
    if (!args.empty() && args.front() == "--report") {
        report = true;
        args.erase(args.begin());
    }
    if (args.empty()) {
        std::fprintf(stderr, "usage: soundgen [--report] OUTDIR NAME...\n");
        return 2;
    }
    const std::filesystem::path dir = args.front();
    // As a set, a name given twice counts once.
    const std::set<std::string> expected(args.begin() + 1, args.end());

    const std::vector<soundgen::SoundEntry> entries = soundgen::SoundCatalog::entries();
    std::set<std::string> known;
    for (const auto& e : entries) {
        known.insert(e.name);
    }
    // Both directions are checked in full before exiting, so one run shows all differences and
    // nothing is written on a mismatch.
    bool mismatch = false;
    for (const auto& name : expected) {
        if (!known.count(name)) {
            std::fprintf(stderr, "soundgen: the build expects %s, which no recipe makes\n",
                         name.c_str());
            mismatch = true;
        }
    }
    for (const auto& name : known) {
        if (!expected.count(name)) {
            std::fprintf(stderr, "soundgen: %s is made but the build does not list it\n",
                         name.c_str());
            mismatch = true;
        }
    }
    if (mismatch) {
        return 1;
    }

    std::error_code ec;
    // A directory that already exists is not an error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }

    const auto started = std::chrono::steady_clock::now();
    // Sized up front so each worker writes only to its own slot: no lock is needed and the vector
    // never moves.
    std::vector<Outcome> outcomes(entries.size());
    std::atomic<std::size_t> next{0};
    // hardware_concurrency() may return 0 when unknown, which becomes one thread; 16 cores give 4.
    const unsigned threads =
        std::max(1u, std::min(kMaxThreads, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // Each atomic increment hands out an index once, so a thread that finishes a short
            // effect simply takes the next sound. Indices past the end stop the loop.
            for (std::size_t i = next++; i < entries.size(); i = next++) {
                outcomes[i] = produce(entries[i], dir);
            }
        });
    }
    // The outcomes may be read only after all workers have finished; their locals are also
    // captured by reference.
    for (auto& th : pool) {
        th.join();
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    int failures = 0;
    std::size_t bytes = 0;
    // Goes through catalogue order, so the report does not depend on which thread finished first.
    for (const Outcome& o : outcomes) {
        if (!o.error.empty()) {
            std::fprintf(stderr, "soundgen: %s\n", o.error.c_str());
            ++failures;
            continue;
        }
        bytes += o.bytes;
        if (report) {
            std::printf("%-24s %7.3f s  peak %.3f  %7zu bytes\n", o.name.c_str(), o.seconds,
                        double(o.peak), o.bytes);
        }
    }
    std::printf("soundgen: %zu sounds, %zu bytes, %.2f s\n",
                outcomes.size() - std::size_t(failures), bytes, elapsed);
    return failures ? 1 : 0;
}
