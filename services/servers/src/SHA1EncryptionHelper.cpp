/*
 * Hashes a text with SHA-1 and returns the digest as lowercase hex.
 */
#include "services/SHA1EncryptionHelper.h"

#include "platform/Digest.h"

namespace zel {

std::string SHA1EncryptionHelper::sha1(const std::string& text) { return plat::toLowerHex(plat::sha1(text)); }

}  // namespace zel
