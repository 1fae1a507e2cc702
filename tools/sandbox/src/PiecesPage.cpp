// The board's pieces: one zezu of every dot code and one tile of every tile code, drawn with the
// colour-blind setting off (left) and on (right), each piece labelled with its code, on the
// background of a world's colour theme. A button steps through the eight worlds.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "board/Dot.h"
#include "board/DotSuperFire.h"
#include "board/KivoBoardTile.h"
#include "board/KivoGapTile.h"
#include "board/KivoIceTile.h"
#include "board/KivoSidedBlockTile.h"
#include "fw/Actions.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "fw/SpriteFrameCache.h"
#include "model/KPDefaultHelper.h"
#include "model/KPSettingsToggle.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxPalette.h"
#include "sandbox/SandboxShapes.h"
#include "ui/KPThemeManager.h"

namespace sandbox {
namespace {

using namespace palette;

constexpr const char* kFont = "GothamMedium";
constexpr int kPerRow = 6;
constexpr float kPitch = 41.0f;  // phone points between piece centres, before the column's scale
constexpr float kColumnScale = 0.6f;
constexpr const char* kContentName = "piecesContent";
constexpr const char* kWorldButtonName = "piecesWorld";

// The world whose theme the page shows; kept while the sandbox runs.
int& shownWorld() {
    static int world = 0;
    return world;
}

fw::Color3B themeColour(const zel::ThemeColor& colour, fw::Color3B fallback) {
    return colour ? colour->toColor3B() : fallback;
}

// The sheets the game loads at start-up that hold the pieces' frames.
constexpr const char* kSheets[] = {"zezuSprites.plist",  "backTilesSprites.plist", "DotTepelort.plist", "fireDot.plist",
                                   "DynamiteDot.plist",  "TeleporterParticles.plist", "bombPulse.plist"};

std::vector<int> dotCodes() {
    std::vector<int> codes;
    for (int code = -1; code <= 34; ++code) {
        if (zel::Dot::dotViaIndex(code)) codes.push_back(code);
    }
    return codes;
}

std::vector<int> tileCodes() {
    std::vector<int> codes{8, 1, 2, 3, 7, 9};
    for (int code = 10; code <= 18; ++code) codes.push_back(code);
    for (int code = 25; code <= 28; ++code) codes.push_back(code);
    for (int code = 30; code <= 49; ++code) codes.push_back(code);
    return codes;
}

void addLabel(fw::Node& parent, const std::string& text, fw::Vec2 at, float size, fw::Vec2 anchor = {0.5f, 0.5f},
              fw::Color3B colour = kCaption) {
    auto label = fw::Label::create(text, kFont, size);
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent.addChild(label);
}

bool colorBlindStored() {
    return zel::KPDefaultHelper::getToggleValueForKey(*zel::KPSettingsToggle::settingsWithType(zel::kSettingsToggleColorBlind));
}

// Through the settings switch, as the side menu does: the theme follows its notification.
void storeColorBlind(bool on) {
    const auto toggle = zel::KPSettingsToggle::settingsWithType(zel::kSettingsToggleColorBlind);
    if (zel::KPDefaultHelper::getToggleValueForKey(*toggle) != on) toggle->switchSetting();
}

// Runs `step` on the piece every `period` seconds, for as long as the piece lives.
template <class Piece>
void every(const std::shared_ptr<Piece>& piece, double period, void (*step)(Piece&)) {
    std::weak_ptr<Piece> weak = piece;
    piece->runAction(fw::RepeatForever::create(fw::Sequence::create(fw::DelayTime::create(period), fw::CallFunc::create([weak, step] {
        if (auto p = weak.lock()) step(*p);
    }))));
}

// The pieces' animations, each repeated: touch pulse, highlight, teleport out and in, black blink,
// fire frozen and thawed, a flash of a closed side, an ice tile cracking.
float addAnimationRow(fw::Node& page, fw::Vec2 topLeft, float unit) {
    const float pitch = kPitch * unit;
    auto row = fw::Node::create();
    row->setScale(kColumnScale);
    row->setPosition(topLeft);
    page.addChild(row);
    auto at = [&](int i) { return fw::Vec2{pitch * (static_cast<float>(i) + 0.5f), -pitch * 0.5f}; };
    auto place = [&](const std::shared_ptr<fw::Node>& piece, int i, const char* name) {
        piece->setPosition(at(i));
        row->addChild(piece);
        addLabel(*row, name, {at(i).x, at(i).y - pitch / 2 - 2 * unit}, 8 * unit);
    };

    auto pulse = zel::Dot::dotViaIndex(1);
    place(pulse, 0, "pulse");
    every<zel::Dot>(pulse, 0.9, [](zel::Dot& d) { d.onOut(); d.onOver(); });

    auto glow = zel::Dot::dotViaIndex(3);
    place(glow, 1, "glow");
    every<zel::Dot>(glow, 1.0, [](zel::Dot& d) { d.isHighlighted() ? d.unhighlight() : d.highlight(); });

    auto teleport = zel::Dot::dotViaIndex(0);
    place(teleport, 2, "portal");
    every<zel::Dot>(teleport, 0.6, [](zel::Dot& d) { d.circle()->scale() > 0.5f ? d.teleportOut() : d.teleportIn(); });

    auto blink = zel::Dot::dotViaIndex(4);
    place(blink, 3, "blink");
    every<zel::Dot>(blink, 0.5, [](zel::Dot& d) { d.blinkBlack(); });

    auto fire = zel::exactCast<zel::DotSuperFire>(zel::Dot::dotViaIndex(9));
    place(fire, 4, "frozen");
    every<zel::DotSuperFire>(fire, 1.2, [](zel::DotSuperFire& f) { f.setFrozen(f.freeze() == nullptr); });

    auto block = zel::exactCast<zel::KivoSidedBlockTile>(zel::KivoBoardTile::tileViaIndex(25));
    place(block, 5, "flash");
    every<zel::KivoSidedBlockTile>(block, 0.8, [](zel::KivoSidedBlockTile& b) { b.flashProtectedBottom(); });

    auto ice = zel::exactCast<zel::KivoIceTile>(zel::KivoBoardTile::tileViaIndex(1));
    place(ice, 6, "ice hit");
    every<zel::KivoIceTile>(ice, 0.9, [](zel::KivoIceTile& i) {
        if (i.classIndex() < 3) {
            i.tileHit();
        } else {
            i.setClassIndex(1);  // whole again for the next round, without breaking it
            i.crackSpriteA()->setOpacity(0.0f);
            i.crackSpriteB()->setOpacity(0.0f);
        }
    });
    return pitch * kColumnScale + 10 * unit;
}

// A grid of pieces, row by row from the top, in a node of its own at the column's scale. Each
// piece sits on a cell of the current theme's background, as on the board, so that every piece is
// seen against the world it plays in. Returns the height the grid takes in the page.
float addGrid(fw::Node& page, fw::Vec2 topLeft, float unit, const std::vector<int>& codes, bool dots) {
    const zel::KPTheme& theme = *zel::KPThemeManager::sharedManager().currentTheme();
    const fw::Color3B background = themeColour(theme.backgroundColor, {255, 255, 255});
    const fw::Color3B caption = themeColour(theme.labelOverBackground, kCaption);
    auto grid = fw::Node::create();
    grid->setScale(kColumnScale);
    grid->setPosition(topLeft);
    page.addChild(grid);
    const float pitch = kPitch * unit;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        const fw::Vec2 centre{pitch * (static_cast<float>(i % kPerRow) + 0.5f),
                              -pitch * (static_cast<float>(i / kPerRow) + 0.5f)};
        auto cell = fw::LayerColor::create(background, 1.0f, fw::Size{pitch - unit, pitch - unit});
        cell->setPosition(centre.x - pitch / 2 + unit / 2, centre.y - pitch / 2 + unit / 2);
        grid->addChild(cell);
        if (dots) {
            auto dot = zel::Dot::dotViaIndex(code);
            dot->setPosition(centre);
            grid->addChild(dot);
        } else {
            auto tile = zel::KivoBoardTile::tileViaIndex(code);
            tile->setPosition(centre);
            if (auto gap = zel::exactCast<zel::KivoGapTile>(tile)) gap->createShadowWithNeighboringGaps({});
            if (auto ice = zel::exactCast<zel::KivoIceTile>(tile)) {
                // Ice holds a zezu, seen through it, and takes its colour as on the board.
                auto held = zel::Dot::dotViaIndex(code - 1);
                held->setPosition(centre);
                grid->addChild(held);
                if (const auto colour = zel::KivoBoardTile::getDotColorFromIndex(held->colorIndex())) {
                    ice->colorSprite()->setColor(themeColour(*colour, {255, 255, 255}));
                }
            }
            grid->addChild(tile);
        }
        addLabel(*grid, std::to_string(code), {centre.x + pitch / 2 - 3 * unit, centre.y - pitch / 2 + 5 * unit}, 9 * unit,
                 {1.0f, 0.5f}, caption);
    }
    const auto rows = static_cast<float>((codes.size() + kPerRow - 1) / kPerRow);
    return rows * pitch * kColumnScale;
}

// Returns the y of the column's bottom edge.
float addColumn(fw::Node& page, float left, float top, float unit, bool colorBlind) {
    storeColorBlind(colorBlind);
    addLabel(page, colorBlind ? "colour-blind on" : "colour-blind off", {left, top}, 10 * unit, {0.0f, 0.5f});
    float y = top - 10 * unit;
    addLabel(page, "dot codes", {left, y}, 8 * unit, {0.0f, 0.5f});
    y -= 6 * unit;
    y -= addGrid(page, {left, y}, unit, dotCodes(), true) + 8 * unit;
    addLabel(page, "tile codes", {left, y}, 8 * unit, {0.0f, 0.5f});
    y -= 6 * unit;
    return y - addGrid(page, {left, y}, unit, tileCodes(), false);
}

std::string worldTitle(int world) { return "World " + std::to_string(world) + ": " + worldName(world) + "  >"; }

// Fills `content` with both columns and the animations in the theme of `world`.
void fillContent(fw::Node& content, fw::Size view, int world) {
    const float unit = layoutUnit(view);
    const float top = view.height - 62 * unit;
    const bool stored = colorBlindStored();
    zel::KPThemeManager::sharedManager().switchToTheme(world);
    addColumn(content, 6 * unit, top, unit, false);
    const float bottom = addColumn(content, view.width / 2 + 3 * unit, top, unit, true);
    storeColorBlind(stored);  // the page leaves the setting as it found it
    addLabel(content, "animations", {6 * unit, bottom - 8 * unit}, 10 * unit, {0.0f, 0.5f});
    addAnimationRow(content, {6 * unit, bottom - 16 * unit}, unit);
}

void showWorld(fw::Scene& page, int world) {
    shownWorld() = ((world % zel::KPThemeManager::kThemeCount) + zel::KPThemeManager::kThemeCount) % zel::KPThemeManager::kThemeCount;
    auto content = page.getChildByName(kContentName);
    if (!content) return;
    content->removeAllChildren();
    fillContent(*content, page.contentSize(), shownWorld());
    if (auto button = std::dynamic_pointer_cast<fw::Button>(page.getChildByName(kWorldButtonName))) {
        if (auto title = std::dynamic_pointer_cast<fw::Label>(button->titleNode())) title->setString(worldTitle(shownWorld()));
    }
}

}  // namespace

