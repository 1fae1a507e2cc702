#pragma once
// Base64 (RFC 4648: the standard alphabet A-Z a-z 0-9 + /, "=" padding, no line breaks). Bytes
// stored inside JSON files are written this way, and so are byte strings sent as text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

std::string base64Encode(const std::vector<std::uint8_t>& bytes);
// nullopt when the text is not valid padded Base64 (wrong length, a character outside the
// alphabet, padding anywhere but at the end).
std::optional<std::vector<std::uint8_t>> base64Decode(const std::string& text);

} // namespace plat
