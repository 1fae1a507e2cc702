#pragma once
// A desktop notification service that records what it is asked and answers as the real notifier
// does: later, on the main run loop. While held (a hung service), its answers wait until released.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/DesktopNotifier.h"
#include "platform/RunLoop.h"

namespace zeltest {

class RecordingDesktopNotifier : public plat::DesktopNotifier {
public:
    bool available() override { return up; }
    void show(const plat::DesktopNotification& notification, ShowAnswer answer) override {
        std::optional<std::uint32_t> id;
        if (up && showsWork) {
            shown.push_back(notification);
            id = nextId++;
        }
        reply([answer = std::move(answer), id] { answer(id); });
    }
    void close(std::uint32_t id, CloseAnswer answer) override {
        const bool done = up && closesWork;
        if (done) closed.push_back(id);
        ++closeRequests;
        reply([answer = std::move(answer), done] {
            if (answer) answer(done);
        });
    }

    // The bodies of the notifications shown, in order.
    std::vector<std::string> shownBodies() const {
        std::vector<std::string> bodies;
        for (const auto& notification : shown) bodies.push_back(notification.body);
        return bodies;
    }
    // Lets the answers held so far go to the main run loop.
    void release() {
        hold = false;
        for (auto& answer : held) plat::RunLoop::main().postInBackgroundToo(std::move(answer));
        held.clear();
    }
    // Lets `count` of the answers held go, picked at random, in a random order (a service that
    // answers out of order); the others stay held.
    void releaseSome(std::size_t count, std::mt19937& random) {
        std::shuffle(held.begin(), held.end(), random);
        count = std::min(count, held.size());
        for (std::size_t i = 0; i < count; ++i) plat::RunLoop::main().postInBackgroundToo(std::move(held[i]));
        held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(count));
    }
    std::size_t heldCount() const { return held.size(); }

    bool up = true;
    bool showsWork = true;
    bool closesWork = true;
    bool hold = false;
    std::uint32_t nextId = 7;
    std::vector<plat::DesktopNotification> shown;
    std::vector<std::uint32_t> closed;  // closes that reached the desktop
    int closeRequests = 0;

private:
    void reply(std::function<void()> answer) {
        if (hold) {
            held.push_back(std::move(answer));
        } else {
            plat::RunLoop::main().postInBackgroundToo(std::move(answer));
        }
    }
    std::vector<std::function<void()>> held;
};

}  // namespace zeltest
