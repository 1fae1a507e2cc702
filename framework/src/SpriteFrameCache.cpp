/*
 * Keeps one process-wide table of sprite frames by name, filled from JSON sheets that name a
 * texture file and map frame names to x, y, w, h pixel rectangles. sheets_ records, for each
 * loaded sheet, weak references to the frames it added. claimed_ marks sheets a caller asked for,
 * and holds_ counts live SheetHold objects. A deferred sheet only lists its frame names in
 * waiting_ and is loaded on the first lookup of one of them. A sheet's frames are dropped once it
 * is neither claimed nor held. A sheet's record is forgotten when any of its frames is removed, so
 * a later load reads the whole sheet again.
 */
#include "fw/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "fw/ResourceLocator.h"
#include "fw/TextureCache.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace fw {
namespace {

// No texture the renderer loads is wider or higher, so no frame can reach beyond it.
constexpr int kMaxSheetSide = 8192;
// A sheet whose texture is missing shows every frame on one placeholder of at most this side.
constexpr int kMaxPlaceholderSide = 1024;

// A frame whose rectangle passed the bounds checks but not yet the check against its texture.
struct FrameEntry {
    std::string name;
    Rect pixels;
};

// A whole, non-negative pixel count (JSON numbers may come as integers or doubles).
std::optional<int> pixelField(const plat::Value& frame, const char* key) {
    // Rejects missing keys, non-numbers, NaN, infinities, negatives, fractions and values above
    // 1e6, so the cast to int cannot overflow; 12.0 gives 12, 12.5 gives nothing.
    const plat::Value* value = frame.find(key);
    if (value == nullptr || !value->isNumber()) return std::nullopt;
    const double number = value->asDouble();
    if (!std::isfinite(number) || number < 0.0 || number > 1.0e6 || number != std::floor(number)) return std::nullopt;
    return static_cast<int>(number);
}

std::optional<Rect> frameRect(const plat::Value& frame) {
    const auto x = pixelField(frame, "x"), y = pixelField(frame, "y");
    const auto w = pixelField(frame, "w"), h = pixelField(frame, "h");
    // Zero width or height is rejected, and the frame must end within kMaxSheetSide: x 8000 with w
    // 200 ends at 8200 and is rejected.
    if (!x || !y || !w || !h || *w == 0 || *h == 0) return std::nullopt;
    if (*x + *w > kMaxSheetSide || *y + *h > kMaxSheetSide) return std::nullopt;
    return Rect(static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*w), static_cast<float>(*h));
}

// On a placeholder the picture is the same everywhere, so each frame takes its size from the
// placeholder's corner and the placeholder need only be as big as the biggest frame.
Rect onPlaceholder(const Rect& frame, const Texture& placeholder) {
    // Example: a 300 by 200 frame on a 256 by 256 placeholder becomes (0, 0, 256, 200).
    return Rect(0.0f, 0.0f, std::min(frame.size.width, static_cast<float>(placeholder.pixelsWide())),
                std::min(frame.size.height, static_cast<float>(placeholder.pixelsHigh())));
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // With no slash the folder is empty, and the texture key becomes the bare texture name.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool fitsIn(const Rect& rect, const Texture& texture) {
    return rect.maxX() <= static_cast<float>(texture.pixelsWide()) && rect.maxY() <= static_cast<float>(texture.pixelsHigh());
}

// The texture file a sheet names, beside the sheet, keyed by the sheet's folder and its name.
ResolvedResource textureFileOf(const LoadedResource& sheet, const std::string& texture) {
    const std::string folder = folderOf(sheet.where.name);
    // Example: sheet name "ui/icons.json" naming "icons.png" gives the key "ui/icons.png"; the
    // file path is built beside the sheet's own file, and the sheet's content scale is carried
    // over.
    const std::string textureKey = folder.empty() ? texture : folder + "/" + texture;
    return {textureKey, plat::joinPath(folderOf(sheet.where.path), texture), sheet.where.contentScale};
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    // Built on the first call and shared by every caller after that.
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet) {
    if (!loadFrames(sheet)) return false;
    // Only a sheet that loaded is claimed.
    claimed_.insert(sheet);
    return true;
}

