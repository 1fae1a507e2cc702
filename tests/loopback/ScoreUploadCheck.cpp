/*
 * Checks a form-encoded score upload from the receiving side. decodeForm splits the body into
 * decoded pairs. ScoreUploadCheck::of rebuilds the signed text from those pairs, compares its
 * lowercase hex SHA-1 with "sign", and decrypts "fb_token". The helpers below do the byte work
 * with OpenSSL and keep no state, so each check depends only on its two arguments.
 */
#include "ScoreUploadCheck.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace zeltest {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A "%" is decoded only when two hex digits follow it; otherwise it is copied as it stands. "+"
// always becomes a blank, so "a%2Bb+c" gives "a+b c".
std::string percentDecoded(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::string digest(const EVP_MD* kind, const std::string& text) {
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), bytes, &length, kind, nullptr);
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// Two characters per byte, high nibble first: the byte 0x0F gives "0f", so a 20-byte SHA-1 becomes
// 40 characters.
std::string lowerHex(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes) {
        hex += kHex[c >> 4];
        hex += kHex[c & 0x0F];
    }
    return hex;
}

// EVP_DecodeBlock writes three bytes for every four characters and counts "=" padding as zero
// bytes. One byte is therefore cut for each trailing "=": a last group ending in "==" keeps one of
// its three bytes.
std::optional<std::string> base64Decoded(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> out(text.size() / 4 * 3 + 1);
    const int length = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(length) - padding);
}

// The key is the 32-byte SHA-256 of the password and the IV is sixteen zero bytes. The output
// buffer has one spare block. If any step fails, for example when the padding does not check out
// under this key, the result is nullopt and no partial text is returned.
std::optional<std::string> decrypted(const std::string& cipherText, const std::string& password) {
    const std::string key = digest(EVP_sha256(), password);
    const unsigned char iv[16] = {};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::vector<unsigned char> plain(cipherText.size() + 16);
    int written = 0;
    int last = 0;
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.data()), iv) != 1 ||
        EVP_DecryptUpdate(context.get(), plain.data(), &written,
                          reinterpret_cast<const unsigned char*>(cipherText.data()),
                          static_cast<int>(cipherText.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), plain.data() + written, &last) != 1) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(plain.data()), static_cast<std::size_t>(written + last));
}

}  // namespace

// An empty body gives no fields. Each piece splits at its first "=", so "a=b=c" maps "a" to "b=c",
// and a piece without "=" gets an empty value. A repeated name keeps its last value, and a
// trailing "&" adds an empty name.
std::map<std::string, std::string> decodeForm(const std::string& body) {
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    while (start <= body.size() && !body.empty()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        const auto equals = pair.find('=');
        fields[percentDecoded(pair.substr(0, equals))] =
            equals == std::string::npos ? "" : percentDecoded(pair.substr(equals + 1));
        start = end + 1;
    }
    return fields;
}

ScoreUploadCheck ScoreUploadCheck::of(const std::string& formBody, const std::string& password) {
    ScoreUploadCheck check;
    check.fields = decodeForm(formBody);
    // For example, name=x, score=10 and password pw give "name=x&score=10&secretKey=pw".
    std::string signed_;
    for (const auto& [name, value] : check.fields) {  // a std::map: ascending byte order of the names
        if (name != "sign") signed_ += name + "=" + value + "&";
    }
    signed_ += "secretKey=" + password;
    const auto sign = check.fields.find("sign");
    // Only an exact match counts, so a signature in uppercase hex fails.
    check.signatureValid = sign != check.fields.end() && sign->second == lowerHex(digest(EVP_sha1(), signed_));
    const auto token = check.fields.find("fb_token");
    if (token != check.fields.end()) {
        // The token stays unset when the field is not valid Base64 or does not decrypt with this
        // password.
        if (const auto cipherText = base64Decoded(token->second)) check.token = decrypted(*cipherText, password);
    }
    return check;
}

}  // namespace zeltest
