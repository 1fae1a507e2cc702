/*
 * Draws one row per ease, each with a caption, a thin track and a ball that moves to the track's
 * far end and back, pausing at each end, forever. easeRows pairs each caption with a Wrap, a
 * function that puts an ease action around a given MoveTo; the plain and withRate templates build
 * these for eases without and with a rate. buildEasesPage spreads the rows evenly between a scaled
 * top margin and a fixed bottom. It colours each ball by its row's share of the hue circle.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fw/Actions.h"
#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "fw/Sprite.h"
#include "sandbox/SandboxShapes.h"
#include "sandbox/SandboxPages.h"

namespace sandbox {
namespace {

using Wrap = std::function<fw::ActionIntervalPtr(fw::ActionIntervalPtr)>;

// name is the caption text; wrap puts the ease around an action supplied later, so one row can
// wrap both of its moves.
struct EaseRow {
    const char* name;
    Wrap wrap;
};

template <class Ease>
Wrap plain() {
    return [](fw::ActionIntervalPtr inner) -> fw::ActionIntervalPtr { return Ease::create(std::move(inner)); };
}

// The rate is captured by value and passed as the second argument to Ease::create on every call.
template <class Ease>
Wrap withRate(double rate) {
    return [rate](fw::ActionIntervalPtr inner) -> fw::ActionIntervalPtr { return Ease::create(std::move(inner), rate); };
}

// The list order is the screen order, top to bottom, giving 19 rows. The linear row's wrap returns
// the action unchanged.
std::vector<EaseRow> easeRows() {
    return {
        {"linear", [](fw::ActionIntervalPtr inner) { return inner; }},
        {"in (rate 2)", withRate<fw::EaseIn>(2.0)},
        {"out (rate 2)", withRate<fw::EaseOut>(2.0)},
        {"in-out (rate 3)", withRate<fw::EaseInOut>(3.0)},
        {"sine in", plain<fw::EaseSineIn>()},
        {"sine out", plain<fw::EaseSineOut>()},
        {"sine in-out", plain<fw::EaseSineInOut>()},
        {"exponential in", plain<fw::EaseExponentialIn>()},
        {"exponential out", plain<fw::EaseExponentialOut>()},
        {"exponential in-out", plain<fw::EaseExponentialInOut>()},
        {"elastic in", plain<fw::EaseElasticIn>()},
        {"elastic out", plain<fw::EaseElasticOut>()},
        {"elastic in-out", plain<fw::EaseElasticInOut>()},
        {"bounce in", plain<fw::EaseBounceIn>()},
        {"bounce out", plain<fw::EaseBounceOut>()},
        {"bounce in-out", plain<fw::EaseBounceInOut>()},
        {"back in", plain<fw::EaseBackIn>()},
        {"back out", plain<fw::EaseBackOut>()},
        {"back in-out", plain<fw::EaseBackInOut>()},
    };
}

// Hue steps around the colour wheel, bright enough on the dark background.
fw::Color3B rowColour(std::size_t row, std::size_t rows) {
    // hue runs from 0 up to 6 and its integer part picks the case. For example, row 5 of 19 gives
    // 5/19*6 = 1.579, so case 1 applies with x = 1 - |1.579 - 1| = 0.421, making red 0.421 and
    // green 1.
    const float hue = static_cast<float>(row) / static_cast<float>(rows) * 6.0f;
    const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = 1; g = x; break;
        case 1: r = x; g = 1; break;
        case 2: g = 1; b = x; break;
        case 3: g = x; b = 1; break;
        case 4: r = x; b = 1; break;
        default: r = 1; b = x; break;
    }
    // Maps 0–1 onto 90–255, so no channel drops below 90. For example, 0.421 gives 90 + 69.5,
    // which truncates to 159.
    auto channel = [](float v) { return static_cast<std::uint8_t>(90 + v * 165); };
    return {channel(r), channel(g), channel(b)};
}

// One full cycle takes 1.6 + 0.5 + 1.6 + 0.5 = 4.2 s.
constexpr double kTravel = 1.6;  // seconds each way
constexpr double kRest = 0.5;

}  // namespace

void buildEasesPage(fw::Scene& page) {
    const fw::Size view = page.contentSize();
    const auto rows = easeRows();
    // bottom is 12 points and is not scaled by the layout unit.
    const float top = view.height - 44 * layoutUnit(view), bottom = 12;
    // For example, at height 480 and unit 1: top is 436 and each row is (436 - 12) / 19 ≈ 22.3
    // tall.
    const float rowHeight = (top - bottom) / static_cast<float>(rows.size());
    // With those numbers the font is min(11, 13.4) = 11, so the cap only bites when rows get
    // short.
    const float fontSize = std::min(11.0f * layoutUnit(view), rowHeight * 0.6f);
    // Room beyond both ends of the track for the eases that overshoot (back, elastic).
    const float trackStart = view.width * 0.48f, trackEnd = view.width - 34 * layoutUnit(view);
    // With those numbers the radius is min(8.0, 9) = 8.0, which keeps the balls of neighbouring
    // rows from touching.
    const float ballRadius = std::min(rowHeight * 0.36f, 9.0f * layoutUnit(view));

    // One texture is shared by every ball; each ball is tinted afterwards.
    const auto ballTexture = circleTexture(2 * ballRadius);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Puts y at the vertical centre of row i.
        const float y = top - rowHeight * (static_cast<float>(i) + 0.5f);
        auto caption = fw::Label::create(rows[i].name, "GothamBook", fontSize);
        caption->setColor({220, 224, 230});
        caption->setAnchorPoint({0.0f, 0.5f});
        caption->setPosition(10, y);
        page.addChild(caption);

        auto track = fw::LayerColor::create({70, 78, 90}, 1.0f, {trackEnd - trackStart, 1});
        track->setPosition(trackStart, y - 0.5f);
        page.addChild(track);

        auto ball = fw::Sprite::createWithTexture(ballTexture);
        ball->setColor(rowColour(i, rows.size()));
        ball->setPosition(trackStart, y);
        page.addChild(ball);
        // The two moves are wrapped separately, so each direction gets the full ease curve.
        auto there = rows[i].wrap(fw::MoveTo::create(kTravel, {trackEnd, y}));
        auto back = rows[i].wrap(fw::MoveTo::create(kTravel, {trackStart, y}));
        ball->runAction(fw::RepeatForever::create(fw::Sequence::create(
            there, fw::DelayTime::create(kRest), back, fw::DelayTime::create(kRest))));
    }
}

}  // namespace sandbox
