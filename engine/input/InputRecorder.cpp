/*
 * Writes a replay file: create() puts the header, and record() appends one flushed line per event.
 */
#include "engine/input/InputRecorder.h"

#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<InputRecorder> InputRecorder::create(const std::string& path,
                                                     std::optional<int> level, uint64_t seed) {
    // An existing file at this path is emptied.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        std::fprintf(stderr, "tolvane: cannot record into %s (%s)\n", path.c_str(),
                     std::strerror(errno));
        return nullptr;
    }
    // The replay parser drops this line as a comment.
    std::fprintf(file, "# recorded input, replay with --replay %s\n", path.c_str());
    if (level) {
        std::fprintf(file, "level %d\n", *level);
    }
    std::fprintf(file, "seed %llu\n", static_cast<unsigned long long>(seed));
    std::fflush(file);
    return std::unique_ptr<InputRecorder>(new InputRecorder(file));
}

InputRecorder::~InputRecorder() {
    // The recorder owns the file from construction on.
    std::fclose(_file);
}

void InputRecorder::record(InputReplay::Entry entry) {
    // The parameter is a copy, so the caller's entry keeps its frame.
    entry.frame = _frame;
    std::fprintf(_file, "%s\n", InputReplay::format(entry).c_str());
    std::fflush(_file);
    ++_count;
}

} // namespace engine
