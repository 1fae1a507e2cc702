#pragma once
// A scripted random source for the world art: each draw of KPWorldRandom takes the next scripted
// value while the object lives, so that a test can hit the bounds between two choices exactly. A
// draw past the end of the script fails the test.
#include <gtest/gtest.h>

#include <deque>
#include <utility>

#include "worldart/KPWorldRandom.h"

namespace zeltest {

// The largest draw: r rounds up to exactly 1.
inline constexpr int kTopDraw = 2147483647;

// The smallest draw whose r reaches `fraction` (fraction a multiple of 2^-k, exact in float).
inline int drawAt(double fraction) { return static_cast<int>(fraction * 2147483648.0); }

class ScriptedDraws {
public:
    explicit ScriptedDraws(std::deque<int> draws)
        : draws_(std::move(draws)), scope_([this] {
              if (draws_.empty()) ADD_FAILURE() << "more draws than scripted";
              const int next = draws_.empty() ? 0 : draws_.front();
              if (!draws_.empty()) draws_.pop_front();
              return next;
          }) {}
    std::size_t left() const { return draws_.size(); }

private:
    std::deque<int> draws_;
    zel::KPWorldRandom::Scope scope_;
};

}  // namespace zeltest
