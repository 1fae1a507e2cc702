#pragma once
// The chunk structure of PNG data, checked before any decoder sees it: a chunk that declares
// more bytes than the data holds would otherwise make the decoder reserve what it declares
// (gigabytes for a few dozen bytes of file).
#include <cstdint>
#include <span>
#include <string>

namespace render {

// True when, after the signature, the data is a run of whole chunks that starts with a 13-byte
// IHDR and reaches IEND, every length within both the PNG limit and the data. Otherwise false,
// with `problem` saying which chunk is wrong.
bool pngChunksAreWhole(std::span<const std::uint8_t> bytes, std::string& problem);

}  // namespace render
