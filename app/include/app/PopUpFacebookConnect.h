#pragma once
// The map's invitation to connect the social network, offered at progress 7, 25 and 50 to a
// player who is not connected, once per point. Its bottom band holds a blue panel-mode connect
// module, which does the connecting; the card stays until the player taps outside it.
#include <cstdint>
#include <memory>

#include "app/PopUpPrompt.h"

namespace zel {

class KPFacebookConnectModule;

class PopUpFacebookConnect : public PopUpPrompt {
public:
    static constexpr const char* kPicture = "nerysFacebook.png";
    static constexpr std::uint32_t kButtonColor = 0x0B5998;

    // The built card, or none when it must not show now.
    static std::shared_ptr<PopUpFacebookConnect> create();
    // Not while connected, nor twice at one progress; only at 7, 25 and 50.
    static bool shouldDisplay();

    // Records the prompt as shown at the saved progress.
    void onEnter() override;

    const std::shared_ptr<KPFacebookConnectModule>& connectButton() const { return connectButton_; }

private:
    void build();

    std::shared_ptr<KPFacebookConnectModule> connectButton_;
};

}  // namespace zel
