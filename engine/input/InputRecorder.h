#pragma once

#include "engine/input/InputReplay.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// Writes the input of a run as it reaches the game, in the replay format (--record F): the
// level and seed first, then one line per event, stamped with the frame it was delivered in.
// Each line is written out at once, so a run that crashes keeps what it recorded.
class InputRecorder {
public:
    // Null, with a message on standard error, when the file cannot be created or its header
    // cannot be written.
    // Without a level (the run starts in the menus) the header names only the seed.
    static std::unique_ptr<InputRecorder> create(const std::string& path, std::optional<int> level,
                                                 uint64_t seed);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The frame the following events are delivered in.
    void setFrame(uint64_t frame) { _frame = frame; }
    // Writes the entry with the current frame (its own frame field is ignored).
    void record(InputReplay::Entry entry);
    size_t recorded() const { return _count; }
    // Why a line could not be written (a full disk), or empty while every line was.
    const std::string& failure() const { return _failure; }

private:
    explicit InputRecorder(std::FILE* file) : _file(file) {}

    std::FILE* _file;
    std::string _failure;
    uint64_t _frame = 0;
    size_t _count = 0;
};

} // namespace engine