void buildPiecesPage(fw::Scene& page) {
    for (const char* sheet : kSheets) fw::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    const fw::Size view = page.contentSize();
    const float unit = layoutUnit(view);
    auto content = fw::Node::create();
    content->setName(kContentName);
    page.addChild(content);
    fillContent(*content, view, shownWorld());

    const fw::Size buttonSize{150 * unit, 20 * unit};
    auto title = fw::Label::create(worldTitle(shownWorld()), kFont, 10 * unit);
    auto button = fw::Button::create(title, fw::LayerColor::create({255, 255, 255}, 1.0f, buttonSize));
    button->setName(kWorldButtonName);
    button->setBackgroundColor({kCard.r / 255.0f, kCard.g / 255.0f, kCard.b / 255.0f, 1}, fw::Button::State::Normal);
    button->setBackgroundColor({kSky.r / 255.0f, kSky.g / 255.0f, kSky.b / 255.0f, 1}, fw::Button::State::Highlighted);
    button->setTitleColor({kText.r / 255.0f, kText.g / 255.0f, kText.b / 255.0f, 1}, fw::Button::State::Normal);
    button->setPosition(6 * unit + buttonSize.width / 2, view.height - 46 * unit);
    std::weak_ptr<fw::Node> weakPage = page.shared_from_this();
    button->setTarget([weakPage](fw::Button&) {
        auto scene = std::dynamic_pointer_cast<fw::Scene>(weakPage.lock());
        if (!scene) return;
        // Rebuild once this touch is over: the content is replaced while the button stays.
        scene->runAction(fw::CallFunc::create([weakPage] {
            if (auto s = std::dynamic_pointer_cast<fw::Scene>(weakPage.lock())) showWorld(*s, shownWorld() + 1);
        }));
    });
    page.addChild(button, 10);
}

}  // namespace sandbox
