#pragma once
// A small self-running animation of flat shapes (filled circles, triangles and squares in the beyond
// band's four colours) or of tear drops, for the beyond band to place on one of its animation spots.
//
// Each initializer builds the shapes around the group's origin with their whole choreography
// already running, so the group plays by itself from the moment it is shown. The owner places the
// group, may turn and scale it, and ends it with stopSequence. The shapes of a pair always differ in
// colour; every random choice is drawn from KPWorldRandom when the group is built, so a loop repeats
// the same values.
//
// Shapes that finish their part remove themselves through a call that holds them (and, for the
// collision's splash, the group) weakly: once the group is gone, nothing pending acts.
//
// Units: points (2.4 times the phone value on an iPad), degrees clockwise, seconds. Lifetimes from
// the moment the group is shown: fighting pair, the top shape gone at 13.5 s, the bottom at 16.5 s;
// big and small, never; tear drops, the last gone at 7.8 s; collide and break, the pair meets at
// 4.0 s and its splash is gone 6.5 s later.
#include <memory>

#include "fw/Node.h"

namespace zel {

class KPShapesGroup : public fw::Node {
public:
    // Two shapes stacked on the vertical axis that knock each other away in turn: four bouts of
    // 3.0 s for the top one, which then shrinks away; the bottom one would fight on to 15.0 s.
    static std::shared_ptr<KPShapesGroup> initAsFightingPairs();
    // A big shape and a small one on the origin, swinging against each other every 1.5 s for ever.
    static std::shared_ptr<KPShapesGroup> initAsBigAndSmall();
    // Twenty drops starting 0.2 s apart, each swelling, falling and shrinking away in 4.0 s.
    static std::shared_ptr<KPShapesGroup> initTearDrops();
    // Two shapes grow in above and below the origin, rush at each other and burst into a splash.
    static std::shared_ptr<KPShapesGroup> initAsCollideAndBreak();

    // Adds a star of seven spinning shapes that fly out from the origin and vanish 6.5 s later.
    // Each call adds seven more.
    void spawnSplash();
    // Stops the group's own actions and removes it from its parent with everything still in it,
    // for good.
    void stopSequence();
};

}  // namespace zel
