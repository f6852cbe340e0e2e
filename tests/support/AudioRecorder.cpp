/*
 * Swaps a recording back end into AudioEngine and answers queries by scanning its call list
 * afresh. The engine takes ownership of the recorder, and a plain pointer kept here reaches it, so
 * the queries hold only while that back end stays installed.
 */
#include "tests/support/AudioRecorder.h"

#include "engine/media/AudioEngine.h"

namespace tolvane::test {

AudioRecorder::AudioRecorder() {
    auto recorder = std::make_unique<engine::RecordingAudioBackend>();
    // Taken before the move below, which leaves the local pointer null.
    _recorder = recorder.get();
    _previous = engine::AudioEngine::setBackend(std::move(recorder));
}

AudioRecorder::~AudioRecorder() {
    // Puts back what the constructor found, so nested recorders must end in reverse order of
    // creation.
    engine::AudioEngine::setBackend(std::move(_previous));
}

const std::vector<AudioRecorder::Call>& AudioRecorder::calls() const {
    return _recorder->calls();
}

size_t AudioRecorder::count(Op op) const {
    size_t n = 0;
    for (const auto& c : calls()) {
        n += c.op == op ? 1 : 0;
    }
    return n;
}

size_t AudioRecorder::count(Op op, const std::string& file) const {
    size_t n = 0;
    for (const auto& c : calls()) {
        n += (c.op == op && c.file == file) ? 1 : 0;
    }
    return n;
}

std::vector<std::string> AudioRecorder::effectsPlayed() const {
    std::vector<std::string> files;
    for (const auto& c : calls()) {
        if (c.op == Op::PlayEffect) {
            files.push_back(c.file);
        }
    }
    return files;
}

std::string AudioRecorder::lastMusic() const {
    // Walks backwards, so the first match is the latest track.
    for (auto it = calls().rbegin(); it != calls().rend(); ++it) {
        if (it->op == Op::PlayMusic) {
            return it->file;
        }
    }
    return {};
}

bool AudioRecorder::isMusicPlaying() const {
    return _recorder->isBackgroundMusicPlaying();
}

float AudioRecorder::musicVolume() const {
    return _recorder->getBackgroundMusicVolume();
}

void AudioRecorder::clear() {
    _recorder->clear();
}

} // namespace tolvane::test
