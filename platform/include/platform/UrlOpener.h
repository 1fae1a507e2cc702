#pragma once
// Hands a web address to the desktop (the store page, the review page). The program installs the
// opener of its backend; without one (headless runs, tests) the address is only logged. Tests
// install a recorder to see what would have been opened.
#include <functional>
#include <string>

namespace plat {

// Returns whether the desktop took the address.
using UrlOpener = std::function<bool(const std::string& url)>;

// nullptr: back to logging only.
void setUrlOpener(UrlOpener opener);
// Logs the address and gives it to the installed opener; false without one or when it failed.
bool openURL(const std::string& url);

}  // namespace plat
