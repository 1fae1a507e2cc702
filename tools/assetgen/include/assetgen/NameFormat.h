#pragma once
// Numbered resource names ("FireDot_%02d.png" with 7 gives "FireDot_07.png"). Only one
// integer conversion is accepted (%d, %i, %ld, %li, optionally zero-padded to a width, like
// %02d or %04ld) plus "%%"; anything else is a manifest error, so a name format can never
// reach printf.
#include <stdexcept>
#include <string>

namespace assetgen {

class NameFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

std::string formatNumbered(const std::string& format, long number);

// The name's stem (before the first '.') and the extension from that dot on (".pvr.ccz").
std::string nameStem(const std::string& name);
std::string nameExtension(const std::string& name);

}  // namespace assetgen
