#pragma once
// Base64 (RFC 4648, with padding) for bytes stored inside JSON files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat::detail {

std::string base64Encode(const std::vector<std::uint8_t>& bytes);
// nullopt when the text is not valid padded Base64.
std::optional<std::vector<std::uint8_t>> base64Decode(const std::string& text);

} // namespace plat::detail