bool SpriteFrameCache::loadFrames(const std::string& sheet) {
    // A loaded sheet is not read again, which would add its frames a second time.
    if (sheets_.count(sheet) != 0) return true;
    // A deferred sheet loads now, so its names leave waiting_ before the load.
    stopWaitingFor(sheet);
    SheetFrames added;
    if (!loadSheet(sheet, added)) return false;
    sheets_[sheet] = std::move(added);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFileWhenNeeded(const std::string& sheet) {
    if (isSheetLoaded(sheet)) {
        claimed_.insert(sheet);
        return true;
    }
    // The sheet is read here only to list its frame names; its texture and rectangles wait until
    // one of those names is looked up.
    const auto loaded = ResourceLocator::shared().load(sheet);
    const auto document = loaded ? plat::Json::parse(loaded->bytes) : std::nullopt;
    const plat::Value* frames = document ? document->find("frames") : nullptr;
    if (frames == nullptr || !frames->isMap()) {
        // Loading it now logs what is wrong with it, as for any sheet.
        return addSpriteFramesWithFile(sheet);
    }
    // A deferred sheet counts as claimed at once, so it stays loaded once loaded.
    deferred_.insert(sheet);
    claimed_.insert(sheet);
    for (const auto& entry : frames->asMap()) waiting_.emplace(entry.first, sheet);
    return true;
}

std::shared_ptr<void> SpriteFrameCache::prefetchSheetTexture(const std::string& sheet) {
    // Returns null when the sheet is already loaded or its texture name cannot be read; otherwise
    // it returns the texture cache's handle, which the caller keeps.
    if (sheets_.count(sheet) != 0) return nullptr;
    const auto loaded = ResourceLocator::shared().load(sheet);
    const auto document = loaded ? plat::Json::parse(loaded->bytes) : std::nullopt;
    const plat::Value* textureName = document ? document->find("texture") : nullptr;
    if (textureName == nullptr || !textureName->isString() || !plat::isPlainFileName(textureName->asString())) return nullptr;
    return TextureCache::shared().prefetchResolvedImage(textureFileOf(*loaded, textureName->asString()));
}

void SpriteFrameCache::stopWaitingFor(const std::string& sheet) {
    // Only sheets marked deferred have entries in waiting_.
    if (deferred_.erase(sheet) == 0) return;
    std::erase_if(waiting_, [&](const auto& entry) { return entry.second == sheet; });
}

bool SpriteFrameCache::loadSheet(const std::string& sheet, SheetFrames& added) {
    const auto loaded = ResourceLocator::shared().load(sheet);
    if (!loaded) {
        plat::logError("sprite frames: sheet \"{}\" not found in {}", sheet, ResourceLocator::shared().assetsDirectory());
        return false;
    }
    const auto document = plat::Json::parse(loaded->bytes);
    const plat::Value* textureName = document ? document->find("texture") : nullptr;
    const plat::Value* frames = document ? document->find("frames") : nullptr;
    if (textureName == nullptr || !textureName->isString() || frames == nullptr || !frames->isMap()) {
        plat::logError("sprite frames: sheet \"{}\" is not a sheet (JSON with \"texture\" and \"frames\")", loaded->where.path);
        return false;
    }
    const std::string texture = textureName->asString();
    if (!plat::isPlainFileName(texture)) {
        plat::logError("sprite frames: sheet \"{}\" names the texture \"{}\", which is not a plain file name",
                       loaded->where.path, texture);
        return false;
    }

    std::vector<FrameEntry> entries;
    // Starting at 1 makes the size at least 1 by 1; it grows to the biggest valid frame, capped
    // per side: frames of 64 by 32 and 2000 by 16 give 1024 by 32.
    int wide = 1, high = 1;
    for (const auto& [name, frame] : frames->asMap()) {
        const auto rect = frameRect(frame);
        if (!rect) {
            plat::logError("sprite frames: sheet \"{}\": frame \"{}\" has no valid x, y, w, h within {} pixels; skipped",
                           sheet, name, kMaxSheetSide);
            continue;
        }
        entries.push_back({name, *rect});
        wide = std::min(std::max(wide, static_cast<int>(rect->size.width)), kMaxPlaceholderSide);
        high = std::min(std::max(high, static_cast<int>(rect->size.height)), kMaxPlaceholderSide);
    }

    const ResolvedResource textureFile = textureFileOf(*loaded, texture);
    // The file and the capped biggest frame size go to the texture cache together.
    auto image = TextureCache::shared().addResolvedImage(textureFile.name, textureFile, wide, high);
    // On the placeholder the fits check is skipped, and each frame is clipped to the placeholder's
    // corner instead.
    const bool placeholder = TextureCache::isPlaceholder(*image);

    for (const auto& entry : entries) {
        // Example: on a texture 512 pixels wide, a frame at x 500 with w 20 ends at 520 and is
        // skipped.
        if (!placeholder && !fitsIn(entry.pixels, *image)) {
            plat::logError("sprite frames: sheet \"{}\": frame \"{}\" lies outside its texture; skipped", sheet, entry.name);
            continue;
        }
        auto frame = SpriteFrame::create(image, placeholder ? onPlaceholder(entry.pixels, *image) : entry.pixels);
        // The sheet's record holds the same frame object, so dropSheet can later tell whether the
        // name still maps to it.
        added.emplace_back(entry.name, frame);
        // A frame of the same name from another sheet is replaced here.
        addSpriteFrame(std::move(frame), entry.name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name) {
    if (!frame) return;
    frames_[name] = std::move(frame);
    // A name that reappears is logged again if it later goes missing.
    reportedMissing_.erase(name);
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::spriteFrameByName(const std::string& name) {
    if (const auto found = frames_.find(name); found != frames_.end()) return found->second;
    if (const auto waiting = waiting_.find(name); waiting != waiting_.end()) {
        // The sheet name is copied because loadFrames erases the waiting_ entry it comes from.
        loadFrames(std::string(waiting->second));
        if (const auto found = frames_.find(name); found != frames_.end()) return found->second;
    }
    // Each missing name is logged once, until a frame of that name is added.
    if (reportedMissing_.insert(name).second) plat::logError("sprite frames: no frame named \"{}\"", name);
    return nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
    // The removed frame leaves its sheet's record incomplete, so the record goes and the next load
    // of that sheet reads it in full.
    forgetIncompleteSheets();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheet) {
    claimed_.erase(sheet);
    // A held sheet stays loaded; releasing its last hold drops it, since it is no longer claimed.
    if (isSheetHeld(sheet)) return;
    dropSheet(sheet);
}

void SpriteFrameCache::dropSheet(const std::string& sheet) {
    const auto found = sheets_.find(sheet);
    if (found == sheets_.end()) return;
    for (const auto& [name, frame] : found->second) {
        const auto current = frames_.find(name);
        // Only frames that still are the ones this sheet added are erased, so a same-name frame
        // from another sheet survives; addSpriteFrame never stores null, so an expired reference
        // never matches.
        if (current != frames_.end() && current->second == frame.lock()) frames_.erase(current);
    }
    sheets_.erase(found);
}

std::size_t SpriteFrameCache::removeUnusedSpriteFrames() {
    const std::size_t removed =
        std::erase_if(frames_, [](const auto& entry) { return entry.second.use_count() == 1; });
    if (removed > 0) forgetIncompleteSheets();
    return removed;
}

void SpriteFrameCache::forgetIncompleteSheets() {
    std::erase_if(sheets_, [this](const auto& sheet) {
        return std::any_of(sheet.second.begin(), sheet.second.end(), [this](const auto& entry) {
            const auto current = frames_.find(entry.first);
            // A record survives only if every frame it added still sits under its name.
            return current == frames_.end() || current->second != entry.second.lock();
        });
    });
}

void SpriteFrameCache::removeSpriteFrames() {
    // Hold counts stay in holds_, so live SheetHold objects still release normally and find
    // nothing to drop.
    frames_.clear();
    sheets_.clear();
    deferred_.clear();
    waiting_.clear();
    claimed_.clear();
}

SpriteFrameCache::SheetHold::SheetHold(std::string sheet) : sheet_(std::move(sheet)) {
    SpriteFrameCache& cache = shared();
    // The count goes up before the load, so the destructor's release matches it even when loading
    // fails.
    ++cache.holds_[sheet_];
    cache.loadFrames(sheet_);
}

SpriteFrameCache::SheetHold::~SheetHold() { shared().releaseHold(sheet_); }

void SpriteFrameCache::releaseHold(const std::string& sheet) {
    const auto held = holds_.find(sheet);
    // A release without a matching hold, or with holds left, does nothing.
    if (held == holds_.end() || --held->second > 0) return;
    holds_.erase(held);
    // A claimed sheet stays loaded after its last hold ends.
    if (claimed_.count(sheet) == 0) dropSheet(sheet);
}

}  // namespace fw
