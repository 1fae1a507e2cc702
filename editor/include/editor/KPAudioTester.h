#pragma once
// One board sound set held for trying it out: a music file, a square-sound prefix and the 37 dot
// sounds ("uw_01" up to "uw_20", then back down to "uw_02"), the shape of the board's own per-world
// lists. Nothing in the game reads it; the board keeps its own set.
//
// The values are read and written whole, also across threads.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zel {

class KPAudioTester {
public:
    KPAudioTester();

    std::string gameMusic() const;
    void setGameMusic(std::string music);
    std::string squareSoundPrefix() const;
    void setSquareSoundPrefix(std::string prefix);
    std::vector<std::string> dotSoundList() const;
    void setDotSoundList(std::vector<std::string> sounds);

private:
    mutable std::mutex mutex_;
    std::string gameMusic_;
    std::string squareSoundPrefix_;
    std::vector<std::string> dotSoundList_;
};

}  // namespace zel
