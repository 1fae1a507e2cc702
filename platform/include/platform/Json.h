#pragma once
// Plain JSON text <-> Value, for network replies and requests.
// JSON has no date or byte type: dates are written as their seconds, bytes as Base64 text;
// non-finite doubles are written as null.
// Numbers without fraction or exponent read as integers when they fit, otherwise as doubles.
#include <optional>
#include <string>

#include "platform/Value.h"

namespace plat {

class Json {
public:
    // nullopt (with no exception) when the text is not valid JSON.
    static std::optional<Value> parse(const std::string& text);
    static std::string serialize(const Value& value, bool pretty = false);
};

} // namespace plat
