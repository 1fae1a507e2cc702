/*
 * Expands a printf-like name format holding exactly one %d, %i, %ld or %li, with an optional
 * zero-padded width of up to 32, into the name for one number. "%%" gives a literal percent, and
 * names are split into stem and extension at their first dot.
 */
#include "assetgen/NameFormat.h"

#include <cctype>

namespace assetgen {
namespace {

struct Conversion {
    std::size_t end = 0;  // index just past the conversion
    int width = 0;
};

// Accepts an optional 0, digits, an optional l, then d or i. "%03d" gives width 3, "%3d" is
// rejected, and "%0d" gives width 0. The width test inside the loop stops the digit accumulation
// early.
Conversion parseConversion(const std::string& format, std::size_t percent) {
    std::size_t i = percent + 1;
    bool zeroPad = i < format.size() && format[i] == '0';
    if (zeroPad) ++i;
    int width = 0;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
        width = width * 10 + (format[i] - '0');
        if (width > 32) throw NameFormatError("name format width too large: " + format);
        ++i;
    }
    if (i < format.size() && format[i] == 'l') ++i;
    if (i >= format.size() || (format[i] != 'd' && format[i] != 'i')) {
        throw NameFormatError("name format must hold one %d-style number: " + format);
    }
    if (width > 0 && !zeroPad) throw NameFormatError("name format width must be zero-padded: " + format);
    return {i + 1, width};
}

// Pads the magnitude and then adds the sign, so the width counts digits only: -7 with width 3
// gives "-007".
std::string padded(long number, int width) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return number < 0 ? "-" + digits : digits;
}

}  // namespace

std::string formatNumbered(const std::string& format, long number) {
    std::string out;
    bool converted = false;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // A second conversion fails; one after "%%" still counts as the first.
        if (converted) throw NameFormatError("name format holds more than one number: " + format);
        Conversion conversion = parseConversion(format, i);
        out += padded(number, conversion.width);
        converted = true;
        i = conversion.end;
    }
    if (!converted) throw NameFormatError("name format holds no number: " + format);
    return out;
}

// Cuts at the first dot, so "a.b.png" gives "a" here and ".b.png" from nameExtension. A name
// without a dot gives the whole name here and empty text there.
std::string nameStem(const std::string& name) { return name.substr(0, name.find('.')); }

std::string nameExtension(const std::string& name) {
    std::size_t dot = name.find('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

}  // namespace assetgen
