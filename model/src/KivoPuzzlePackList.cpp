/*
 * Saves the pack list under the key "packs" and rebuilds it from a decoder, keeping only non-null
 * packs.
 */
#include "model/KivoPuzzlePackList.h"

#include <algorithm>

#include "platform/Coder.h"
#include "platform/Decoder.h"

namespace zel {

void KivoPuzzlePackList::encodeWithCoder(plat::Coder& coder) const { coder.encodeObjects("packs", packs_); }

std::shared_ptr<KivoPuzzlePackList> KivoPuzzlePackList::initWithCoder(plat::Decoder& decoder) {
    auto packs = decoder.decodeObjectsOfClass<KivoPuzzlePack>("packs").value_or(PackList{});
    // When the decoder gives no list the result is empty, and after this erase every kept pack can
    // be dereferenced.
    std::erase(packs, nullptr);
    return std::make_shared<KivoPuzzlePackList>(std::move(packs));
}

}  // namespace zel
