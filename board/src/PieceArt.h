#pragma once
// Small helpers the pieces share: pictures by name, theme colours, sizes by device class and
// frame animations. Internal to the board library.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/Action.h"
#include "fw/ActionInterval.h"
#include "fw/Sprite.h"
#include "ui/KPTheme.h"

namespace zel::art {

// A sprite showing the frame of that name from the shared sprite-frame cache, or the image file
// of that name when no sheet holds it (a missing picture shows the placeholder).
fw::SpritePtr sprite(const std::string& name);
// Shows that picture on an existing sprite.
void show(fw::Sprite& sprite, const std::string& name);

// Colours the node when the colour is given; nothing otherwise.
void tint(fw::Node& node, const ThemeColor& color);

const KPTheme& theme();
bool isiPad();
// A phone size in points, doubled on an iPad.
float points(float phonePoints);

// Frame names "format" with numbers first..last (counting down when last < first).
std::vector<std::string> frameNames(const std::string& format, int first, int last);
// One pass over the frames at `delay` seconds each.
std::shared_ptr<fw::ActionInterval> playFrames(std::vector<std::string> names, double delay);
// The frames over and over.
std::shared_ptr<fw::Action> playFramesForever(std::vector<std::string> names, double delay);

}  // namespace zel::art
