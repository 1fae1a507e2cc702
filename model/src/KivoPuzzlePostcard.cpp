/*
 * Builds the postcard for a puzzle pack from a fixed table of eight rows indexed by pack position,
 * and saves or restores a postcard's fields through the platform coder. A row's picture name
 * yields the full, thumbnail and share file names. The caption is localized when the postcard is
 * made, so a decoded postcard keeps the text in the language it was saved in.
 */
#include "model/KivoPuzzlePostcard.h"

#include "platform/Coder.h"
#include "platform/Decoder.h"
#include "platform/Localization.h"

namespace zel {

namespace {

struct PostcardRow {
    const char* achievementId;
    const char* picture;  // the full picture is "<picture>.jpg", thumbnail and share picture follow
    const char* caption;
};

constexpr PostcardRow kPostcards[KivoPuzzlePostcard::kPostcardCount] = {
    {"homeBasePack", "HomeBasePack", "Our Journey Begins"},
    {"underseasPack", "UnderseasPack", "Under The Sea"},
    {"antarcticPack", "AntarcticPack", "Snowy Summit"},
    {"fireForestPack", "FireForestPack", "Too Hot To Trot"},
    {"desertPack", "DesertPack", "Back in the Saddle"},
    {"spacePack", "SpacePack", "Blast Off"},
    {"beyondPack_Part1", "BeyondPartOnePack", "Beyond Compare"},
    {"beyondPack_Part2", "BeyondPartTwoPack", "Weirdly Wonderful"},
};

}  // namespace

std::shared_ptr<KivoPuzzlePostcard> KivoPuzzlePostcard::postcardForPuzzlePackIndex(int packIndex) {
    auto postcard = std::make_shared<KivoPuzzlePostcard>();
    // An index outside the table yields a default-constructed postcard with none of these fields
    // filled rather than nullptr, so callers always get an object back.
    if (packIndex < 0 || packIndex >= kPostcardCount) return postcard;
    const PostcardRow& row = kPostcards[packIndex];
    const std::string picture = row.picture;
    postcard->achievementId_ = row.achievementId;
    // For index 1 the picture "UnderseasPack" gives "UnderseasPack.jpg",
    // "Thumbnail_UnderseasPack.jpg" and "UnderseasPack-ipadhd.jpg".
    postcard->imageName_ = picture + ".jpg";
    postcard->thumbnailName_ = "Thumbnail_" + picture + ".jpg";
    postcard->shareImageName_ = picture + "-ipadhd.jpg";
    postcard->textCopy_ = plat::localized(row.caption);
    return postcard;
}

void KivoPuzzlePostcard::encodeWithCoder(plat::Coder& coder) const {
    coder.encodeString("achievementId", achievementId_);
    coder.encodeString("imageName", imageName_);
    coder.encodeString("thumbnailName", thumbnailName_);
    coder.encodeString("shareImageName", shareImageName_);
    coder.encodeString("textCopy", textCopy_);
    coder.encodeBool("isSeen", isSeen_);
}

std::shared_ptr<KivoPuzzlePostcard> KivoPuzzlePostcard::initWithCoder(plat::Decoder& decoder) {
    auto postcard = std::make_shared<KivoPuzzlePostcard>();
    // Keys must match those written by encodeWithCoder; a missing string key falls back to an
    // empty string and a missing seen flag to false, so a partial archive still decodes to a
    // postcard.
    postcard->achievementId_ = decoder.decodeString("achievementId").value_or("");
    postcard->imageName_ = decoder.decodeString("imageName").value_or("");
    postcard->thumbnailName_ = decoder.decodeString("thumbnailName").value_or("");
    postcard->shareImageName_ = decoder.decodeString("shareImageName").value_or("");
    postcard->textCopy_ = decoder.decodeString("textCopy").value_or("");
    postcard->isSeen_ = decoder.decodeBool("isSeen").value_or(false);
    return postcard;
}

}  // namespace zel
