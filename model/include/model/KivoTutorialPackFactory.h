#pragma once
// The registry of the five tutorial packs, in this order: Basics, Squares, Bomb, Long Connections,
// Quests. Created on first use, it builds every pack at once; the packs and their pages are then
// shared and never changed, so a pack can be played any number of times.
//
// A pack counts as completed once the user-defaults flag "Tutorial - <packName>" is set
// (KPDefaultHelper); the tutorial scene sets it when the pack's last page hands over.
#include <memory>
#include <string>
#include <vector>

namespace zel {

class KivoPuzzle;
class KivoTutorialPack;

class KivoTutorialPackFactory {
public:
    using PackList = std::vector<std::shared_ptr<KivoTutorialPack>>;

    static constexpr const char* kBasics = "Basics";
    static constexpr const char* kSquares = "Squares";
    static constexpr const char* kBomb = "Bomb";
    static constexpr const char* kLongConnections = "Long Connections";
    static constexpr const char* kQuests = "Quests";

    static KivoTutorialPackFactory& sharedFactory();
    KivoTutorialPackFactory();  // builds the five packs

    const PackList& getPacks() const { return packs_; }
    int getTotalPacksNum() const { return static_cast<int>(packs_.size()); }
    // None for an index outside 0 .. 4.
    std::shared_ptr<KivoTutorialPack> getPackByIndex(int index) const;
    // The first registered pack whose key is exactly the name (case-sensitive), or none.
    std::shared_ptr<KivoTutorialPack> getPackByPackName(const std::string& packName) const;
    // The side menu's tutorials list: the five registered packs once the Quests pack is completed
    // or the player has received the first quest; before that four newly built packs (Basics,
    // Squares, Bomb, Long Connections), so Quests stays hidden until the player has met quests.
    PackList getPacksForMenu() const;
    // The pack to play before the level: the registered pack its tutorialPackName names, unless
    // that pack is completed; none when the level names no pack or an unknown one.
    std::shared_ptr<KivoTutorialPack> getPackToPlayBeforePuzzle(const KivoPuzzle& puzzle) const;

    static bool isPackCompleted(const KivoTutorialPack& pack);

    // Each builds a new pack with its pages.
    static std::shared_ptr<KivoTutorialPack> getBasicsPack();
    static std::shared_ptr<KivoTutorialPack> getSquaresPack();
    static std::shared_ptr<KivoTutorialPack> getBombPack();
    static std::shared_ptr<KivoTutorialPack> getSnakePack();  // Long Connections
    static std::shared_ptr<KivoTutorialPack> getQuestPack();
    // "Experimental Pack": no pages, no button name; not registered.
    static std::shared_ptr<KivoTutorialPack> getEmptyPack();

private:
    PackList packs_;
};

}  // namespace zel
