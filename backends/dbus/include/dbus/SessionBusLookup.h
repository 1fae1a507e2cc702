#pragma once
// Whether the session bus of the environment can be found at all. GIO looks for it in
// DBUS_SESSION_BUS_ADDRESS, then at the socket "bus" in the user's runtime folder, and last
// starts D-Bus's autolaunch helper (dbus-launch) in a child process. Where none of the three is
// there, that child only fails, a fork of the whole game before its first frame.
#include <optional>
#include <string>

namespace dbus {

// Why no session bus can be found, or nullopt when GIO may find one. `busAddress`:
// DBUS_SESSION_BUS_ADDRESS; `runtimeFolder`: the user's runtime folder as GIO names it;
// `searchPath`: PATH. Each may be null.
std::optional<std::string> sessionBusMissing(const char* busAddress, const char* runtimeFolder, const char* searchPath);

}  // namespace dbus
