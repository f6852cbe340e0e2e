#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Packaged assets (read-only, found through search paths) and the writable folder. Names that
// come from outside input never leave the folder they are meant for: relative lookups reject
// absolute paths and ".." components.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // Root of the packaged assets: env TOLVANE_ASSET_DIR, else share/tolvane beside the
    // program's bin folder (an installed game), else the build's asset pack, else the
    // installed data folder. Always ends with '/'.
    const std::string& getAssetRoot() const { return assetRoot_; }
    void setAssetRoot(const std::string& dir);

    // Search paths are tried in order; relative ones are taken from the asset root.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Full path of a relative name found in the search paths; empty when not found or when
    // the name is unsafe (absolute, or with a ".." component).
    std::string fullPathForFilename(const std::string& name) const;

    // These take an absolute path as given (the caller built it), or resolve a relative name
    // through fullPathForFilename.
    bool isFileExist(const std::string& path) const;
    std::vector<uint8_t> getDataFromFile(const std::string& path) const;
    std::string getStringFromFile(const std::string& path) const;
    // As getDataFromFile, but never more than the first maxBytes bytes.
    std::vector<uint8_t> getDataFromFile(const std::string& path, size_t maxBytes) const;
    // Size in bytes of a regular file, or -1 when there is none.
    int64_t getFileSize(const std::string& path) const;

    // The writable folder, with a trailing '/', created on first use: the folder set here
    // (--data-dir), else $XDG_DATA_HOME/tolvane, else ~/.local/share/tolvane.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);
    // Changes whenever the writable folder may have changed (set, or a new FileUtils).
    static uint64_t getWritablePathVersion();
    // Full path of a relative name inside the writable folder; empty when the name is unsafe.
    std::string getWritableFilePath(const std::string& name) const;

    // Atomic writes (temporary file, then rename). A relative path is taken inside the
    // writable folder. Returns false (with a log line) on failure.
    bool writeStringToFile(const std::string& content, const std::string& path) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const;
    bool writeBytesToFile(const void* bytes, size_t size, const std::string& path) const;

    bool removeFile(const std::string& path) const;
    bool createDirectory(const std::string& path) const;

    // True for a relative name without ".." components, empty parts aside.
    static bool isSafeRelativeName(std::string_view name);
    static bool isAbsolutePath(std::string_view path) { return !path.empty() && path[0] == '/'; }

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;
    ~FileUtils();

private:
    FileUtils();
    std::string resolveForRead(const std::string& path) const;
    std::string resolveForWrite(const std::string& path) const;
    static std::string defaultAssetRoot();
    static std::string defaultWritablePath();

    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::string warnedWritable_;
    mutable bool writableReady_ = false;
};

} // namespace engine
