/*
 * Builds frame sequences for animations. An Animation holds non-null sprite frames with a delay
 * per unit and a loop count, and its frames can be added by name through the shared sprite frame
 * cache. frameName and numberedFrameNames expand printf-like number patterns into frame names.
 */
#include "fw/Animation.h"

#include <cctype>

#include "fw/SpriteFrameCache.h"

namespace fw {
namespace {

// Pads like printf's %d, with the sign counting toward the width: (-7, 4, '0') gives "-007" and
// (-7, 4, ' ') gives "  -7". A width no larger than the number adds nothing.
std::string padded(int number, int width, char fill) {
    const bool negative = number < 0;
    // Negating in long long keeps the most negative int from overflowing.
    std::string digits = std::to_string(negative ? -static_cast<long long>(number) : static_cast<long long>(number));
    const int signWidth = negative ? 1 : 0;
    const int padding = width - static_cast<int>(digits.size()) - signWidth;
    if (fill == '0') {
        if (padding > 0) digits.insert(0, static_cast<std::size_t>(padding), '0');
        return negative ? "-" + digits : digits;
    }
    std::string text = negative ? "-" + digits : digits;
    if (padding > 0) text.insert(0, static_cast<std::size_t>(padding), ' ');
    return text;
}

}  // namespace

Animation::Animation(std::vector<std::shared_ptr<SpriteFrame>> frames, double delayPerUnit, unsigned loops)
    : delayPerUnit_(delayPerUnit > 0.0 ? delayPerUnit : 0.0), loops_(loops) {
    // Null frames are dropped by addSpriteFrame.
    for (auto& frame : frames) addSpriteFrame(std::move(frame));
}

std::shared_ptr<Animation> Animation::create(std::vector<std::shared_ptr<SpriteFrame>> frames, double delayPerUnit,
                                             unsigned loops) {
    return std::make_shared<Animation>(std::move(frames), delayPerUnit, loops);
}

std::shared_ptr<Animation> Animation::createWithFrameNames(const std::vector<std::string>& names, double delayPerUnit,
                                                           unsigned loops) {
    auto animation = create({}, delayPerUnit, loops);
    for (const auto& name : names) animation->addSpriteFrameWithName(name);
    return animation;
}

void Animation::addSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    if (frame) frames_.push_back(std::move(frame));
}

void Animation::addSpriteFrameWithName(const std::string& name) {
    // If the cache lookup yields null, nothing is added.
    addSpriteFrame(SpriteFrameCache::shared().spriteFrameByName(name));
}

// Only %d and %i take the number, optionally with a 0 flag, a width and l modifiers. %% gives %,
// and any other % is copied as it is, with the rest of its spec then copied as plain text. For
// example, "walk_%02d.png" with 3 gives "walk_03.png".
std::string frameName(const std::string& format, int number) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        char fill = ' ';
        if (j < format.size() && format[j] == '0') {
            fill = '0';
            ++j;
        }
        int width = 0;
        // Once the width reaches 100 the loop stops at the next digit, so the spec does not match
        // and is copied as text.
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) && width < 100) {
            width = width * 10 + (format[j] - '0');
            ++j;
        }
        while (j < format.size() && format[j] == 'l') ++j;  // "%ld", "%lld": the number is the same
        if (j < format.size() && (format[j] == 'd' || format[j] == 'i')) {
            out += padded(number, width, fill);
            // i jumps to the conversion letter, and the loop's ++i then moves past it.
            i = j;
        } else {
            out += '%';
        }
    }
    return out;
}

// The range is inclusive in either direction: (format, 3, 1) gives the names for 3, 2 and 1, and
// first == last gives a single name.
std::vector<std::string> numberedFrameNames(const std::string& format, int first, int last) {
    std::vector<std::string> names;
    const int step = last >= first ? 1 : -1;
    for (int n = first;; n += step) {
        names.push_back(frameName(format, n));
        if (n == last) break;
    }
    return names;
}

}  // namespace fw
