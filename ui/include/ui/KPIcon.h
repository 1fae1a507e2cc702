#pragma once
// A small picture that can be tinted or animated inside a node that is positioned and scaled on
// its own: the picture is `iconSprite`, a child filling the node exactly.
#include <memory>
#include <string>

#include "fw/Sprite.h"

namespace zel {

class KPIcon : public fw::Sprite {
public:
    // Tints the picture (the node itself stays untinted).
    void setColorToRGBA(fw::Color4F color);

    const std::shared_ptr<fw::Sprite>& iconSprite() const { return iconSprite_; }
    void setIconSprite(std::shared_ptr<fw::Sprite> sprite) { iconSprite_ = std::move(sprite); }

protected:
    // An icon of class T showing the picture of that name, as large as the picture.
    template <class T>
    static std::shared_ptr<T> plainIcon(const std::string& pictureName) {
        auto icon = std::make_shared<T>();
        icon->showPicture(pictureName);
        return icon;
    }

private:
    void showPicture(const std::string& pictureName);

    std::shared_ptr<fw::Sprite> iconSprite_;
};

}  // namespace zel
