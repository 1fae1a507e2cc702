#pragma once
// The score server's side of the signed upload, written from the wire format alone: the form body
// is decoded, the signature recomputed over the decoded fields (SHA-1 of "name=value&" in
// ascending name order, then "secretKey=" and the password, over the whole UTF-8 text) and the
// access token decrypted (AES-256-CBC, key SHA-256 of the password, zero IV, Base64), all through
// OpenSSL directly, so the game's own helpers never check themselves.
#include <map>
#include <optional>
#include <string>

namespace zeltest {

struct ScoreUploadCheck {
    std::map<std::string, std::string> fields;  // decoded, "sign" among them
    bool signatureValid = false;
    std::optional<std::string> token;  // the decrypted "fb_token"; none when it does not decrypt

    static ScoreUploadCheck of(const std::string& formBody, const std::string& password);
};

// "a=1&b=%2B" into its pairs; "+" stands for a blank.
std::map<std::string, std::string> decodeForm(const std::string& body);

}  // namespace zeltest
