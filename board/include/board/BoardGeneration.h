#pragma once
// A count of the changes to what the board's rules read of its pieces: a dot's cell, colour, code,
// touchability and readiness to clear, a bomb's former code, a tile's cell, code and breaking. A
// snapshot of a board (GridBoardView) taken at one count stands for the pieces until it moves on.
// Main thread only, as the pieces are.
#include <cstdint>

namespace zel {

class BoardGeneration {
public:
    static std::uint64_t current() { return count(); }
    static void changed() { ++count(); }

private:
    static std::uint64_t& count() {
        static std::uint64_t changes = 0;
        return changes;
    }
};

// Sets a field the rules read, counting a change when the value is new.
template <class T>
void changeRuleField(T& field, T value) {
    if (field == value) return;
    field = value;
    BoardGeneration::changed();
}

}  // namespace zel
