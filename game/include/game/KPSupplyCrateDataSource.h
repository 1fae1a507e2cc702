#pragma once
// One tile of the supply-crate list: the crate's picture, its name and its description on white,
// 300 by 160 points (600 by 280 on an iPad), anchored at its lower-left corner.
#include <memory>
#include <vector>

#include "fw/Node.h"

namespace zel {

class KivoPuzzlePowerUp;

class KPSupplyCrateDataSource : public fw::Node {
public:
    static constexpr const char* kNameFont = "GothamMedium";
    static constexpr const char* kDescriptionFont = "GothamBook";

    // The tile of the crate at `index` (0 to 8) of the crate catalogue; none outside it.
    static std::shared_ptr<KPSupplyCrateDataSource> initSupplyCrateDataNodeAtIndex(int index);

    const std::vector<std::shared_ptr<KivoPuzzlePowerUp>>& powerups() const { return powerups_; }
    bool isIpad() const { return isIpad_; }
    int crateType() const { return crateType_; }

private:
    void build(int index);

    std::vector<std::shared_ptr<KivoPuzzlePowerUp>> powerups_;
    bool isIpad_ = false;
    int crateType_ = -1;
};

}  // namespace zel
