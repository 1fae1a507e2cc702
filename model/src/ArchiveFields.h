#pragma once
// Typed archive fields of the model records. Integers are 32-bit; a missing key reads as 0, false
// or empty. A value of the wrong type fails the whole decode (the record counts as damaged).
#include <cstdint>
#include <string>
#include <vector>

#include "model/LayoutCell.h"
#include "platform/Coder.h"
#include "platform/Decoder.h"

namespace zel {

inline void encodeInt32(plat::Coder& coder, const std::string& key, int value) {
    coder.encodeInteger(key, static_cast<std::int64_t>(value));
}
inline int decodeInt32(plat::Decoder& decoder, const std::string& key) { return decoder.decodeInt32(key).value_or(0); }
inline bool decodeBool(plat::Decoder& decoder, const std::string& key) { return decoder.decodeBool(key).value_or(false); }

void encodeIntegerList(plat::Coder& coder, const std::string& key, const std::vector<int>& list);
std::vector<int> decodeIntegerList(plat::Decoder& decoder, const std::string& key);

// A layout as a list of rows of cells, each cell a number or a text as stored; none when absent.
void encodeLayout(plat::Coder& coder, const std::string& key, const LayoutRef& layout);
LayoutRef decodeLayout(plat::Decoder& decoder, const std::string& key);

}  // namespace zel
