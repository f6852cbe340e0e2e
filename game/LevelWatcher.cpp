/*
 * Watches one level source by its write time and size, and recompiles it when either differs from
 * the last look. A poll compares the current stamp with the remembered one, rebuild() compiles and
 * writes the object file and the map, and only a rebuild that worked calls the restart callback.
 * The scheduled callback holds a pointer to the watcher, so the destructor unschedules it before
 * it removes the written files.
 */
#include "game/LevelWatcher.h"

#include "engine/system/Director.h"
#include "engine/system/Scheduler.h"
#include "levelformat/LevelFile.h"
#include "levelformat/LevelSource.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Pads to two digits: level 7 with "bin" gives level07.bin.
std::string levelName(int level, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.%s", level, extension);
    return name;
}

// Written beside and then renamed over, so the game never reads half a file.
bool writeWhole(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".watch-tmp";
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    return !ec;
}

} // namespace

LevelWatcher::LevelWatcher(int level, fs::path source, std::string outputFolder, Restart restart)
    : _level(level), _source(std::move(source)), _outputFolder(std::move(outputFolder)),
      _restart(std::move(restart)) {}

LevelWatcher::~LevelWatcher() {
    if (_scheduled) {
        engine::Director::getInstance()->getScheduler()->unschedule("level-watch", this);
    }
    removeOutputs();
}

fs::path LevelWatcher::findSource(int level, const fs::path& sourceTree) {
    const fs::path relative = fs::path("levels") / levelName(level, "tmx");
    std::error_code ec;
    // An empty base is skipped, as when the working folder cannot be read; joined to it, the
    // relative path would be looked up in the working folder after all.
    for (const fs::path& base : {fs::current_path(ec), sourceTree}) {
        if (!base.empty() && fs::is_regular_file(base / relative, ec)) {
            return base / relative;
        }
    }
    return {};
}

// A source that cannot be read gets a stamp as well, with size 0, so its disappearance counts as
// one change and not as a new one at each poll.
LevelWatcher::Stamp LevelWatcher::stamp() const {
    std::error_code ec;
    Stamp s;
    s.time = fs::last_write_time(_source, ec);
    s.size = ec ? 0 : fs::file_size(_source, ec);
    return s;
}

bool LevelWatcher::rebuild() {
    // Taken before the source is read, so an edit saved during the compile still differs at the
    // next poll. It is kept on failure too, so a broken source is reported once and not four times
    // a second.
    _seen = stamp();
    std::ifstream in(_source, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto result = in ? LevelSource::compileText(text.str(), _source.string())
                           : LevelSourceResult{{}, {}, _source.string() + ": cannot be read"};
    for (const auto& w : result.warnings) {
        std::fprintf(stderr, "levelc: warning: %s\n", w.c_str());
    }
    if (!result.ok()) {
        _lastError = result.error;
        std::fprintf(stderr, "levelc: error: %s (the running level stays)\n", result.error.c_str());
        return false;
    }
    const auto records = LevelFile::write(result.records);
    const std::string bin(records.begin(), records.end());
    const std::string folder =
        _outputFolder.empty() || _outputFolder.back() == '/' ? _outputFolder : _outputFolder + "/";
    // Set before the first write, so that a pair of which only one file was written is still
    // removed.
    _wrote = true;
    if (!writeWhole(folder + levelName(_level, "bin"), bin) ||
        !writeWhole(folder + levelName(_level, "tmx"), text.str())) {
        _lastError = "cannot write the rebuilt level into " + folder;
        std::fprintf(stderr, "tolvane: --watch: %s\n", _lastError.c_str());
        return false;
    }
    _lastError.clear();
    ++_rebuilds;
    std::fprintf(stderr, "tolvane: --watch: level %d rebuilt from %s (%zu records)\n", _level,
                 _source.string().c_str(), result.records.size());
    return true;
}

void LevelWatcher::poll() {
    if (stamp() == _seen) {
        return;
    }
    if (rebuild() && _restart) {
        _restart();
    }
}

void LevelWatcher::start() {
    _scheduled = true;
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { poll(); }, this,
                                                              kPollSeconds, false, "level-watch");
}

// Without a write of its own the watcher leaves files of these names alone. The error code keeps a
// missing file from throwing out of the destructor.
void LevelWatcher::removeOutputs() {
    if (!_wrote) {
        return;
    }
    const std::string folder =
        _outputFolder.empty() || _outputFolder.back() == '/' ? _outputFolder : _outputFolder + "/";
    std::error_code ec;
    fs::remove(folder + levelName(_level, "bin"), ec);
    fs::remove(folder + levelName(_level, "tmx"), ec);
}
