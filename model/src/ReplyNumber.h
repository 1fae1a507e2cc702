#pragma once
// Numbers in the score server's replies arrive as numbers or as their decimal text.
#include <cstdint>
#include <optional>

#include "platform/Value.h"

namespace zel {

// A whole number: an integer, a double without fraction, or the decimal text of one (an optional
// minus and up to ten digits). None for anything else.
std::optional<std::int64_t> wholeNumberFromReply(const plat::Value& value);

}  // namespace zel
