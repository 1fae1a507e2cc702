// The game's look: every colour theme's palette (and the colour-blind one) and every generated
// shape texture, at the device's scale.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fw/Sprite.h"
#include "fw/Label.h"
#include "sandbox/SandboxShapes.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxPalette.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPRect.h"
#include "ui/KPThemeManager.h"

namespace sandbox {
namespace {

using namespace palette;

constexpr const char* kFont = "GothamMedium";

// Every tint and text colour on the page passes through here, so a theme that leaves a field unset
// still draws, in a colour that stands apart from the palettes.
fw::Color3B toColor3B(const zel::ThemeColor& color) {
    return color ? color->toColor3B() : fw::Color3B{255, 0, 255};  // a missing colour shows as magenta
}

// The texture is moved into the sprite. With no tint the sprite keeps the texture's own colours,
// and opacity defaults to fully opaque.
std::shared_ptr<fw::Sprite> shape(std::shared_ptr<fw::Texture> texture, fw::Vec2 at,
                                  zel::ThemeColor tint = std::nullopt, float opacity = 1.0f) {
    auto sprite = fw::Sprite::createWithTexture(std::move(texture));
    sprite->setPosition(at);
    if (tint) sprite->setColor(toColor3B(tint));
    sprite->setOpacity(opacity);
    return sprite;
}

// By default the anchor is the left edge at mid height, so `at` marks where the text starts on the
// row's middle line.
void addCaption(fw::Node& parent, const std::string& text, fw::Vec2 at, float size, fw::Color3B colour,
                fw::Vec2 anchor = {0.0f, 0.5f}) {
    auto caption = fw::Label::create(text, kFont, size);
    caption->setColor(colour);
    caption->setAnchorPoint(anchor);
    caption->setPosition(at);
    parent.addChild(caption);
}

// One line of the palette list: the label drawn at its left and the theme whose colours fill it.
struct ThemeRow {
    std::string name;
    std::shared_ptr<zel::KPTheme> theme;
};

// One row for each theme type from 0 to kThemeCount - 1, labelled with its number and worldName
// and asked for with the flag false. The colour-blind row is appended last with the flag true. The
// order here is the top-to-bottom order on the page.
std::vector<ThemeRow> themeRows() {
    std::vector<ThemeRow> rows;
    for (zel::KPThemeType type = 0; type < zel::KPThemeManager::kThemeCount; ++type) {
        rows.push_back({std::to_string(type) + " " + worldName(type), zel::KPThemeManager::themeOfType(type, false)});
    }
    rows.push_back({"colour-blind", zel::KPThemeManager::themeOfType(6, true)});
    return rows;
}

// One theme on its own background: the six dot colours, ramp (outer with inner), block, bomb on
// its disc, and the ice colour opacity.
void addThemeRow(fw::Node& page, const ThemeRow& row, fw::Rect box, float unit) {
    const zel::KPTheme& theme = *row.theme;
    auto backdrop = zel::KPRect::kpRect(box.size, 0);
    // An unset background falls back to opaque magenta, like toColor3B. With anchor {0, 0},
    // box.origin is the row's lower-left corner.
    backdrop->setColorToRGBA(theme.backgroundColor.value_or(fw::Color4F{1, 0, 1, 1}));
    backdrop->setPosition(box.origin);
    backdrop->setAnchorPoint({0, 0});
    page.addChild(backdrop);

    // The row name takes the theme's labelOverBackground, so it reads against that theme's own
    // backdrop.
    const fw::Color3B text = toColor3B(theme.labelOverBackground);
    const float midY = box.midY();
    addCaption(page, row.name, {box.minX() + 5 * unit, midY}, 8 * unit, text);

    // Dots are 16 units wide on a 19-unit pitch. At unit 1 the six centres fall at 78, 97 … 173, x
    // ends at 192, and the +6 below puts the ramp at 198.
    const float dot = 16 * unit;
    float x = box.minX() + 78 * unit;
    for (const zel::ThemeColor& colour : {theme.dotPurpleColor, theme.dotBlueColor, theme.dotRedColor,
                                          theme.dotGreenColor, theme.dotYellowColor, theme.dotFireColor}) {
        page.addChild(shape(zel::KPPolyTexture::makeCircleOfSize({dot, dot}, 0), {x, midY}, colour));
        x += 19 * unit;
    }
    x += 6 * unit;
    const fw::Size tile{16 * unit, 16 * unit};
    // The ramp is two rounded rects on one centre. The half-size inner one is added second, so it
    // draws over the outer.
    page.addChild(shape(zel::KPPolyTexture::makeRoundedRectOfSize(tile, 4 * unit, 0, zel::kAllCorners), {x, midY},
                        theme.rampOuterColor));
    page.addChild(shape(zel::KPPolyTexture::makeRoundedRectOfSize(tile * 0.5f, 2 * unit, 0, zel::kAllCorners),
                        {x, midY}, theme.rampInnerColor));
    x += 20 * unit;
    page.addChild(shape(zel::KPPolyTexture::makeRectOfSize(tile, 0), {x, midY}, theme.blockTileColor));
    x += 20 * unit;
    // The bomb is its colour on a disc in its background colour. The half-size disc is added
    // second so it sits on top.
    page.addChild(shape(zel::KPPolyTexture::makeCircleOfSize({dot, dot}, 0), {x, midY}, theme.bombBackgroundColor));
    page.addChild(shape(zel::KPPolyTexture::makeCircleOfSize({dot * 0.5f, dot * 0.5f}, 0), {x, midY},
                        theme.bombColor));
    x += 14 * unit;
    // The buffer holds "ice", the opacity to one decimal and " grad" when the theme has a
    // background gradient, for example "ice 0.6 grad". snprintf truncates anything longer than 23
    // characters.
    char ice[24];
    std::snprintf(ice, sizeof ice, "ice %.1f%s", static_cast<double>(theme.iceTileColorOpacity),
                  theme.backgroundGradient ? " grad" : "");
    addCaption(page, ice, {x, midY}, 7 * unit, text);
}

// The greys every theme shares.
void addGreys(fw::Node& page, const zel::KPTheme& theme, fw::Vec2 origin, float unit) {
    // The caption uses kMuted rather than a theme colour because the greys sit on the page itself,
    // not on a theme backdrop.
    addCaption(page, "greys", origin + fw::Vec2(5 * unit, 0), 8 * unit, kMuted);
    float x = origin.x + 78 * unit;
    for (const zel::ThemeColor& colour : {theme.hudLightGrey, theme.hudMediumGrey, theme.hudDarkGrey,
                                          theme.labelWhiteColor, theme.labelLightGrey, theme.labelMediumGrey,
                                          theme.labelDarkGrey}) {
        // Each 16-unit swatch is set by its lower-left corner at x - 8 and y - 8, which centres it
        // on x and origin.y. That starts it on the same 78-unit column as the dots, with a 21-unit
        // pitch.
        auto swatch = zel::KPRect::kpRect({16 * unit, 16 * unit}, 1);
        swatch->setColorToRGBA(*colour);
        swatch->setPosition(x - 8 * unit, origin.y - 8 * unit);
        swatch->setAnchorPoint({0, 0});
        page.addChild(swatch);
        x += 21 * unit;
    }
}

// Every generated shape: fills tinted with theme colours, black outlines, one red outline.
void addShapes(fw::Node& page, fw::Vec2 origin, float width, float unit) {
    // Theme type 0 supplies the panel and every tint here, so the shapes do not change with the
    // current theme.
    const auto neutral = zel::KPThemeManager::themeOfType(0, false);
    const zel::KPTheme& theme = *neutral;
    // The panel is 118 units tall, the same height buildLookPage leaves below the greys.
    auto panel = zel::KPRect::kpRect({width, 118 * unit}, 0);
    panel->setColorToRGBA(*theme.hudMediumGrey);
    panel->setAnchorPoint({0, 0});
    panel->setPosition(origin);
    page.addChild(panel);
    using zel::KPPolyTexture;
    const float u = unit;
    const float top = origin.y + 94 * u, middle = origin.y + 56 * u, bottom = origin.y + 20 * u;
    float x = origin.x + 22 * u;
    // place puts a shape at the running x, then advances x by a count of units. An advance of 0
    // ends a row, and x is reset before the next one.
    auto place = [&](std::shared_ptr<fw::Texture> texture, float y, zel::ThemeColor tint, float advance) {
        page.addChild(shape(std::move(texture), {x, y}, tint));
        x += advance * u;
    };
    // Circles and an ellipse.
    place(KPPolyTexture::makeCircleOfSize({26 * u, 26 * u}, 0), top, theme.dotPurpleColor, 38);
    place(KPPolyTexture::makeCircleOfSize({26 * u, 26 * u}, 2 * u), top, theme.dotBlueColor, 40);
    // No tint is passed, so this sprite keeps the colour given to the texture itself.
    place(KPPolyTexture::makeCircleOfSize({26 * u, 26 * u}, 3 * u, {0.91f, 0.30f, 0.38f, 1.0f}), top, std::nullopt,
          50);
    place(KPPolyTexture::makeCircleOfSize({44 * u, 24 * u}, 0), top, theme.dotGreenColor, 56);
    place(KPPolyTexture::makeCircleOfSize({10 * u, 10 * u}, 0), top, theme.dotYellowColor, 0);
    // Rectangles, rounded rectangles with corner masks, a button background.
    x = origin.x + 24 * u;
    place(KPPolyTexture::makeRectOfSize({30 * u, 22 * u}, 0), middle, theme.dotRedColor, 40);
    place(KPPolyTexture::makeRectOfSize({30 * u, 22 * u}, 2 * u), middle, theme.dotYellowColor, 42);
    place(KPPolyTexture::makeRoundedRectOfSize({30 * u, 22 * u}, 7 * u, 0, zel::kAllCorners), middle,
          theme.dotBlueColor, 40);
    place(KPPolyTexture::makeRoundedRectOfSize({30 * u, 22 * u}, 7 * u, 2 * u,
                                               zel::kCornerTopLeft | zel::kCornerTopRight),
          middle, theme.dotGreenColor, 65);
    place(KPPolyTexture::makeButtonBackgroundOfSize({80 * u, 26 * u}), middle, theme.hudDarkGrey, 0);
    // Polygons and KPRects in the dot colours.
    x = origin.x + 22 * u;
    // These values are in unit-1 coordinates and are multiplied by u below, like the triangle's
    // inline values. Each name carries u, so every scale has its own name.
    const std::vector<float> star{0, 13, 3.8f, 5.2f, 12.4f, 4, 6.1f, -2, 7.6f, -10.5f, 0, -6.5f, -7.6f, -10.5f,
                                  -6.1f, -2, -12.4f, 4, -3.8f, 5.2f};
    std::vector<float> scaledStar;
    for (float v : star) scaledStar.push_back(v * u);
    place(KPPolyTexture::makePolygonWithVerts(scaledStar, "sandbox-star-" + std::to_string(u), {28 * u, 28 * u}),
          bottom, theme.dotYellowColor, 36);
    place(KPPolyTexture::makePolygonWithVerts({0, 12 * u, -12 * u, -10 * u, 12 * u, -10 * u},
                                              "sandbox-triangle-" + std::to_string(u), {26 * u, 26 * u}),
          bottom, theme.dotFireColor, 34);
    // Five KPRects, where only index 2 gets the 1.5-unit argument. Before each setToColorIndex the
    // shared manager is switched to theme 0, so indices 0 to 4 take their colours from that theme.
    for (int index : {0, 1, 2, 3, 4}) {
        auto rect = zel::KPRect::kpRect({20 * u, 14 * u}, index == 2 ? 1.5f * u : 0);
        zel::KPThemeManager::sharedManager().switchToTheme(0);
        rect->setToColorIndex(index);
        rect->setAnchorPoint({0, 0});
        // A 20 by 14 rect set by its corner at x - 10 and bottom - 7 is centred on x and on the
        // bottom row, with a 27-unit pitch.
        rect->setPosition(x - 10 * u, bottom - 7 * u);
        page.addChild(rect);
        x += 27 * u;
    }
}

}  // namespace

// The page is laid out top-down in a 300-unit column 10 units from the left edge. y drops before
// each theme row is drawn, so each 24-unit box spans y to y + 24, followed by the greys and then
// the shape panel.
void buildLookPage(fw::Scene& page) {
    const fw::Size view = page.contentSize();
    const float unit = layoutUnit(view);
    const float left = 10 * unit, width = 300 * unit;
    const float rowHeight = 24 * unit;
    float y = view.height - 40 * unit;
    for (const ThemeRow& row : themeRows()) {
        y -= rowHeight;
        addThemeRow(page, row, {left, y, width, rowHeight}, unit);
    }
    y -= 16 * unit;
    addGreys(page, *zel::KPThemeManager::themeOfType(0, false), {left, y}, unit);
    y -= 16 * unit;
    // The panel's bottom never goes below 4 units. On a short view it rises and covers what is
    // above it instead of leaving the screen.
    addShapes(page, {left, std::max(y - 118 * unit, 4.0f * unit)}, width, unit);
}

}  // namespace sandbox
