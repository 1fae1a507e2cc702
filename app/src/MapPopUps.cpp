/*
 * Thin builders the map calls for each pop-up it may queue. Each one returns null, or a struct
 * with every member null, when its input is null or the pop-up declines to appear. Otherwise it
 * hands back the pop-up together with the buttons the map wires up.
 */
#include "MapPopUps.h"

#include <string>

#include "app/PopUpFacebookConnect.h"
#include "app/PopUpMapStartLevel.h"
#include "app/PopUpReviewApp.h"
#include "game/PopUpPostcard.h"
#include "game/PopUpQuest.h"
#include "game/PopUpRefillLives.h"
#include "model/KPQuest.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePostcard.h"
#include "services/KPPurchaseButton.h"
#include "ui/KPCallToActionButton.h"

namespace zel {

std::shared_ptr<PopUp> mapQuestPopUp(const std::shared_ptr<KPQuest>& quest) {
    if (!quest) return nullptr;
    return PopUpQuest::popUpWithQuest(quest);
}

std::shared_ptr<PopUp> mapPostcardPopUp(const std::shared_ptr<KivoPuzzlePostcard>& postcard) {
    if (!postcard) return nullptr;
    return PopUpPostcard::popUpWithPostcard(postcard);
}

MapRefillPopUp mapRefillLivesPopUp() {
    auto popUp = PopUpRefillLives::refillForInGame(false);
    // No pop-up means all three members stay null, rather than asking a missing pop-up for its
    // buttons.
    if (!popUp) return {};
    return {popUp, popUp->livesButton(), popUp->notifyButton()};
}

MapLevelStartPopUp mapLevelStartPopUp(const std::shared_ptr<KivoPuzzle>& puzzle) {
    if (!puzzle) return {};
    auto popUp = PopUpMapStartLevel::popUpWithPuzzle(puzzle);
    if (!popUp) return {};
    return {popUp, popUp->startButton()};
}

std::shared_ptr<PopUp> mapReviewPopUp(std::function<void()> onPress) {
    // Returns null when the review prompt is not due; see PopUpReviewApp::shouldDisplay.
    return PopUpReviewApp::initWithButtonOnPress(std::move(onPress));
}

std::shared_ptr<PopUp> mapFacebookConnectPopUp() { return PopUpFacebookConnect::create(); }

}  // namespace zel
