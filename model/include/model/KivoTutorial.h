#pragma once
// One page of a tutorial pack: a text page, a board page (a tiny fixed board the player clears,
// with scripted events) or a quest page (the daily-quest pop-up showing a quest). Pages are built
// once by the pack registry and shared; the tutorial scene only reads them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/LayoutCell.h"

namespace zel {

class KPQuest;
class KivoPuzzleGoal;
class KivoTutorialSpecialEvent;

class KivoTutorial {
public:
    enum Type : int { kText = 0, kBoard = 1, kQuest = 2 };
    using GoalList = std::vector<std::shared_ptr<KivoPuzzleGoal>>;
    using EventList = std::vector<std::shared_ptr<KivoTutorialSpecialEvent>>;

    // Position in the pack, from 0.
    int tutorialIndex() const { return tutorialIndex_; }
    void setTutorialIndex(int index) { tutorialIndex_ = index; }
    // Page timer in seconds; 0: no timer, the page waits for the player.
    float time() const { return time_; }
    void setTime(float seconds) { time_ = seconds; }
    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    // Localized when the pack is built; empty on quest pages and on the supply-crate page.
    const std::string& textCopy() const { return textCopy_; }
    void setTextCopy(std::string text) { textCopy_ = std::move(text); }
    // Board pages: dot codes, row 0 the bottom row.
    const LayoutRef& dotLayout() const { return dotLayout_; }
    void setDotLayout(LayoutRef layout) { dotLayout_ = std::move(layout); }
    // Board pages: tile codes; none keeps the board's default tiles.
    const LayoutRef& tileLayout() const { return tileLayout_; }
    void setTileLayout(LayoutRef layout) { tileLayout_ = std::move(layout); }
    // Quest pages: the quest the pop-up shows.
    const std::shared_ptr<KPQuest>& quest() const { return quest_; }
    void setQuest(std::shared_ptr<KPQuest> quest) { quest_ = std::move(quest); }
    // Board pages: with goals the page opens with the goals pop-up and a supply-crate spin.
    const std::optional<GoalList>& goalsList() const { return goalsList_; }
    void setGoalsList(std::optional<GoalList> goals) { goalsList_ = std::move(goals); }
    // Performed in list order.
    const EventList& specialEvents() const { return specialEvents_; }
    void setSpecialEvents(EventList events) { specialEvents_ = std::move(events); }

private:
    int tutorialIndex_ = 0;
    float time_ = 0.0f;
    int type_ = kText;
    std::string textCopy_;
    LayoutRef dotLayout_;
    LayoutRef tileLayout_;
    std::shared_ptr<KPQuest> quest_;
    std::optional<GoalList> goalsList_;
    EventList specialEvents_;
};

}  // namespace zel
