/*
 * Writes input entries to a text file for later replay. Creation replaces the file's old content
 * and puts the seed, and the level if given, ahead of the entries; record then adds one line per
 * entry. The recorder owns the open file and closes it when destroyed.
 */
#include "engine/input/InputRecorder.h"

#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<InputRecorder> InputRecorder::create(const std::string& path,
                                                     std::optional<int> level, uint64_t seed) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        std::fprintf(stderr, "tolvane: cannot record into %s (%s)\n", path.c_str(),
                     std::strerror(errno));
        return nullptr;
    }
    std::fprintf(file, "# recorded input, replay with --replay %s\n", path.c_str());
    if (level) {
        std::fprintf(file, "level %d\n", *level);
    }
    std::fprintf(file, "seed %llu\n", static_cast<unsigned long long>(seed));
    // Output is buffered, so without this flush a failed header write could go unnoticed until the
    // first entry.
    if (std::fflush(file) != 0 || std::ferror(file) != 0) {
        std::fprintf(stderr, "tolvane: cannot record into %s (%s)\n", path.c_str(),
                     std::strerror(errno));
        std::fclose(file);
        return nullptr;
    }
    return std::unique_ptr<InputRecorder>(new InputRecorder(file));
}

InputRecorder::~InputRecorder() {
    std::fclose(_file);
}

void InputRecorder::record(InputReplay::Entry entry) {
    entry.frame = _frame;
    // Flushed per entry so earlier lines survive a crash. _failure is tested last, so writing goes
    // on after an error while the first message is kept.
    if ((std::fprintf(_file, "%s\n", InputReplay::format(entry).c_str()) < 0 ||
         std::fflush(_file) != 0) &&
        _failure.empty()) {
        _failure = std::strerror(errno);
    }
    ++_count;
}

} // namespace engine
