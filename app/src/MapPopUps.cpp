#include "MapPopUps.h"

#include <string>

#include "model/KPQuest.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePostcard.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "ui/KPCallToActionButton.h"
#include "ui/PopUpLargeHeaderOnly.h"
#include "ui/PopUpMessagesWithButton.h"

// Plain pop-ups stand in for the map's own cards until those exist; each says so in the log.
namespace zel {

std::shared_ptr<PopUp> mapQuestPopUp(const std::shared_ptr<KPQuest>& quest) {
    if (!quest) return nullptr;
    plat::logInfo("map: plain quest card (the quest pop-up is not built yet)");
    return PopUpLargeHeaderOnly::popUpWithTitle(plat::localized("Daily Quest"), quest->questTitle());
}

std::shared_ptr<PopUp> mapPostcardPopUp(const std::shared_ptr<KivoPuzzlePostcard>& postcard) {
    if (!postcard) return nullptr;
    plat::logInfo("map: plain postcard card (the postcard pop-up is not built yet)");
    return PopUpLargeHeaderOnly::popUpWithTitle(plat::localized("Postcard"), postcard->textCopy());
}

MapRefillPopUp mapRefillLivesPopUp() {
    plat::logInfo("map: plain out-of-lives card (the refill pop-up is not built yet)");
    auto popUp = PopUpMessagesWithButton::popUpWithTopMessage(plat::localized("Out of Lives"),
                                                               plat::localized("Refill your lives to play on."),
                                                               plat::localized("Refill"));
    return {popUp, popUp->activeButton(), nullptr};
}

MapLevelStartPopUp mapLevelStartPopUp(const std::shared_ptr<KivoPuzzle>& puzzle) {
    if (!puzzle) return {};
    plat::logInfo("map: plain level card (the level-start pop-up is not built yet)");
    const auto messages = puzzle->getGoalMessaging();
    auto popUp = PopUpMessagesWithButton::popUpWithTopMessage(
        plat::localized("Level") + " " + std::to_string(puzzle->puzzleIndex()),
        messages.empty() ? std::string{} : messages.front(), plat::localized("Start"));
    return {popUp, popUp->activeButton()};
}

std::shared_ptr<PopUp> mapReviewPopUp(std::function<void()>) { return nullptr; }

std::shared_ptr<PopUp> mapFacebookConnectPopUp() { return nullptr; }

}  // namespace zel
