#pragma once
// A reward postcard on a card: the caption band on top ("New Postcard - " before the caption while
// the postcard is unseen), the picture in the middle, and a red band at the bottom with a Share
// button that shares the postcard's share image with its plain caption. It rises in from below
// the screen and drops out again; the map's modal queue shows and closes it.
//
// Sizes are phone values, doubled on an iPad.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/PopUp.h"

namespace fw {
class Button;
class Label;
class Sprite;
}  // namespace fw

namespace zel {

class KivoPuzzlePostcard;
class KPCallToActionButton;

class PopUpPostcard : public PopUp {
public:
    static constexpr const char* kCaptionFont = "GothamBook";
    static constexpr std::uint32_t kBottomBandColor = 0xE84D60;

    static std::shared_ptr<PopUpPostcard> popUpWithPostcard(std::shared_ptr<KivoPuzzlePostcard> postcard);
    void initWithPostcard(std::shared_ptr<KivoPuzzlePostcard> postcard);

    // The Share button's action.
    void share(fw::Button& button);

    // The caption as the card shows it.
    static std::string captionForPostcard(const KivoPuzzlePostcard& postcard);

    const std::shared_ptr<KivoPuzzlePostcard>& postcard() const { return postcard_; }
    const std::shared_ptr<KPCallToActionButton>& shareButton() const { return shareButton_; }
    const std::shared_ptr<fw::Sprite>& bottomAccentSprite() const { return bottomAccentSprite_; }
    const std::shared_ptr<fw::Label>& textCopyLabel() const { return textCopyLabel_; }

private:
    void addTextCopy();
    void addPostcardImage();
    void addShareButton();

    std::shared_ptr<KPCallToActionButton> shareButton_;
    std::shared_ptr<KivoPuzzlePostcard> postcard_;
    std::shared_ptr<fw::Sprite> bottomAccentSprite_;
    std::shared_ptr<fw::Label> textCopyLabel_;
};

}  // namespace zel
