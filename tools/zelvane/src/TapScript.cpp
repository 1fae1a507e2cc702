/*
 * Turns a headless tap script into ScriptedTap values sorted by frame. parseTapScript splits the
 * text at blanks, tabs or ';'. parseEntry splits each entry at '@' and at the first comma after
 * it. parseWhen reads WHEN as a frame number or as seconds ending in 's' at 60 frames a second.
 * Any bad entry, or a script with no taps, yields nullopt with a message in error.
 */
#include "zelvane/TapScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zelvane {
namespace {

constexpr double kFramesPerSecond = 60.0;
constexpr std::uint64_t kMaxFrame = 1'000'000'000;

template <class Number>
bool parseWhole(std::string_view text, Number& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars must use up the whole text, so trailing characters fail; an empty text fails too.
    return !text.empty() && ec == std::errc() && ptr == end;
}

bool parseWhen(std::string_view text, std::uint64_t& frame) {
    if (!text.empty() && text.back() == 's') {
        double seconds = 0.0;
        // The negated test also rejects NaN, and the upper bound keeps the converted frame within
        // kMaxFrame.
        if (!parseWhole(text.substr(0, text.size() - 1), seconds) || !(seconds >= 0.0) ||
            seconds > kMaxFrame / kFramesPerSecond) {
            return false;
        }
        // The frame whose end reaches the time; a small tolerance keeps 0.5 s at frame 30.
        frame = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::ceil(seconds * kFramesPerSecond - 1e-6)));
        return true;
    }
    return parseWhole(text, frame) && frame >= 1 && frame <= kMaxFrame;
}

bool parseEntry(std::string_view entry, ScriptedTap& tap) {
    const auto at = entry.find('@');
    const auto comma = entry.find(',', at == std::string_view::npos ? 0 : at);
    if (at == std::string_view::npos || comma == std::string_view::npos) return false;
    return parseWhen(entry.substr(0, at), tap.frame) && parseWhole(entry.substr(at + 1, comma - at - 1), tap.x) &&
           parseWhole(entry.substr(comma + 1), tap.y) && std::isfinite(tap.x) && std::isfinite(tap.y);
}

}  // namespace

std::optional<std::vector<ScriptedTap>> parseTapScript(const std::string& text, std::string& error) {
    std::vector<ScriptedTap> taps;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of(" \t;", pos);
        const std::string_view entry(text.data() + pos, (end == std::string::npos ? text.size() : end) - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        // Separators next to each other leave empty entries, which are skipped.
        if (entry.empty()) continue;
        ScriptedTap tap;
        if (!parseEntry(entry, tap)) {
            error = "tap \"" + std::string(entry) + "\" is not WHEN@X,Y (WHEN a frame from 1 or seconds like 2.5s)";
            return std::nullopt;
        }
        taps.push_back(tap);
    }
    if (taps.empty()) {
        error = "--taps wants at least one tap WHEN@X,Y";
        return std::nullopt;
    }
    // The sort is stable, so taps on the same frame keep their script order.
    std::stable_sort(taps.begin(), taps.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return taps;
}

}  // namespace zelvane
