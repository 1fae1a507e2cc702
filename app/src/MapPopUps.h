#pragma once
// The pop-ups the map queues, each made whole by one call; none means "not due". The buttons whose
// targets the map sets are handed back with the pop-up.
#include <functional>
#include <memory>

namespace fw {
class Button;
}

namespace zel {

class KPQuest;
class KivoPuzzle;
class KivoPuzzlePostcard;
class PopUp;

struct MapLevelStartPopUp {
    std::shared_ptr<PopUp> popUp;
    std::shared_ptr<fw::Button> startButton;
};

struct MapRefillPopUp {
    std::shared_ptr<PopUp> popUp;
    std::shared_ptr<fw::Button> livesButton;
    std::shared_ptr<fw::Button> notifyButton;
};

std::shared_ptr<PopUp> mapQuestPopUp(const std::shared_ptr<KPQuest>& quest);
std::shared_ptr<PopUp> mapPostcardPopUp(const std::shared_ptr<KivoPuzzlePostcard>& postcard);
MapRefillPopUp mapRefillLivesPopUp();
MapLevelStartPopUp mapLevelStartPopUp(const std::shared_ptr<KivoPuzzle>& puzzle);
// `onPress`: the review button's block.
std::shared_ptr<PopUp> mapReviewPopUp(std::function<void()> onPress);
std::shared_ptr<PopUp> mapFacebookConnectPopUp();

}  // namespace zel
