/*
 * Fills the widgets page with four cards stacked down from below the title bar, each handed to its
 * own fill function. The cards hold a tap button with a counter and a disabled button, a sideways
 * scroll view with a position readout, a clipping node and clipping rectangle, and two particle
 * fountains. buildWidgetsPage splits the free height by each section's share, and addCard makes
 * the card before the fill function lays out inside the card's own size. makeButton sets one
 * colour per button state. Labels that callbacks update are held weakly, so a callback that
 * outlives its label does nothing.
 */
#include <string>

#include "fw/Actions.h"
#include "fw/AudioEngine.h"
#include "fw/Button.h"
#include "fw/ClippingNode.h"
#include "fw/ClippingRectangleNode.h"
#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "fw/LayerGradient.h"
#include "fw/ParticleSystem.h"
#include "fw/ScrollView.h"
#include "fw/Sprite.h"
#include "fw/TextureCache.h"
#include "sandbox/SandboxPage.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxPalette.h"
#include "sandbox/SandboxShapes.h"

namespace sandbox {
namespace {

using namespace palette;


// Maps 0 to 255 channels onto 0 to 1, so 255 becomes 1.0 and 0 stays 0.
fw::Color4F colour4(fw::Color3B c, float alpha = 1.0f) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha}; }

// A card with a name at its top left; returns the card so the caller fills it.
std::shared_ptr<fw::Node> addCard(fw::Scene& page, const std::string& name, fw::Rect frame, float unit) {
    auto card = fw::LayerColor::create(kCard, 1.0f, frame.size);
    card->setCascadeColorEnabled(false);  // the card's colour is its own, not its contents'
    card->setPosition(frame.origin);
    page.addChild(card);
    auto title = fw::Label::create(name, "GothamMedium", 12 * unit);
    title->setColor(kText);
    title->setAnchorPoint({0.0f, 1.0f});
    // Anchored at its top left, the title sits 8 units in from the left and 6 below the card's
    // top, in the card's own coordinates.
    title->setPosition(8 * unit, frame.size.height - 6 * unit);
    card->addChild(title);
    return card;
}

std::shared_ptr<fw::Button> makeButton(const std::string& text, fw::Size size, fw::Color3B colour, float unit) {
    auto button = fw::Button::create(fw::Label::create(text, "GothamMedium", 12 * unit),
                                     fw::LayerColor::create({255, 255, 255}, 1.0f, size));
    button->setBackgroundColor(colour4(colour), fw::Button::State::Normal);
    // Pressed shows the same colour at 60% alpha; disabled shows the muted colour at half alpha.
    button->setBackgroundColor(colour4(colour, 0.6f), fw::Button::State::Highlighted);
    button->setBackgroundColor(colour4(kMuted, 0.5f), fw::Button::State::Disabled);
    // The title colour uses the same values as the page background in SandboxPage.
    button->setTitleColor(colour4({34, 40, 49}), fw::Button::State::Normal);
    return button;
}

void fillButtons(fw::Node& card, float unit) {
    const fw::Size size = card.contentSize();
    auto counter = fw::Label::create("Tapped 0 times", "GothamBook", 11 * unit);
    counter->setColor(kMuted);
    // These names let getChildByName find the counter and the button.
    counter->setName("tap-count");
    counter->setPosition(size.width * 0.75f, size.height * 0.4f);
    card.addChild(counter);

    auto tap = makeButton("Tap me", {90 * unit, 30 * unit}, kCoral, unit);
    tap->setName("tap-me");
    tap->setPosition(size.width * 0.25f, size.height * 0.4f);
    std::weak_ptr<fw::Label> weakCounter = counter;
    // The count lives in a shared int captured by the lambda, so it persists across taps; the
    // pre-increment makes the first tap read Tapped 1 times.
    auto taps = std::make_shared<int>(0);
    tap->setTarget([weakCounter, taps](fw::Button&) {
        fw::audioEngine().playEffect(SandboxPage::kEffect);
        if (auto alive = weakCounter.lock()) alive->setString("Tapped " + std::to_string(++*taps) + " times");
    });
    card.addChild(tap);

    auto disabled = makeButton("Disabled", {70 * unit, 22 * unit}, kSky, unit);
    // Disabled, it shows the Disabled background set in makeButton.
    disabled->setEnabled(false);
    disabled->setPosition(size.width * 0.25f, size.height * 0.4f - 28 * unit);
    card.addChild(disabled);
}

