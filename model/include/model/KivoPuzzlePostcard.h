#pragma once
// A postcard: the reward for completing one of the eight level packs (pictures, caption and the
// Game Center achievement it reports). Its achievement id is its identity: a player holds at most
// one postcard per id. postcardForPuzzlePackIndex is the fixed table of the eight.
#include <memory>
#include <string>

#include "platform/Archivable.h"

namespace plat {
class Decoder;
}  // namespace plat

namespace zel {

class KivoPuzzlePostcard : public plat::Archivable {
public:
    static constexpr const char* kArchiveClassName = "KivoPuzzlePostcard";
    static constexpr int kPostcardCount = 8;

    // The postcard of a pack position (0..7), unseen, its caption localized; all fields empty for
    // any other position.
    static std::shared_ptr<KivoPuzzlePostcard> postcardForPuzzlePackIndex(int packIndex);

    const std::string& achievementId() const { return achievementId_; }
    const std::string& imageName() const { return imageName_; }
    const std::string& thumbnailName() const { return thumbnailName_; }
    const std::string& shareImageName() const { return shareImageName_; }
    const std::string& textCopy() const { return textCopy_; }
    bool isSeen() const { return isSeen_; }
    bool achievementOnly() const { return achievementOnly_; }
    void setIsSeen(bool seen) { isSeen_ = seen; }

    // Archive: every field but achievementOnly, which reads back false.
    std::string archiveClassName() const override { return kArchiveClassName; }
    void encodeWithCoder(plat::Coder& coder) const override;
    static std::shared_ptr<KivoPuzzlePostcard> initWithCoder(plat::Decoder& decoder);

private:
    std::string achievementId_;
    std::string imageName_;
    std::string thumbnailName_;
    std::string shareImageName_;
    std::string textCopy_;
    bool isSeen_ = false;
    bool achievementOnly_ = false;
};

}  // namespace zel
