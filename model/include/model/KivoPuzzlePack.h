#pragma once
// One pack of levels: a key name and its levels in play order. Each world of the map has one.
#include <memory>
#include <string>
#include <vector>

#include "model/KivoPuzzle.h"
#include "platform/Archivable.h"

namespace plat {
class Decoder;
}  // namespace plat

namespace zel {

class KivoPuzzlePack : public plat::Archivable {
public:
    static constexpr const char* kArchiveClassName = "KivoPuzzlePack";
    using PuzzleList = std::vector<std::shared_ptr<KivoPuzzle>>;

    // Name "" and no levels.
    KivoPuzzlePack() = default;

    const std::string& packName() const { return packName_; }
    void setPackName(std::string name) { packName_ = std::move(name); }
    const PuzzleList& puzzles() const { return puzzles_; }
    PuzzleList& puzzles() { return puzzles_; }
    void setPuzzles(PuzzleList puzzles) { puzzles_ = std::move(puzzles); }

    // The pack as builder statements of the level content: the pack, then each level's text.
    std::string description() const;

    // Archive: "packName", then "puzzles".
    std::string archiveClassName() const override { return kArchiveClassName; }
    void encodeWithCoder(plat::Coder& coder) const override;
    static std::shared_ptr<KivoPuzzlePack> initWithCoder(plat::Decoder& decoder);
    // Registers the pack records (and the level records inside them) with the keyed archiver.
    static void registerArchiveClasses();

private:
    std::string packName_;
    PuzzleList puzzles_;
};

}  // namespace zel
