#pragma once
// Fills a localized format text. Localized formats come from the bundle's string tables, so they
// are never handed to printf: each "%@", "%ld", "%li", "%d" or "%i" takes the next argument (already
// text) in order, "%%" is a percent sign, anything else stays as written, and a format that asks
// for more arguments than given leaves the extra specifiers empty.
#include <string>
#include <vector>

namespace zel {

std::string formatText(const std::string& format, const std::vector<std::string>& args);

}  // namespace zel
