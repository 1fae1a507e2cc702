#pragma once
// The bars around a level.
//
// Hearts bars show the player's lives as a row of hearts, each preceded by a short segment that
// fills while that life comes back, under a line of text: the small one follows the lives
// countdown notification every second; the big one (a lost level) plays a heart breaking.
// Star bars show the score against the three star thresholds: the long in-game bar of four
// segments between three star balls, and the end-of-level bar of three big stars that fan out as
// they are earned. The bar keeps no count of its own: every refresh reads its record afresh.
//
// A segment is a small sprite (anchor (0, 0)) holding a grey back rectangle centred on its origin
// and a front rectangle growing rightwards from the back's left edge; the front's horizontal
// scale (0 to 1) is the segment's fill. Sizes are phone values, doubled on an iPad.
#include <memory>
#include <string>
#include <vector>

#include "platform/ObserverToken.h"
#include "ui/KPSprite.h"

namespace fw {
class Label;
}

namespace zel {

class KivoPuzzleLives;
class KivoStarScore;
class KPIconHeart;
class KPIconStar;
class KPRect;

class ProgressBar : public KPSprite {
public:
    static constexpr double kStarFanSeconds = 0.65;

    // A hearts bar with anchor (0, 0): the big one only built; the small one built, refreshed and
    // observing the countdown.
    static std::shared_ptr<ProgressBar> progressBarWithPlayerLives(std::shared_ptr<KivoPuzzleLives> lives, bool big);
    // The in-game star bar, as wide as the screen, refreshed.
    static std::shared_ptr<ProgressBar> progressBarWithStarScore(std::shared_ptr<KivoStarScore> starScore);
    // The end-of-level star bar.
    static std::shared_ptr<ProgressBar> progressBarWithStarScoreForEOG(std::shared_ptr<KivoStarScore> starScore);

    void addSmallHeartsToProgressBar();
    void addBigHeartsToProgressBar();
    // Refreshes the bar on every lives countdown notification, for as long as the bar exists.
    void triggerHeartProgress();
    void updateHeartProgress();
    // On the big bar, after the life was taken: the hearts as they were, then the last one breaks
    // and its segment drains.
    void animateHeartProgressForLifeLoss();

    void addStarsToProgressBar();
    void updateStarProgress();
    void addStarsToProgressBarForEOG();
    // Tints the star yellow and grows its picture in.
    void unlockStar(KPIconStar& star);
    // Fans the earlier stars out (second and third star), then unlockStar.
    void unlockStarForEOGPopup(KPIconStar& star);

    // A new segment; its front goes to the end of barsList.
    std::shared_ptr<fw::Sprite> getProgressBarBackOfWidth(float width, float height);
    std::shared_ptr<KPRect> addProgressBarBackOfWidth(float width, float height);
    std::shared_ptr<KPRect> addProgressBarFrontOfWidth(float width, float height);

    std::shared_ptr<KPIconHeart> getSmallHeartIcon() const;
    std::shared_ptr<KPIconHeart> getBigHeartIcon() const;
    std::shared_ptr<KPIconHeart> getBigBrokenHeartIcon() const;
    std::shared_ptr<KPIconStar> getSmallStarIcon() const;
    std::shared_ptr<KPIconStar> getBigStarIcon() const;
    std::shared_ptr<KPIconStar> getStarBallIcon() const;

    const std::shared_ptr<KivoPuzzleLives>& lives() const { return lives_; }
    void setLives(std::shared_ptr<KivoPuzzleLives> lives) { lives_ = std::move(lives); }
    const std::shared_ptr<KivoStarScore>& starScore() const { return starScore_; }
    void setStarScore(std::shared_ptr<KivoStarScore> starScore) { starScore_ = std::move(starScore); }
    const std::shared_ptr<fw::Label>& countDownLabel() const { return countDownLabel_; }
    void setCountDownLabel(std::shared_ptr<fw::Label> label) { countDownLabel_ = std::move(label); }
    const std::vector<std::shared_ptr<KPRect>>& barsList() const { return barsList_; }
    void setBarsList(std::vector<std::shared_ptr<KPRect>> bars) { barsList_ = std::move(bars); }
    const std::vector<std::shared_ptr<KPIconHeart>>& heartsList() const { return heartsList_; }
    void setHeartsList(std::vector<std::shared_ptr<KPIconHeart>> hearts) { heartsList_ = std::move(hearts); }
    const std::vector<std::shared_ptr<fw::Node>>& starList() const { return starList_; }
    void setStarList(std::vector<std::shared_ptr<fw::Node>> stars) { starList_ = std::move(stars); }
    const std::shared_ptr<KPIconStar>& starIcon1() const { return starIcon1_; }
    const std::shared_ptr<KPIconStar>& starIcon2() const { return starIcon2_; }
    const std::shared_ptr<KPIconStar>& starIcon3() const { return starIcon3_; }
    void setStarIcon1(std::shared_ptr<KPIconStar> star) { starIcon1_ = std::move(star); }
    void setStarIcon2(std::shared_ptr<KPIconStar> star) { starIcon2_ = std::move(star); }
    void setStarIcon3(std::shared_ptr<KPIconStar> star) { starIcon3_ = std::move(star); }
    bool starAchieved1() const { return starAchieved1_; }
    bool starAchieved2() const { return starAchieved2_; }
    bool starAchieved3() const { return starAchieved3_; }
    void setStarAchieved1(bool achieved) { starAchieved1_ = achieved; }
    void setStarAchieved2(bool achieved) { starAchieved2_ = achieved; }
    void setStarAchieved3(bool achieved) { starAchieved3_ = achieved; }

private:
    struct HeartsLook;
    void addHearts(const HeartsLook& look);
    // Phone value, doubled on an iPad.
    static float sized(float phoneValue);

    std::shared_ptr<KivoPuzzleLives> lives_;
    std::shared_ptr<KivoStarScore> starScore_;
    std::shared_ptr<fw::Label> countDownLabel_;
    std::vector<std::shared_ptr<KPRect>> barsList_;
    std::vector<std::shared_ptr<KPIconHeart>> heartsList_;
    std::vector<std::shared_ptr<fw::Node>> starList_;
    std::shared_ptr<KPIconStar> starIcon1_;
    std::shared_ptr<KPIconStar> starIcon2_;
    std::shared_ptr<KPIconStar> starIcon3_;
    bool starAchieved1_ = false;
    bool starAchieved2_ = false;
    bool starAchieved3_ = false;
    // Observing ends with the bar: the token unregisters when it goes.
    plat::ObserverToken countDownObserver_;
};

}  // namespace zel
