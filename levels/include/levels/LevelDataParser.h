#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "levels/LevelData.h"

namespace zel {

// Reads the text of one level data file (format: levels/data/README.md). Parsing stops at nothing:
// every malformed line adds one message "<source>:<line>: <what>" and the rest is still read, so one
// run reports every mistake of a file.
class LevelDataParser {
public:
    struct Result {
        PackData pack;
        std::vector<std::string> errors;
        bool ok() const { return errors.empty(); }
    };

    static Result parse(std::string_view text, std::string_view source);
};

}  // namespace zel
