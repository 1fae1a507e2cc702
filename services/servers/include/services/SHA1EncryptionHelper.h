#pragma once
// The digest that signs the score upload.
#include <string>

namespace zel {

class SHA1EncryptionHelper {
public:
    // The SHA-1 digest of the whole UTF-8 text as 40 lower-case hexadecimal digits.
    static std::string sha1(const std::string& text);
};

}  // namespace zel
