// Fall animations: a planned route becomes actions on the dot, started after its delay, and the
// count of running dot animations that the move pipeline waits on.
#include <algorithm>
#include <cmath>

#include "board/KivoGameBoardGrid.h"
#include "fw/Actions.h"
#include "fw/AudioEngine.h"
#include "ui/EaseBounceOutKel.h"

namespace zel {

namespace {

// Seconds.
constexpr double kRouteDuration = 0.4;           // a whole route, shared by its plain steps
// Unlike the plain steps, the fall into a portal entrance and the fall out under an exit take
// these fixed times, whatever the length of the route.
constexpr double kFallTowardsEntranceDuration = 0.2;
constexpr double kFallUnderExitDuration = 0.25;
constexpr double kTeleportPause = 0.2;           // inside the portal, before and after the jump
constexpr double kPortalChainStagger = 0.125;    // between zezu routed through one portal chain
constexpr const char* kTeleportSound = "tumbler.caf";

// The cell centre with both coordinates truncated to whole points plus half a point.
fw::Vec2 snapped(fw::Vec2 p) { return {std::trunc(p.x) + 0.5f, std::trunc(p.y) + 0.5f}; }

// These are the three directions that end a route at a portal. createSpecialAnimationsForDot gives
// such routes a chain-based delay instead of a zero delay with ramping.
bool endsInPortal(int direction) {
    return direction == kFallTowardsEntrance || direction == kFallUnderExit || direction == kTeleport;
}

}  // namespace

// This reads the ideal cell, not the current one, so it must follow setIdealRow and setIdealCol.
void KivoGameBoardGrid::updateIdealPositionForDot(const DotPtr& dot) {
    dot->setIdealPosition(positionOfCell(dot->idealRow(), dot->idealCol()));
}

// It searches every chain by pointer identity and returns the dot's place within the first chain
// that holds it, or nothing when no chain does.
std::optional<int> KivoGameBoardGrid::portalChainIndexOfDot(const Dot& dot) const {
    for (const auto& chain : portalsChainsArray_) {
        for (std::size_t i = 0; i < chain.size(); ++i) {
            if (chain[i].get() == &dot) {
                return static_cast<int>(i);
            }
        }
    }
    return std::nullopt;
}

void KivoGameBoardGrid::createSpecialAnimationsForDot(const DotPtr& dot, const AnimationDirections& steps) {
    // An empty route adds nothing and leaves the dot's action list as it was.
    if (steps.empty()) {
        return;
    }
    const AnimationContext& last = steps.back();
    // A single plain step, or a single step towards an entrance with no portal exit over the dot's
    // cell, keeps the empty action list. animateDotToIdealProperties then gives it the default
    // bounce fall.
    const bool plainFall = steps.size() == 1 && last.direction == kFallPlain;
    const bool plainFallOverEntrance = steps.size() == 1 && last.direction == kFallTowardsEntrance &&
                                       !(superZezuHelper() && superZezuHelper()->getPortalExitOverRow(dot->row(), dot->col()));
    if (plainFall || plainFallOverEntrance) {
        return;
    }
    const std::optional<int> chainIndex = portalChainIndexOfDot(*dot);
    // Routes ending in a portal keep a delay. Any other route starts at once, and isRamping makes
    // animateDotToIdealProperties ease the whole sequence with EaseSineInOut.
    if (endsInPortal(last.direction)) {
        // A dot that enters a portal route from no chain of its own keeps its plain delay.
        if (chainIndex) {
            // The same value is stored as the portals delay, which appendTeleportActions adds its
            // pause to.
            dot->setDelay(*chainIndex * kPortalChainStagger);
            moveParams().setPortalsAnimationDelay(static_cast<float>(dot->delay()));
        }
    } else {
        dot->setDelay(0.0);
        dot->setIsRamping(true);
    }

    auto actions = dot->animations();
    // A list left from earlier keeps its actions and its leading delay. A fresh list starts with
    // the dot's current delay.
    if (actions.empty()) {
        actions.push_back(fw::DelayTime::create(dot->delay()));
    }
    // Plain steps share the 0.4 s route time. Three steps get about 0.133 s each, and a diagonal
    // slide gets half of a step.
    const double stepDuration = kRouteDuration / static_cast<double>(steps.size());
    const std::weak_ptr<Dot> weakDot = dot;
    for (const AnimationContext& step : steps) {
        const fw::Vec2 target = snapped(positionOfCell(step.targetRow, step.targetCol));
        switch (step.direction) {
            case kFallPlain:
                actions.push_back(fw::MoveTo::create(stepDuration, target));
                break;
            case kFallTowardsEntrance:
                actions.push_back(fw::EaseSineOut::create(fw::MoveTo::create(kFallTowardsEntranceDuration, target)));
                break;
            case kFallUnderExit:
                actions.push_back(fw::EaseBackOut::create(fw::MoveTo::create(kFallUnderExitDuration, target)));
                break;
            case kSlideDownLeft:
            case kSlideDownRight:
                actions.push_back(fw::MoveTo::create(stepDuration / 2.0, target));
                break;
            case kColorChange:
                // The ideal colour is set now, while planning. The visible change waits for its
                // place in the sequence.
                dot->setIdealColorIndex(step.colorIndex);
                // The weak capture lets the dot go away before the action fires. A dead dot then
                // simply gets no colour change.
                actions.push_back(fw::CallFunc::create([weakDot] {
                    if (auto d = weakDot.lock()) d->changeColor();
                }));
                break;
            case kTeleport:
                // A dot in no chain teleports as index 0.
                appendTeleportActions(actions, weakDot, target, chainIndex.value_or(0));
                break;
            // Directions not listed here add no action to the route.
            default:
                break;
        }
    }
    dot->setAnimations(std::move(actions));
}

// Appends teleportOut, a pause, an instant move to the exit, teleportIn with its sound, and a
// second pause: 0.4 s in all. It also raises the grid's extra delay so the later plain falls wait.
void KivoGameBoardGrid::appendTeleportActions(std::vector<fw::FiniteTimeActionPtr>& actions,
                                              const std::weak_ptr<Dot>& weakDot, fw::Vec2 exitPoint,
                                              int chainIndex) {
    const std::weak_ptr<KivoGameBoardGrid> weakGrid = std::static_pointer_cast<KivoGameBoardGrid>(shared_from_this());
    actions.push_back(fw::CallFunc::create([weakDot] {
        if (auto d = weakDot.lock()) d->teleportOut();
    }));
    actions.push_back(fw::DelayTime::create(kTeleportPause));
    actions.push_back(fw::MoveTo::create(0.0, exitPoint));
    actions.push_back(fw::CallFunc::create([weakDot, weakGrid, chainIndex] {
        const auto d = weakDot.lock();
        if (!d) return;
        d->teleportIn();
        const auto grid = weakGrid.lock();
        // The sound plays only when the chain index is above the recorded value. For example,
        // after index 2 has played, indexes 1 and 2 stay silent and index 3 plays.
        if (grid && grid->moveParams().teleporterSoundPlayed() < static_cast<float>(chainIndex)) {
            fw::audioEngine().playEffect(kTeleportSound);
            grid->moveParams().setTeleporterSoundPlayed(static_cast<float>(chainIndex));
        }
    }));
    actions.push_back(fw::DelayTime::create(kTeleportPause));
    // Plain falls planned after a jump in this pass wait until the jump is over.
    const float afterJump = moveParams().portalsAnimationDelay() + static_cast<float>(kTeleportPause);
    // This only raises the delay, never lowers it. With a portals delay of 0.25 it becomes at
    // least 0.45 s.
    if (moveParams().extraDelayAfterMove() < afterJump) {
        moveParams().setExtraDelayAfterMove(afterJump);
    }
}

void KivoGameBoardGrid::animateDotToIdealProperties(const DotPtr& dot) {
    // Stopping the old actions means their arrival callback never runs, which is why the dot is
    // counted, at most once, before the new sequence starts.
    dot->stopAllActions();
    countDotAsAnimating(dot);
    fw::FiniteTimeActionPtr motion;
    // A planned route already carries its own leading delay. Without one, the dot waits for its
    // row delay plus the pass's extra delay and then bounces to its ideal position.
    if (!dot->animations().empty()) {
        fw::ActionIntervalPtr route = fw::Sequence::create(dot->animations());
        if (dot->isRamping()) {
            route = fw::EaseSineInOut::create(route);
            // The flag is cleared so that a later plain fall of the same dot is not eased again.
            dot->setIsRamping(false);
        }
        motion = route;
    } else {
        // The extra delay is folded into the stored delay, so 0.3 + 0.45 gives 0.75 s.
        dot->setDelay(dot->delay() + moveParams().extraDelayAfterMove());
        motion = fw::Sequence::create(
            fw::DelayTime::create(dot->delay()),
            EaseBounceOutKel::create(fw::MoveTo::create(kFallDuration, snapped(dot->idealPosition()))));
    }
    const std::weak_ptr<Dot> weakDot = dot;
    const std::weak_ptr<KivoGameBoardGrid> weakGrid = std::static_pointer_cast<KivoGameBoardGrid>(shared_from_this());
    // A reset bumps moveGeneration_. An arrival after a reset still resets the dot's properties
    // but leaves the new move's count alone.
    const std::uint64_t generation = moveGeneration_;
    auto arrived = fw::CallFunc::create([weakDot, weakGrid, generation] {
        const DotPtr landed = weakDot.lock();
        if (!landed) return;
        landed->resetCurrentProperties();
        const auto grid = weakGrid.lock();
        if (grid && grid->moveGeneration_ == generation) grid->doneAnimatingDot(landed);
    });
    dot->runAction(fw::Sequence::create(motion, arrived));
}

void KivoGameBoardGrid::countDotAsAnimating(const DotPtr& dot) {
    // A dot restarted before it arrived is still counted once: its first sequence was stopped and
    // will never report.
    if (animatingZezu_.insert(dot).second) {
        // The counter grows only on a new entry in the set, so a dot restarted twice adds 1.
        moveParams().setNumberOfZezuAnimating(moveParams().numberOfZezuAnimating() + 1);
    }
}

bool KivoGameBoardGrid::uncountDot(const DotPtr& dot) {
    // A dot not in the set returns false, so a second report for the same dot changes nothing.
    if (animatingZezu_.erase(dot) == 0) {
        return false;
    }
    moveParams().setNumberOfZezuAnimating(std::max(0, moveParams().numberOfZezuAnimating() - 1));
    return true;
}

}  // namespace zel
