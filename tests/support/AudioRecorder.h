#pragma once

#include "engine/media/AudioBackend.h"
#include "engine/media/RecordingAudioBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace tolvane::test {

// Puts a recording back end under AudioEngine while it lives, and gives the previous one
// back afterwards.
class AudioRecorder {
public:
    using Op = engine::RecordingAudioBackend::Op;
    using Call = engine::RecordingAudioBackend::Call;

    AudioRecorder();
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    const std::vector<Call>& calls() const;
    // Calls of one kind, or of one kind for one file.
    size_t count(Op op) const;
    size_t count(Op op, const std::string& file) const;
    // Files played as effects, in order.
    std::vector<std::string> effectsPlayed() const;
    // The file of the last playBackgroundMusic, empty when none.
    std::string lastMusic() const;
    bool isMusicPlaying() const;
    float musicVolume() const;
    void clear();

private:
    engine::RecordingAudioBackend* _recorder = nullptr;
    std::unique_ptr<engine::AudioBackend> _previous;
};

} // namespace tolvane::test
