/*
 * Registers a decoding factory with the keyed archiver for each archivable model class, keyed by
 * that class's archive name. When an archive is decoded, its stored class name selects the
 * matching factory and rebuilds the right subclass. Each lambda passes the Decoder on to the
 * class's static initWithCoder.
 */
#include "model/ModelArchive.h"

#include "model/KPQuest.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePostcard.h"
#include "model/KivoStarScore.h"
#include "platform/KeyedArchive.h"

namespace zel {

// Must run before any archive holding these seven classes is decoded, because an object whose
// class has no registered factory fails the whole decode. A new archivable model class needs its
// own registration here, under the same name its archiveClassName writes.
void registerModelArchiveClasses() {
    plat::KeyedArchiver::registerClass(KivoPuzzle::kArchiveClassName,
                                       [](plat::Decoder& decoder) { return KivoPuzzle::initWithCoder(decoder); });
    plat::KeyedArchiver::registerClass(KivoPuzzleGoal::kArchiveClassName,
                                       [](plat::Decoder& decoder) { return KivoPuzzleGoal::initWithCoder(decoder); });
    plat::KeyedArchiver::registerClass(KivoStarScore::kArchiveClassName,
                                       [](plat::Decoder& decoder) { return KivoStarScore::initWithCoder(decoder); });
    plat::KeyedArchiver::registerClass(KivoPuzzlePlayerMe::kArchiveClassName,
                                       [](plat::Decoder& decoder) { return KivoPuzzlePlayerMe::initWithCoder(decoder); });
    plat::KeyedArchiver::registerClass(KivoPuzzleLives::kArchiveClassName,
                                       [](plat::Decoder& decoder) { return KivoPuzzleLives::initWithCoder(decoder); });
    plat::KeyedArchiver::registerClass(KivoPuzzlePostcard::kArchiveClassName,
                                       [](plat::Decoder& decoder) { return KivoPuzzlePostcard::initWithCoder(decoder); });
    plat::KeyedArchiver::registerClass(KPQuest::kArchiveClassName,
                                       [](plat::Decoder& decoder) { return KPQuest::initWithCoder(decoder); });
}

}  // namespace zel
