#pragma once
// A fresh local player with every value the score upload sends: a social identity, progress 14,
// scores and stars on levels 12 and 13, and `changed` as the levels changed since the last upload
// (in the order they were changed, repeats included).
#include <initializer_list>

#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"

namespace zeltest {

inline zel::KivoPuzzlePlayerMe& makeUploadPlayer(std::initializer_list<int> changed) {
    zel::KivoPuzzlePlayerManager::resetSharedManager();
    auto& me = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
    me.setFacebookId("1001");
    me.setFacebookName("Ada");
    me.setFacebookEmail("ada@example.com");
    me.setFacebookAccessToken("EAAtoken8");
    me.setProgress(14);
    me.setTopScore(340, 12);
    me.setTopScore(415, 13);
    me.setStars(2, 12);
    me.setStars(3, 13);
    for (const int level : changed) me.addPuzzleIndexToPuzzlesChangedDuringSession(level);
    return me;
}

}  // namespace zeltest