// Reports the scroll position in a label it holds weakly.
class ScrollReadout : public fw::ScrollViewDelegate {
public:
    explicit ScrollReadout(std::weak_ptr<fw::Label> label) : label_(std::move(label)) {}
    void scrollViewDidScroll(fw::ScrollView& view) override {
        if (auto alive = label_.lock()) {
            // Only the horizontal offset is shown, truncated to a whole number.
            alive->setString("scrolled " + std::to_string(static_cast<int>(view.scrollPosition().x)) + " pt");
        }
    }

private:
    std::weak_ptr<fw::Label> label_;
};

// A strip of numbered buttons, dragged sideways with inertia and bounce; a tap on a tile plays
// the effect, a drag takes the touch from it.
void fillScrollView(fw::Node& card, float unit) {
    const fw::Size size = card.contentSize();
    // The view leaves 8 units at each side and takes 30 units off the height: on a 300 by 80 card
    // at unit 1 the view is 284 by 50, tiles are 60 by 42, each slot is 66 wide and the strip is
    // 924 wide, so it scrolls.
    const fw::Size view{size.width - 16 * unit, size.height - 30 * unit};
    const fw::Size tile{view.height * 1.2f, view.height - 8 * unit};
    constexpr int kTiles = 14;
    const fw::Color3B colours[] = {kCoral, kSky, kSun, kMint};

    auto container = fw::Node::create();
    container->setContentSize({kTiles * (tile.width + 6 * unit), view.height});
    for (int i = 0; i < kTiles; ++i) {
        // Colours cycle through the four in order, so tile 5 takes the first colour again.
        auto button = makeButton(std::to_string(i + 1), tile, colours[i % 4], unit);
        button->setPosition((static_cast<float>(i) + 0.5f) * (tile.width + 6 * unit), view.height / 2);
        button->setTarget([](fw::Button&) { fw::audioEngine().playEffect(SandboxPage::kEffect); });
        container->addChild(button);
    }
    auto scroller = fw::ScrollView::create(view, container);
    // With vertical scrolling off, drags move the strip sideways only.
    scroller->setVerticalScrollEnabled(false);
    scroller->setPosition(8 * unit, 6 * unit);
    card.addChild(scroller);

    auto readout = fw::Label::create("scrolled 0 pt", "GothamBook", 9 * unit);
    readout->setColor(kMuted);
    readout->setAnchorPoint({1.0f, 1.0f});
    readout->setPosition(size.width - 8 * unit, size.height - 8 * unit);
    card.addChild(readout);
    // The readout reaches the delegate as a weak pointer through its constructor.
    auto delegate = std::make_shared<ScrollReadout>(readout);
    scroller->setDelegate(delegate);
    scroller->setUserObject(std::shared_ptr<fw::ScrollViewDelegate>(delegate));  // keeps it alive
}

// A turning star lets a gradient and moving balls show through; a rectangle clips a ticker.
void fillClipping(fw::Node& card, float unit) {
    const fw::Size size = card.contentSize();
    // The stencil is three quarters of the card's height, but never more than 80 units square.
    const float side = std::min(size.height * 0.75f, 80 * unit);
    auto star = fw::Sprite::createWithTexture(starTexture(side, 5));
    star->setPosition(side / 2, side / 2);
    // The stencil star turns once every 4 seconds, so the visible region turns with it.
    star->runAction(fw::RepeatForever::create(fw::RotateBy::create(4.0, 360)));
    auto clip = fw::ClippingNode::create(star);
    clip->setContentSize({side, side});
    // The clip is centred on a quarter of the card's width, and vertically in the space left below
    // an 18-unit band at the top.
    clip->setPosition(size.width * 0.25f - side / 2, (size.height - 18 * unit - side) / 2);
    auto gradient = fw::LayerGradient::create(kCoral, kSky);
    gradient->setContentSize({side, side});
    clip->addChild(gradient);
    for (int i = 0; i < 3; ++i) {
        auto ball = fw::Sprite::createWithTexture(circleTexture(16 * unit));
        ball->setColor(i % 2 == 0 ? kSun : kMint);
        ball->setPosition(0, side * (static_cast<float>(i) + 0.5f) / 3);
        ball->runAction(fw::RepeatForever::create(fw::Sequence::create(
            fw::MoveBy::create(1.0 + 0.3 * i, {side, 0}), fw::MoveBy::create(1.0 + 0.3 * i, {-side, 0}))));
        clip->addChild(ball);
    }
    card.addChild(clip);

    const fw::Size window{size.width * 0.42f, 20 * unit};
    auto ticker = fw::ClippingRectangleNode::create(fw::Rect(fw::Vec2(), window));
    ticker->setContentSize(window);
    ticker->setPosition(size.width * 0.52f, size.height * 0.35f);
    auto frame = fw::LayerColor::create({30, 35, 43}, 1.0f, window);
    ticker->addChild(frame);
    auto text = fw::Label::create("A rectangle clips this line as it runs by", "GothamBook", 11 * unit);
    text->setColor(kSun);
    text->setAnchorPoint({0.0f, 0.5f});
    // The line starts at the window's right edge, so it runs in from the right.
    text->setPosition(window.width, window.height / 2);
    // Travel covers the window plus the line's own width, so the line leaves fully on the left. At
    // 40 units a second, a 120 window and 240 of text at unit 1 give 360 over 9 s before the
    // zero-length move puts the line back.
    const float travel = window.width + text->contentSize().width;
    text->runAction(fw::RepeatForever::create(fw::Sequence::create(
        fw::MoveBy::create(travel / (40 * unit), {-travel, 0}), fw::MoveBy::create(0.0, {travel, 0}))));
    ticker->addChild(text);
    card.addChild(ticker);
}

