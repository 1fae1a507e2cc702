/*
 * Holds the sound names a developer can try out: the game music, the square sound prefix and the
 * ordered dot sounds. Every read and write goes through one mutex. Getters return copies, so a
 * caller never holds a reference into the guarded fields while another thread replaces them.
 */
#include "editor/KPAudioTester.h"

#include <cstdio>

namespace zel {
namespace {

constexpr int kHighestDotSound = 20;

// Two digits, zero-padded: 7 gives "uw_07", 20 gives "uw_20"; snprintf cuts anything longer than
// the buffer.
std::string dotSound(int number) {
    char name[8];
    std::snprintf(name, sizeof name, "uw_%02d", number);
    return name;
}

}  // namespace

KPAudioTester::KPAudioTester() : gameMusic_("Music_Space.mp3"), squareSoundPrefix_("iceSquare") {
    // Up from 01 to 20, then down to 02: the pitch rises with a chain and falls back without
    // repeating its top or its start.
    for (int n = 1; n <= kHighestDotSound; ++n) dotSoundList_.push_back(dotSound(n));
    // Starts at 18 and ends at 2, so the list holds 20 + 17 = 37 names.
    for (int n = kHighestDotSound - 2; n >= 2; --n) dotSoundList_.push_back(dotSound(n));
}

std::string KPAudioTester::gameMusic() const {
    std::lock_guard lock(mutex_);
    return gameMusic_;
}

void KPAudioTester::setGameMusic(std::string music) {
    std::lock_guard lock(mutex_);
    gameMusic_ = std::move(music);
}

std::string KPAudioTester::squareSoundPrefix() const {
    std::lock_guard lock(mutex_);
    return squareSoundPrefix_;
}

void KPAudioTester::setSquareSoundPrefix(std::string prefix) {
    std::lock_guard lock(mutex_);
    squareSoundPrefix_ = std::move(prefix);
}

std::vector<std::string> KPAudioTester::dotSoundList() const {
    std::lock_guard lock(mutex_);
    return dotSoundList_;
}

void KPAudioTester::setDotSoundList(std::vector<std::string> sounds) {
    std::lock_guard lock(mutex_);
    dotSoundList_ = std::move(sounds);
}

}  // namespace zel
