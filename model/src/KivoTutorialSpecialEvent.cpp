/*
 * Factories for tutorial special events: each makes an event of one kind through the kind-taking
 * constructor and sets only the fields that kind uses, a color index for adding a dot or filling
 * in zezu, and a column only for adding a dot. Text and time are left for callers to set.
 */
#include "model/KivoTutorialSpecialEvent.h"

namespace zel {

std::shared_ptr<KivoTutorialSpecialEvent> KivoTutorialSpecialEvent::specialEventAddDotColorIndex(int colorIndex,
                                                                                                 int col) {
    auto event = std::make_shared<KivoTutorialSpecialEvent>(kAddDot);
    event->colorIndex_ = colorIndex;
    event->col_ = col;
    return event;
}

std::shared_ptr<KivoTutorialSpecialEvent> KivoTutorialSpecialEvent::specialEventFillInZezuOfColorIndex(int colorIndex) {
    auto event = std::make_shared<KivoTutorialSpecialEvent>(kFillColumns);
    event->colorIndex_ = colorIndex;
    return event;
}

std::shared_ptr<KivoTutorialSpecialEvent> KivoTutorialSpecialEvent::specialEventRebuildBoard() {
    return std::make_shared<KivoTutorialSpecialEvent>(kRebuildBoard);
}

std::shared_ptr<KivoTutorialSpecialEvent> KivoTutorialSpecialEvent::specialEventJustChangeText() {
    return std::make_shared<KivoTutorialSpecialEvent>(kChangeText);
}

}  // namespace zel
