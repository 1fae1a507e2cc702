#pragma once
// One place of the drawer's postcard grid: the postcard's thumbnail, or, locked, a faint square
// with a dark question mark that cannot be tapped. A postcard without a thumbnail shows locked.
#include <memory>

#include "ui/KPBaseButton.h"

namespace zel {

class KivoPuzzlePostcard;

class KPPostcardMenuButton : public KPBaseButton {
public:
    static constexpr float kLockedOpacity = 0.3f;

    // Locked for none.
    static std::shared_ptr<KPPostcardMenuButton> buttonWithPostcard(std::shared_ptr<KivoPuzzlePostcard> postcard);

    void initWithPostcard(std::shared_ptr<KivoPuzzlePostcard> postcard);
    void initLocked();

    // None while locked.
    const std::shared_ptr<KivoPuzzlePostcard>& postcard() const { return postcard_; }

private:
    std::shared_ptr<KivoPuzzlePostcard> postcard_;
};

}  // namespace zel
