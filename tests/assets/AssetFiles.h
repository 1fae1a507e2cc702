#pragma once
// Readers for the generated files, used to check them as a game loader would see them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ScratchFolder.h"

namespace assettest {

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file);
nlohmann::json readJson(const std::filesystem::path& file);

struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // premultiplied, rows top to bottom
};
std::optional<DecodedPng> decodePng(const std::filesystem::path& file);

// Width and height from the PNG header alone (cheap for big textures); nullopt if not a PNG.
std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file);

struct DecodedWav {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;
};
// Checks the RIFF/WAVE structure; nullopt when anything is off.
std::optional<DecodedWav> decodeWav(const std::vector<std::uint8_t>& bytes);

// A fresh empty folder of this process alone (plat::ScratchFolder), removed by the destructor.
class TempDir {
public:
    TempDir() = default;
    const std::filesystem::path& path() const { return path_; }

private:
    plat::ScratchFolder folder_{"assets"};
    std::filesystem::path path_{folder_.path()};
};

}  // namespace assettest
