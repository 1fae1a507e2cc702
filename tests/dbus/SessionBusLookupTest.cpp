// Where the session bus may be found without starting anything: the environment's address, the
// runtime folder's socket, or the autolaunch helper on the search path.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "dbus/SessionBusLookup.h"
#include "platform/Paths.h"
#include "platform/ScratchFolder.h"

namespace {

// A listening Unix socket at `path`, closed with the object (the file stays).
class UnixSocket {
public:
    // If socket() fails, fd_ is -1, bind is never tried and bound_ stays false.
    explicit UnixSocket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copying at most sizeof sun_path - 1 bytes into the zeroed address leaves a final zero
        // byte, so a longer path is cut short rather than written past the array.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // Binding is what creates the socket file at path; that file stays after close.
        bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~UnixSocket() {
        if (fd_ >= 0) close(fd_);
    }
    bool bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

void writeFile(const std::string& path, unsigned mode) {
    // The temporary stream is flushed and closed at the end of this statement, so the file exists
    // with its content before chmod sets its mode.
    std::ofstream(path) << "#!/bin/sh\n";
    chmod(path.c_str(), mode);
}

TEST(SessionBusLookup, OnlyWhereNoAddressSocketOrHelperIsThereIsTheBusMissing) {
    plat::ScratchFolder withSocket("runtime"), withFile("runtime"), emptyRuntime("runtime");
    UnixSocket bus(plat::joinPath(withSocket.path(), "bus"));
    ASSERT_TRUE(bus.bound());
    // Present but not a socket, so the lookup has to tell a plain file named bus from a socket.
    writeFile(plat::joinPath(withFile.path(), "bus"), 0600);  // a file, not a socket
    plat::ScratchFolder helperFolder("bin"), notRunnableFolder("bin"), otherFolder("bin");
    writeFile(plat::joinPath(helperFolder.path(), "dbus-launch"), 0700);
    writeFile(plat::joinPath(notRunnableFolder.path(), "dbus-launch"), 0600);
    // The folder without a helper comes first, so the lookup has to search past the first entry;
    // withoutHelper holds a dbus-launch that is not executable (0600).
    const std::string withHelper = otherFolder.path() + ":" + helperFolder.path();
    const std::string withoutHelper = otherFolder.path() + ":" + notRunnableFolder.path();

    struct Case {
        const char* name;
        // nullptr stands for an unset address and "" for one set but empty; the cases try both.
        const char* address;
        std::string runtime;
        std::string path;
        bool missing;
    };
    const Case cases[] = {
        {"an address", "unix:path=/run/user/1000/bus", emptyRuntime.path(), withoutHelper, false},
        {"the runtime folder's socket", nullptr, withSocket.path(), withoutHelper, false},
        {"the helper on the search path", "", emptyRuntime.path(), withHelper, false},
        {"nothing at all", nullptr, emptyRuntime.path(), withoutHelper, true},
        {"an empty address, a file named bus", "", withFile.path(), withoutHelper, true},
        {"no runtime folder, no search path", nullptr, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the last case runtime and path are passed as empty strings, not as nullptr.
        const auto missing = dbus::sessionBusMissing(c.address, c.runtime.c_str(), c.path.c_str());
        // A value means the bus is missing; its text is printed when the expectation fails.
        EXPECT_EQ(missing.has_value(), c.missing) << missing.value_or("");
    }
}

}  // namespace
