#pragma once
// Supply crate "Waterfall": every dot but fire and anchors takes one colour, column by column.
#include <optional>

#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleWaterfall : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleWaterfall> powerUp() { return defined<KivoPuzzleWaterfall>(kPowerUpWaterfall); }

    // The dot code the board turns the zezu into; none (as the factory leaves it) lets the board
    // draw a colour from the level's spawn list.
    const std::optional<int>& color() const { return color_; }
    void setColor(std::optional<int> dotCode) { color_ = dotCode; }

private:
    std::optional<int> color_;
};

}  // namespace zel
