/*
 * Puts pieces on screen by picture name. The shared sprite-frame cache is tried first, with the
 * texture cache's image of that name as the fallback. Theme, device and size helpers pass straight
 * through to the shared managers. Frame animations are built from names with the same fallback, so
 * each name always gives a frame.
 */
#include "PieceArt.h"

#include <algorithm>
#include <cmath>

#include "fw/Actions.h"
#include "fw/Animate.h"
#include "fw/Animation.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TextureCache.h"
#include "model/KPDeviceHelper.h"
#include "ui/KPThemeManager.h"

namespace zel::art {

fw::SpritePtr sprite(const std::string& name) {
    auto s = fw::Sprite::create();
    show(*s, name);
    return s;
}

void show(fw::Sprite& sprite, const std::string& name) {
    auto& frames = fw::SpriteFrameCache::shared();
    // The frame cache is checked first, so a sheet frame wins over a loose image file of the same
    // name.
    if (frames.hasSpriteFrame(name)) {
        sprite.setDisplayFrame(frames.spriteFrameByName(name));
    } else {
        sprite.setTexture(fw::TextureCache::shared().addImage(name));
    }
}

void tint(fw::Node& node, const ThemeColor& color) {
    // An unset colour leaves the node's current colour in place.
    if (color) node.setColor(color->toColor3B());
}

// This dereferences the current theme, so a theme must be set before any piece is built.
const KPTheme& theme() { return *KPThemeManager::sharedManager().currentTheme(); }

bool isiPad() { return KPDeviceHelper::isiPad(); }

// For example, 10 phone points become 20 on an iPad.
float points(float phonePoints) { return isiPad() ? phonePoints * 2.0f : phonePoints; }

std::vector<std::string> frameNames(const std::string& format, int first, int last) {
    return fw::numberedFrameNames(format, first, last);
}

// Frames the sprite-frame cache lacks show the placeholder for their slot, so an animation keeps
// its length (and the steps that wait for it keep their timing) even when art is missing.
std::shared_ptr<fw::ActionInterval> playFrames(std::vector<std::string> names, double delay) {
    auto& cache = fw::SpriteFrameCache::shared();
    std::vector<fw::SpriteFramePtr> frames;
    for (const auto& name : names) {
        auto frame = cache.hasSpriteFrame(name) ? cache.spriteFrameByName(name) : nullptr;
        if (!frame) frame = fw::SpriteFrame::create(fw::TextureCache::shared().addImage(name));
        frames.push_back(std::move(frame));
    }
    return fw::Animate::create(fw::Animation::create(std::move(frames), delay));
}

// The one-pass animation is wrapped to repeat without end, so it keeps running until stopped or
// its node goes away.
std::shared_ptr<fw::Action> playFramesForever(std::vector<std::string> names, double delay) {
    return fw::RepeatForever::create(playFrames(std::move(names), delay));
}

}  // namespace zel::art
