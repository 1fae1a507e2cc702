#pragma once
// The MD5 digest of a text as 32 lower-case hexadecimal digits; the avatar cache names its files
// with it, so a file name never holds anything of the address itself.
#include <optional>
#include <string>

namespace zel {

class MD5EncryptionHelper {
public:
    MD5EncryptionHelper() = delete;

    // The digest of the text's UTF-8 bytes; nothing for nothing.
    static std::optional<std::string> md5(const std::optional<std::string>& text);
};

}  // namespace zel
