#pragma once
// The world node of the home base, the lowest band: levels 1-10. A cabin wall with turning dials,
// peg boards and shelves that slide with the scroll, a wobbling mask, a fish tank, the two
// characters blinking on the seat and ten trophies that appear as the player passes the home
// levels (trophy i once the progress reaches level i).
#include <memory>
#include <vector>

#include "worldart/KPWorldBaseNode.h"

namespace zel {

class KPNerys;
class KPTobin;

class KPWorldHomeNode : public KPWorldBaseNode {
public:
    static constexpr int kTrophyCount = 10;
    static constexpr double kTrophyStagger = 0.3;  // seconds between two trophies' fades
    static constexpr double kTrophyFade = 0.1;     // seconds

    static std::shared_ptr<KPWorldHomeNode> create();

    std::optional<std::string> getBatchName() const override;
    std::vector<KPWorldSpriteItem> getSpriteItems() const override;
    std::vector<KPWorldMapItem> getMapItems() const override;
    float getIdealContentHeight() const override;
    float offsetFromPreviousWorld() const override;
    bool shouldRenderAllInBatch() const override;
    std::string getCorrespondingPackName() const override;
    std::string getBackgroundMusicForWorld() const override;
    fw::Color3B getBackgroundColor() const override;

    // The trophy uids in the order the player earns them.
    static const std::vector<std::string>& trophyUids();

    // Fades in, one after another, the trophies that `progress` has earned (at most ten) and that
    // are not already fully shown.
    void showTrophiesWithProgress(int progress);
    // Stops every trophy's fade where it is.
    void cancelShowTrophies();
    // Makes the two blinking characters and puts them on the seat.
    void addNerysAndTobin();
    void stopNerysAndTobin();

    const std::vector<std::shared_ptr<fw::Node>>& trophies() const { return trophiesSpritesArr_; }
    const std::shared_ptr<KPNerys>& nerys() const { return nerys_; }
    const std::shared_ptr<KPTobin>& tobin() const { return tobin_; }

    void onExit() override;

protected:
    void goOnStage() override;
    void goOffStage() override;

private:
    void collectTrophies();
    void setUpParallax();

    std::vector<std::shared_ptr<fw::Node>> trophiesSpritesArr_;
    std::shared_ptr<KPNerys> nerys_;
    std::shared_ptr<KPTobin> tobin_;
};

}  // namespace zel
