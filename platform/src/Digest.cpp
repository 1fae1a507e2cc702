/*
 * Wraps OpenSSL's EVP interface for SHA-1 and SHA-256 digests, lowercase hex text and AES-256-CBC
 * encryption. An OpenSSL failure or a wrong key size throws instead of returning a partial result.
 */
#include "platform/Digest.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace plat {

namespace {

Bytes digestOf(const EVP_MD* kind, std::string_view bytes) {
    // Sized from the algorithm (20 bytes for SHA-1, 32 for SHA-256), then trimmed to the length
    // EVP_Digest reports.
    Bytes digest(static_cast<std::size_t>(EVP_MD_get_size(kind)));
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, kind, nullptr) != 1) {
        throw std::runtime_error("digest failed");
    }
    digest.resize(length);
    return digest;
}

}  // namespace

Bytes sha1(std::string_view bytes) { return digestOf(EVP_sha1(), bytes); }

Bytes sha256(std::string_view bytes) { return digestOf(EVP_sha256(), bytes); }

std::string toLowerHex(const Bytes& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        // High nibble first: byte 0xA5 becomes "a5".
        text += kHex[b >> 4];
        text += kHex[b & 0x0F];
    }
    return text;
}

Bytes aes256CbcEncrypt(const Bytes& key, const Bytes& iv, std::string_view plaintext) {
    if (key.size() != 32 || iv.size() != 16) throw std::invalid_argument("AES-256-CBC needs a 32-byte key and 16-byte iv");
    // The unique_ptr frees the context on every path, including the throws below.
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                    &EVP_CIPHER_CTX_free);
    // PKCS#7 adds 1 to 16 bytes, so 16 spare bytes always suffice: 20 bytes of plaintext give 32
    // bytes out, and 32 give 48.
    Bytes out(plaintext.size() + 16);
    int written = 0;
    int last = 0;
    // EVP pads with PKCS#7 by default.
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
        EVP_EncryptUpdate(context.get(), out.data(), &written,
                          reinterpret_cast<const unsigned char*>(plaintext.data()), static_cast<int>(plaintext.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out.data() + written, &last) != 1) {
        throw std::runtime_error("AES-256-CBC encryption failed");
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace plat
