#pragma once
// The social network for the connect module's and the strip's tests and the cards that hold them:
// the built-in levels, the player record and its services on the pop-up cards' running test scene,
// and friends' scores on one level made up as a score-server reply.
#include <string>
#include <vector>

#include "../ui/PopUpTestSupport.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/ModelArchive.h"
#include "model/PlayerServices.h"
#include "platform/RunLoop.h"
#include "platform/Value.h"
#include "services/KPFacebookManager.h"
#include "services/KPSocialNetworkStandIn.h"
#include "services/PlayerServicesInstall.h"

namespace zeltest {

class SocialFixture : public PopUpFixture {
protected:
    explicit SocialFixture(plat::DeviceClass device = plat::DeviceClass::Phone) : PopUpFixture(device) {}

    void SetUp() override {
        PopUpFixture::SetUp();
        zel::installBuiltInPacks();
        zel::registerModelArchiveClasses();
        zel::installPlayerServices();
        zel::KPFacebookManager::setClient(nullptr);
    }
    void TearDown() override {
        zel::KPFacebookManager::setClient(nullptr);
        zel::KPFacebookManager::setAlertPresenter(nullptr);
        zel::setPlayerServices(nullptr);
        PopUpFixture::TearDown();
    }

    static zel::KPFacebookManager& social() { return zel::KPFacebookManager::sharedManager(); }
    static zel::KPSocialNetworkStandIn& network() { return *zel::KPFacebookManager::standIn(); }
    static zel::KivoPuzzlePlayerManager& players() { return zel::KivoPuzzlePlayerManager::sharedManager(); }

    // A reply in which friend k (from 0) is "Friend k" with id 1001 + k and the k-th score on the
    // level (0: no score there), and the local player has `myScore` on it (0: none).
    static plat::Value replyWithScores(int level, const std::vector<int>& friendScores, int myScore) {
        using Map = plat::Value::Map;
        const std::string key = "puzzle" + std::to_string(level);
        plat::Value::Array friends;
        for (std::size_t k = 0; k < friendScores.size(); ++k) {
            Map scores;
            if (friendScores[k] != 0) scores.emplace(key, plat::Value(friendScores[k]));
            Map entry;
            entry.emplace("fb_id", plat::Value(std::to_string(1001 + k)));
            entry.emplace("fb_name", plat::Value("Friend " + std::to_string(k)));
            entry.emplace("progress", plat::Value(level + 1));
            entry.emplace("scores", plat::Value(std::move(scores)));
            friends.emplace_back(std::move(entry));
        }
        Map myScores;
        if (myScore != 0) myScores.emplace(key, plat::Value(myScore));
        Map reply;
        reply.emplace("progress", plat::Value(level + 1));
        reply.emplace("scores", plat::Value(std::move(myScores)));
        reply.emplace("friends", plat::Value(std::move(friends)));
        return plat::Value(std::move(reply));
    }

    // The social network's answer to "/me" for the local player.
    static plat::Value meReply() {
        return plat::Value(plat::Value::Map{{"id", "4242"}, {"name", "Ada King"}, {"email", "ada@example.com"}});
    }
    // The session opens (with a token), the profile request, if one is made, is answered, and the
    // upload that follows fails on the next run-loop pass (no score server).
    static void openSession() {
        network().setAccessToken("token-1");
        network().reportState(zel::KPFacebookManager::SessionState::Open);
        if (network().waitingMeRequests() > 0) network().answerMe(meReply());
        plat::RunLoop::main().runDue();
    }
    // The session opens with `reply` as the cached friends data of the account of meReply(), so
    // the failed upload merges it and the data-processed notification comes.
    static void connectWithReply(const plat::Value& reply) {
        players().playerMe()->setFacebookId(meReply().find("id")->asString());
        players().archiveFriendsAndMe(reply);
        openSession();
    }
};

}  // namespace zeltest
