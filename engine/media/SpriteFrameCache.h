#pragma once

#include "engine/core/RefPtr.h"
#include "engine/media/SpriteFrame.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

struct PlistSheet;

// Named frames from property-list sprite sheets.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Loads a sheet. The texture is the one given, else the sheet's textureFileName (next to
    // the sheet), else the sheet's name with ".png". Returns false, with a log line naming the
    // file and the reason, when the sheet or its texture cannot be read; no frame is added then.
    // A sheet already loaded is not read again.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // The same from sheet text already in memory (tests, tools).
    bool addSpriteFramesWithString(const std::string& xml, Texture2D* texture,
                                   const std::string& nameForLog);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null, and one log line, for a name no sheet holds.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    size_t getSpriteFrameCount() const { return frames_.size(); }

    void removeSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);

private:
    bool loadSheet(const std::string& plist, const std::string& textureFile, Texture2D* texture);
    // The frames of a parsed sheet that fit the texture; the others are counted in one log line.
    void addFrames(const PlistSheet& sheet, Texture2D& texture, const std::string& nameForLog);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_set<std::string> loadedFiles_;
};

} // namespace engine
