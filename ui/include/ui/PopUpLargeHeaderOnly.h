#pragma once
// A centred banner with a large title, or a title above a subtitle (the win and shuffle banners of
// play). It drops in from above the screen and leaves through the bottom edge.
#include <memory>
#include <string>

#include "ui/PopUp.h"

namespace fw {
class Label;
}

namespace zel {

class PopUpLargeHeaderOnly : public PopUp {
public:
    // 268 by 80 with a title; 268 by 120 with a title and a subtitle.
    static std::shared_ptr<PopUpLargeHeaderOnly> popUpWithTitle(const std::string& title);
    static std::shared_ptr<PopUpLargeHeaderOnly> popUpWithTitle(const std::string& title, const std::string& subtitle);

    // A rounded light-grey box of that size, resting at the screen centre, waiting above the top.
    void initWithWidth(float width, float height);
    void addTitle(const std::string& title);
    void addTitle(const std::string& title, const std::string& subtitle);

    // Leaves through the bottom edge.
    void transitionOffScreenWithDelay(float delay) override;

    const std::shared_ptr<fw::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<fw::Label>& subtitleLabel() const { return subtitleLabel_; }

    // The title's font: "GothamBook" for Simplified Chinese (the light face lacks its glyphs),
    // else "Gotham-XLight".
    static std::string titleFontName();

private:
    std::shared_ptr<fw::Label> makeTitleLabel(const std::string& title);

    std::shared_ptr<fw::Label> titleLabel_;
    std::shared_ptr<fw::Label> subtitleLabel_;
};

}  // namespace zel
