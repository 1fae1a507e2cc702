#pragma once
// The pop-up cards' tests (and those of other views that read the local player): the toolkit's
// running test scene with a fresh local player record before and after each test, which the cards
// read (lives, crates, progress), and a card put on the scene above everything else.
#include <memory>

#include "UiTestSupport.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"

namespace zeltest {

class PopUpFixture : public UiFixture {
protected:
    // Above every other child of the test scene.
    static constexpr int kCardZ = 1000;

    explicit PopUpFixture(plat::DeviceClass device = plat::DeviceClass::Phone) : UiFixture(device) {}

    void SetUp() override {
        UiFixture::SetUp();
        zel::KivoPuzzlePlayerManager::resetSharedManager();
    }
    void TearDown() override {
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        UiFixture::TearDown();
    }

    static zel::KivoPuzzlePlayerMe& player() { return *zel::KivoPuzzlePlayerManager::sharedManager().playerMe(); }

    // The card on the running scene, above everything else; handed back.
    template <class Card>
    std::shared_ptr<Card> onStage(std::shared_ptr<Card> card) {
        scene->addChild(card, kCardZ);
        return card;
    }
};

class IPadPopUpFixture : public PopUpFixture {
protected:
    IPadPopUpFixture() : PopUpFixture(plat::DeviceClass::Pad) {}
};

}  // namespace zeltest
