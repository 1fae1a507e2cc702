#pragma once
// A developer scene that shows shared interface pieces on their own, for trying them out: a red
// "Exit" button at the top (depth 100, above the rest), the social-network connect panel at the
// centre (300 x 80 points, 600 x 160 on an iPad) and the loading indicator below it, on a dark grey
// backdrop. Exit always leads to a newly built home scene. No player screen opens it.
#include <memory>

#include "ui/KPBaseScene.h"

namespace fw {
class Button;
}

namespace zel {

class KPHudTesterScene : public KPBaseScene {
public:
    static constexpr int kZExit = 100;
    static constexpr fw::Size kConnectPanelSize{300.0f, 80.0f};  // phone points; twice on an iPad

    static std::shared_ptr<KPHudTesterScene> create();
    void init() override;
    void onBtnExitClicked(fw::Button& button);
};

}  // namespace zel
