#pragma once
// The shared cache of sprite frames by name, filled from sprite sheets.
//
// Sheet format (JSON, our own), e.g. "zezuSprites.plist" (suffixed per device class like images):
//   {"texture": "zezuSprites.png",
//    "frames": {"dot.png": {"x": 0, "y": 0, "w": 40, "h": 40}, ...}}
// "texture" is a plain file name in the sheet's folder, taken as it is (a suffixed sheet names its
// suffixed texture). Frame rectangles are in pixels of that texture, x and y from its top-left.
// The texture's content scale is the sheet's (see ResourceLocator). Other fields are ignored.
//
// Bad sheets lose nothing else: a missing or damaged sheet is one log line and adds no frames; a
// frame with a bad rectangle (or one reaching beyond 8192 pixels, larger than any texture) is
// logged and skipped; a missing texture gives one small placeholder texture as big as the
// biggest frame (at most 1024 pixels a side) and every frame shows its corner, so the frames
// keep their sizes and show the checkerboard.
//
// Frames stay until they are removed explicitly: the director's cache purge leaves them alone,
// because the sheets loaded at start-up must survive every change of scene. Textures of loaded
// frames therefore stay in the texture cache too.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fw/SpriteFrame.h"

namespace fw {

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Loads a sheet once (later calls do nothing while all its frames are still in); true when its
    // frames are in.
    bool addSpriteFramesWithFile(const std::string& sheet);
    // Reads only the sheet's frame names now: its texture is decoded, and its frames made, when one
    // of them is first asked for (spriteFrameByName). Start-up registers its sheets this way, so
    // no image is decoded before a scene needs it. False (logged) when the sheet cannot be read.
    bool addSpriteFramesWithFileWhenNeeded(const std::string& sheet);
    // Starts decoding the sheet's texture ahead of need, off the main thread (see
    // TextureCache::prefetchImage), for a later addSpriteFramesWithFile; kept while the returned
    // hold lives. Null when the sheet is loaded or cannot be read (its loading says why).
    std::shared_ptr<void> prefetchSheetTexture(const std::string& sheet);
    // Loaded, or registered to load when needed.
    bool isSheetLoaded(const std::string& sheet) const { return sheets_.count(sheet) != 0 || deferred_.count(sheet) != 0; }
    // Adds or replaces one frame.
    void addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name);

    // nullptr, with one log line per name, when no frame has that name. A frame of a sheet
    // registered to load when needed loads that sheet.
    std::shared_ptr<SpriteFrame> spriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0 || waiting_.count(name) != 0; }
    std::size_t frameCount() const { return frames_.size(); }

    void removeSpriteFrameByName(const std::string& name);
    // The frames that sheet added (those not replaced since), and the sheet counts as unloaded.
    void removeSpriteFramesFromFile(const std::string& sheet);
    // Frames that nothing outside the cache holds; returns how many went.
    std::size_t removeUnusedSpriteFrames();
    void removeSpriteFrames();

    // Keeps a sheet loaded while it lives, whoever removes that sheet meanwhile: a removal then
    // only ends the remover's own claim, and the frames go with the last hold unless something
    // loaded the sheet again since. A page that shows another owner's pictures holds their sheet.
    // It loads the sheet when it is not loaded (and logs, as a load does, when it cannot be).
    class SheetHold {
    public:
        explicit SheetHold(std::string sheet);
        ~SheetHold();
        SheetHold(const SheetHold&) = delete;
        SheetHold& operator=(const SheetHold&) = delete;

    private:
        std::string sheet_;
    };
    bool isSheetHeld(const std::string& sheet) const { return holds_.count(sheet) != 0; }

private:
    SpriteFrameCache() = default;
    // The sheet's frames in the cache (without claiming it); false when it cannot be loaded.
    bool loadFrames(const std::string& sheet);
    // The frames that sheet added (those not replaced since) go, and it counts as unloaded.
    void dropSheet(const std::string& sheet);
    void releaseHold(const std::string& sheet);
    using SheetFrames = std::vector<std::pair<std::string, std::weak_ptr<SpriteFrame>>>;
    bool loadSheet(const std::string& sheet, SheetFrames& added);
    // A sheet that lost a frame counts as not loaded, so asking for it again loads it again.
    void forgetIncompleteSheets();

    // The sheet's frames become waiting frames until one of them is asked for.
    void stopWaitingFor(const std::string& sheet);

    std::map<std::string, std::shared_ptr<SpriteFrame>> frames_;
    std::map<std::string, SheetFrames> sheets_;  // sheet -> the frames it added
    std::set<std::string> deferred_;             // sheets registered, not loaded yet
    std::map<std::string, std::string> waiting_;  // frame name -> its deferred sheet
    mutable std::set<std::string> reportedMissing_;
    std::map<std::string, int> holds_;  // sheet -> live holds
    std::set<std::string> claimed_;     // sheets loaded through the add calls and not removed since
};

}  // namespace fw
