#pragma once
// A colour of the store catalogue and the power-up definitions: one of the default theme's, read
// when the record is made, or a fixed RRGGBB.
#include <variant>

#include "fw/Geometry.h"
#include "model/ColorFromHex.h"
#include "model/DefaultThemeColor.h"

namespace zel {

using CatalogueColor = std::variant<DefaultThemeColor, unsigned>;

inline fw::Color4F resolveCatalogueColor(const CatalogueColor& color) {
    if (const auto* themed = std::get_if<DefaultThemeColor>(&color)) return defaultThemeColor(*themed);
    return colorFromHex(std::get<unsigned>(color));
}

}  // namespace zel
