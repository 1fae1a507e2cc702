#pragma once
// Layouts drawn as text for tests of every layer that lays a board.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/LayoutCell.h"

namespace zeltest {

// A layout written top row first, cells separated by blanks. Letters: P B R G Y the five colours
// (0 to 4), W blank (6), A anchor (7), ? random (8), F fire (9), S shuffle (16), X bomb (17),
// . empty (-1); anything else is read as a number (tile codes, big and dynamite codes).
inline zel::Layout layoutTopFirst(const std::vector<std::string>& rowsTopFirst) {
    static const std::map<std::string, int> letters = {{"P", 0}, {"B", 1}, {"R", 2}, {"G", 3}, {"Y", 4},
                                                       {"W", 6}, {"A", 7}, {"?", 8}, {"F", 9}, {"S", 16},
                                                       {"X", 17}, {".", -1}};
    zel::Layout layout;
    for (auto it = rowsTopFirst.rbegin(); it != rowsTopFirst.rend(); ++it) {
        zel::LayoutRow row;
        std::istringstream in(*it);
        std::string token;
        while (in >> token) {
            const auto letter = letters.find(token);
            row.emplace_back(letter != letters.end() ? letter->second : std::stoi(token));
        }
        layout.push_back(row);
    }
    return layout;
}

}  // namespace zeltest
