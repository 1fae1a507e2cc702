#pragma once
// A scripted list of taps for a headless run: each tap at a frame and a point.
//
// Syntax: entries separated by blanks or ';', each WHEN@X,Y. WHEN is a frame number counted
// from 1 ("150"), or seconds of play time with an "s" ("2.5s", the first frame that ends at or
// after that time). X and Y are view points from the top-left corner of the screen (as in a
// screenshot, divided by the device's scale). Example: "3s@160,284 5.5s@160,200".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelvane {

struct ScriptedTap {
    std::uint64_t frame = 0;  // the tap happens after this frame ran (1 = after the first frame)
    float x = 0.0f;           // points from the left
    float y = 0.0f;           // points from the top
};

// Taps in frame order (equal frames keep their order); nullopt with `error` set for bad text.
std::optional<std::vector<ScriptedTap>> parseTapScript(const std::string& text, std::string& error);

}  // namespace zelvane