std::shared_ptr<fw::ParticleSystem> fountain(float unit, bool additive, fw::Color3B colour) {
    fw::ParticleDefinition definition;
    // At 40 a second with lives of up to 1.7 s, around 68 particles are alive at once, below the
    // cap of 80.
    definition.maxParticles = 80;
    definition.emissionRate = 40;
    definition.life = 1.4;
    definition.lifeVariance = 0.3;
    // An angle of 90 with 20 of variance plus downward gravity throws particles up and lets them
    // fall back; the colour keeps its hue and fades to alpha 0.
    definition.angle = 90;
    definition.angleVariance = 20;
    definition.speed = 120 * unit;
    definition.speedVariance = 15 * unit;
    definition.gravity = {0, -80 * unit};
    definition.startColor = colour4(colour);
    definition.endColor = colour4(colour, 0.0f);
    definition.startSize = 14 * unit;
    definition.endSize = 4 * unit;
    definition.blendAdditive = additive;
    // The spot is drawn here, not loaded: it goes into the texture cache under the name the
    // definition gives.
    definition.texture = "sandbox-soft-spot";
    // The spot is drawn only when the key is missing, so the first fountain's unit fixes its size
    // and later fountains share that texture.
    if (!fw::TextureCache::shared().textureForKey(definition.texture)) {
        fw::TextureCache::shared().addTexture(definition.texture, softSpotTexture(16 * unit));
    }
    return fw::ParticleSystem::create(definition);
}

void fillParticles(fw::Node& card, float unit) {
    const fw::Size size = card.contentSize();
    // The two fountains differ only in colour and blending, the right one additive, so the two can
    // be compared side by side.
    auto left = fountain(unit, false, kMint);
    left->setPosition(size.width * 0.3f, 8 * unit);
    card.addChild(left);
    auto right = fountain(unit, true, kCoral);
    right->setPosition(size.width * 0.7f, 8 * unit);
    card.addChild(right);
    auto note = fw::Label::create("normal | additive", "GothamBook", 9 * unit);
    note->setColor(kMuted);
    note->setAnchorPoint({1.0f, 1.0f});
    note->setPosition(size.width - 8 * unit, size.height - 8 * unit);
    card.addChild(note);
}

}  // namespace

void buildWidgetsPage(fw::Scene& page) {
    const fw::Size view = page.contentSize();
    const float unit = layoutUnit(view);
    struct Section {
        const char* name;
        void (*fill)(fw::Node&, float);
        float share;  // of the page's height
    };
    const Section sections[] = {
        {"Button", fillButtons, 0.21f},
        {"Scroll view", fillScrollView, 0.19f},
        {"Clipping node and clipping rectangle", fillClipping, 0.28f},
        {"Particles", fillParticles, 0.32f},
    };
    // 44 units at the top are left for the title and tab; the shares 0.21, 0.19, 0.28 and 0.32 add
    // up to 1, so the cards fill the rest.
    const float available = view.height - 44 * unit;
    float top = available;
    for (const auto& section : sections) {
        const float height = available * section.share;
        // Each card is inset 4 units top and bottom and 8 at the sides: with 500 available, the
        // button card's slice is 105 high, placed at y 399 with a height of 97.
        auto card = addCard(page, section.name, fw::Rect(8 * unit, top - height + 4 * unit, view.width - 16 * unit,
                                                         height - 8 * unit),
                            unit);
        section.fill(*card, unit);
        // Moves down by the full slice, so the next card's slice starts where this one's ended.
        top -= height;
    }
}

}  // namespace sandbox
