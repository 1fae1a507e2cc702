/*
 * Writes and reads a player's identity fields in a keyed archive under fixed keys. A new player
 * takes the vendor identifier as its device ID. Decoding replaces it with the archived one, or
 * with an empty string when none is stored.
 */
#include "model/KivoPlayer.h"

#include "platform/AppInfo.h"
#include "platform/Coder.h"
#include "platform/Decoder.h"

namespace zel {

KivoPlayer::KivoPlayer() : deviceID_(plat::vendorIdentifier()) {}

void KivoPlayer::encodePlayerKeys(plat::Coder& coder) const {
    coder.encodeString("name", name_);
    coder.encodeString("player_id", player_id_);
    // Encodes what image() returns, while decoding writes image_ directly.
    coder.encodeString("image", image());
    coder.encodeString("deviceID", deviceID_);
    coder.encodeInteger("type", type_);
    coder.encodeString("facebookId", facebookId_);
    coder.encodeString("facebookName", facebookName_);
}

void KivoPlayer::decodePlayerKeys(plat::Decoder& decoder) {
    name_ = decoder.decodeString("name");
    player_id_ = decoder.decodeString("player_id");
    image_ = decoder.decodeString("image");
    deviceID_ = decoder.decodeString("deviceID").value_or("");
    // A missing type decodes as 0.
    type_ = decoder.decodeInt32("type").value_or(0);
    facebookId_ = decoder.decodeString("facebookId");
    facebookName_ = decoder.decodeString("facebookName");
}

}  // namespace zel
