/*
 * Registers the built-in world packs with the puzzle pack factory in global numbering order. In
 * developer builds installBuiltInPacks first takes every world's parsed data and checks that each
 * pack begins where the packs before it end, stopping the program otherwise; only then does it
 * hand over the getters.
 */
#include "levels/BuiltInPacks.h"

#include "levels/KPPackAntarctic.h"
#include "levels/KPPackBeyond.h"
#include "levels/KPPackBeyondTwo.h"
#include "levels/KPPackDesert.h"
#include "levels/KPPackFireForest.h"
#include "levels/KPPackHomeBase.h"
#include "levels/KPPackSpace.h"
#include "levels/KPPackUnderseasAdventure.h"
#include "levels/LevelContent.h"

namespace zel {

// This is the registry order; keep it the same as builtInPackData's, because the series check
// judges that list.
std::vector<KivoPuzzlePackFactory::PackGetter> builtInPackGetters() {
    return {
        &KPPackHomeBase::getPackHomeBase,
        &KPPackUnderseasAdventure::getPackUnderseasAdventure,
        &KPPackAntarctic::getPackAntarctic,
        &KPPackFireForest::getPackFireForest,
        &KPPackDesert::getPackDesert,
        &KPPackSpace::getPackSpace,
        &KPPackBeyond::getPackBeyond,
        &KPPackBeyondTwo::getPackBeyondTwo,
    };
}

std::vector<PackData> builtInPackData() {
    return {
        KPPackHomeBase::packData(), KPPackUnderseasAdventure::packData(), KPPackAntarctic::packData(),
        KPPackFireForest::packData(), KPPackDesert::packData(), KPPackSpace::packData(),
        KPPackBeyond::packData(), KPPackBeyondTwo::packData(),
    };
}

void installBuiltInPacks() {
    if (LevelContent::checksAtStartUp()) LevelContent::checkSeriesInDeveloperBuilds(builtInPackData());
    KivoPuzzlePackFactory::setPackGetters(builtInPackGetters());
}

}  // namespace zel
