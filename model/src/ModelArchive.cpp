#include "model/ModelArchive.h"

#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoStarScore.h"
#include "platform/KeyedArchive.h"

namespace zel {

void registerModelArchiveClasses() {
    plat::KeyedArchiver::registerClass(KivoPuzzle::kArchiveClassName,
                                       [](plat::Decoder& decoder) { return KivoPuzzle::initWithCoder(decoder); });
    plat::KeyedArchiver::registerClass(KivoPuzzleGoal::kArchiveClassName,
                                       [](plat::Decoder& decoder) { return KivoPuzzleGoal::initWithCoder(decoder); });
    plat::KeyedArchiver::registerClass(KivoStarScore::kArchiveClassName,
                                       [](plat::Decoder& decoder) { return KivoStarScore::initWithCoder(decoder); });
}

}  // namespace zel
