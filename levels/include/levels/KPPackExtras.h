#pragma once
// Extras: forty-one levels in four groups that no registry loads (data files levels/data/extras_pack1 to
// extras_pack4.levels). Group 3 makes up the pack "packNameExtras".
#include <memory>

#include "model/KivoPuzzlePack.h"

namespace zel {

class KPPackExtras {
public:
    static constexpr const char* kPackName = "packNameExtras";

    // A new pack holding the third group's 25 levels in order.
    static std::shared_ptr<KivoPuzzlePack> getPackExtras();
    // The groups' levels, new on every call: 6, 8, 25 and 2 levels.
    static KivoPuzzlePack::PuzzleList getPack1();
    static KivoPuzzlePack::PuzzleList getPack2();
    static KivoPuzzlePack::PuzzleList getPack3();
    static KivoPuzzlePack::PuzzleList getPack4();

    KPPackExtras() = delete;
};

}  // namespace zel
