#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// The designer's loop (--watch): whenever the level's Tiled source changes on disk, it is
// compiled with the level compiler's own code into the writable folder, where the game looks
// first, and the level starts again. A source with errors keeps the running level and prints
// the compiler's message. The files it wrote are removed when the watcher goes, so the packaged
// level is the one played afterwards.
class LevelWatcher {
public:
    // What happens after a rebuild that worked (the real loop restarts the level scene).
    using Restart = std::function<void()>;

    LevelWatcher(int level, std::filesystem::path source, std::string outputFolder,
                 Restart restart);
    ~LevelWatcher();
    LevelWatcher(const LevelWatcher&) = delete;
    LevelWatcher& operator=(const LevelWatcher&) = delete;

    // levels/levelNN.tmx under the working folder, else under `sourceTree`; empty if neither.
    static std::filesystem::path findSource(int level, const std::filesystem::path& sourceTree);

    // Compiles the source now. On success the level's map and object file are written and true
    // is returned; on failure the compiler's message goes to standard error and the files
    // already written stay as they were.
    bool rebuild();
    // Rebuilds and restarts when the source changed since it was last looked at.
    void poll();
    // Polls every kPollSeconds on the Director's scheduler until the watcher goes.
    void start();

    int rebuilds() const { return _rebuilds; }
    const std::string& lastError() const { return _lastError; }

    static constexpr float kPollSeconds = 0.25f;

private:
    struct Stamp {
        std::filesystem::file_time_type time{};
        uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp() const;
    void removeOutputs();

    int _level;
    std::filesystem::path _source;
    std::string _outputFolder;
    Restart _restart;
    Stamp _seen;
    int _rebuilds = 0;
    bool _wrote = false;
    bool _scheduled = false;
    std::string _lastError;
};
