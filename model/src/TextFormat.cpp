/*
 * Replaces each recognised specifier with the next argument's text in one left-to-right pass and
 * copies every other character through.
 */
#include "TextFormat.h"

#include <array>
#include <string_view>

namespace zel {

namespace {

constexpr std::array<std::string_view, 5> kSpecifiers{"%@", "%ld", "%li", "%d", "%i"};

std::size_t specifierLength(std::string_view rest) {
    for (std::string_view specifier : kSpecifiers) {
        if (rest.starts_with(specifier)) return specifier.size();
    }
    return 0;
}

}  // namespace

std::string formatText(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size();) {
        const std::string_view rest = std::string_view(format).substr(i);
        // Checked before the specifiers so that "%%d" gives "%d" rather than a percent sign
        // followed by an argument.
        if (rest.starts_with("%%")) {
            out += '%';
            i += 2;
        } else if (const std::size_t length = specifierLength(rest)) {
            if (next < args.size()) out += args[next];
            // next keeps counting past the end of args, so each extra specifier stays empty and no
            // argument is used twice. For example, "%d of %d" with {"3"} gives "3 of ".
            ++next;
            i += length;
        } else {
            // A lone or unrecognised percent sign, as in "%s", is copied unchanged.
            out += format[i++];
        }
    }
    return out;
}

}  // namespace zel
