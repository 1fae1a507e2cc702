#pragma once
// The level data files of levels/data, compiled into the program (see EmbedLevelData.cmake).
#include <span>
#include <string_view>

namespace zel {

struct EmbeddedLevelFile {
    std::string_view name;  // file name, e.g. "undersea.levels"
    std::string_view text;
};

std::span<const EmbeddedLevelFile> embeddedLevelFiles();

}  // namespace zel
