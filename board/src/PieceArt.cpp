#include "PieceArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fw/Actions.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TextureCache.h"
#include "ui/KPDeviceHelper.h"
#include "ui/KPThemeManager.h"

namespace zel::art {

fw::SpritePtr sprite(const std::string& name) {
    auto s = fw::Sprite::create();
    show(*s, name);
    return s;
}

void show(fw::Sprite& sprite, const std::string& name) {
    auto& frames = fw::SpriteFrameCache::shared();
    if (frames.hasSpriteFrame(name)) {
        sprite.setDisplayFrame(frames.spriteFrameByName(name));
    } else {
        sprite.setTexture(fw::TextureCache::shared().addImage(name));
    }
}

fw::Color3B toColor3B(fw::Color4F c) {
    auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

void tint(fw::Node& node, const ThemeColor& color) {
    if (color) node.setColor(toColor3B(*color));
}

const KPTheme& theme() { return *KPThemeManager::sharedManager().currentTheme(); }

bool isiPad() { return KPDeviceHelper::isiPad(); }

float points(float phonePoints) { return isiPad() ? phonePoints * 2.0f : phonePoints; }

std::vector<std::string> frameNames(const std::string& format, int first, int last) {
    std::vector<std::string> names;
    const int step = last >= first ? 1 : -1;
    for (int n = first;; n += step) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, format.c_str(), n);
        names.emplace_back(buffer);
        if (n == last) break;
    }
    return names;
}

// Each frame shows at the start of its slot: k * delay seconds into the pass.
std::shared_ptr<fw::ActionInterval> playFrames(std::vector<std::string> names, double delay) {
    std::vector<fw::FiniteTimeActionPtr> steps;
    for (const auto& name : names) {
        steps.push_back(fw::CallFuncN::create([name](fw::Node& node) {
            if (auto* s = dynamic_cast<fw::Sprite*>(&node)) show(*s, name);
        }));
        steps.push_back(fw::DelayTime::create(delay));
    }
    return fw::Sequence::create(std::move(steps));
}

std::shared_ptr<fw::Action> playFramesForever(std::vector<std::string> names, double delay) {
    return fw::RepeatForever::create(playFrames(std::move(names), delay));
}

}  // namespace zel::art
