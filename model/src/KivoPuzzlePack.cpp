/*
 * Holds a named list of levels. description writes builder text for the whole pack by adding each
 * level's own text after the pack header, and the archive methods store and restore the name and
 * the levels. registerArchiveClasses must run before a pack archive is unarchived so that the pack
 * and pack-list decoders are known.
 */
#include "model/KivoPuzzlePack.h"

#include <algorithm>

#include "model/KivoPuzzlePackList.h"
#include "model/ModelArchive.h"
#include "platform/Coder.h"
#include "platform/Decoder.h"
#include "platform/KeyedArchive.h"

namespace zel {

std::string KivoPuzzlePack::description() const {
    std::string text;
    auto line = [&text](const std::string& content) { text += "\n" + content; };
    line("");
    line("auto pack = std::make_shared<KivoPuzzlePack>();");
    line("");
    line("pack->setPackName(" + packName_ + ");");
    line("pack->setPuzzles({});");
    line("std::shared_ptr<KivoPuzzle> l;");
    for (const auto& puzzle : puzzles_) {
        // Null entries are skipped rather than written.
        if (puzzle) text += puzzle->description();
    }
    return text + "\n";
}

void KivoPuzzlePack::encodeWithCoder(plat::Coder& coder) const {
    coder.encodeString("packName", packName_);
    coder.encodeObjects("puzzles", puzzles_);
}

std::shared_ptr<KivoPuzzlePack> KivoPuzzlePack::initWithCoder(plat::Decoder& decoder) {
    auto pack = std::make_shared<KivoPuzzlePack>();
    pack->setPackName(decoder.decodeString("packName").value_or(""));
    // A missing list reads as empty, like a missing name.
    auto puzzles = decoder.decodeObjectsOfClass<KivoPuzzle>("puzzles").value_or(PuzzleList{});
    std::erase(puzzles, nullptr);  // a none entry is no level
    pack->setPuzzles(std::move(puzzles));
    return pack;
}

void KivoPuzzlePack::registerArchiveClasses() {
    registerModelArchiveClasses();
    plat::KeyedArchiver::registerClass(kArchiveClassName,
                                       [](plat::Decoder& decoder) { return initWithCoder(decoder); });
    plat::KeyedArchiver::registerClass(KivoPuzzlePackList::kArchiveClassName,
                                       [](plat::Decoder& decoder) { return KivoPuzzlePackList::initWithCoder(decoder); });
}

}  // namespace zel
