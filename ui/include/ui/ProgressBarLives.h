#pragma once
// What a hearts bar reads of the player's lives record, each time it refreshes. The lives record
// of the player model answers it (through a small adapter where the two differ).
#include <optional>
#include <string>

namespace zel {

class ProgressBarLives {
public:
    virtual ~ProgressBarLives() = default;
    virtual int maximumNumberOfLives() const = 0;
    virtual int currentNumberOfLives() const = 0;
    // Time left to the next life ("19:30"), when the record has one.
    virtual std::optional<std::string> countDown() const = 0;
    // How full heart `index` is, 0 to 1 (hearts counted from the full end).
    virtual float getHeartProgressWithIndex(int index) const = 0;
};

}  // namespace zel
