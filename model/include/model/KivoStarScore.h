#pragma once
// A level's score thresholds for one, two and three stars, plus a fourth that the score bar fills
// towards after the third star; the running score of the current attempt and the stars it reached.
#include <memory>
#include <string>

#include "platform/Archivable.h"

namespace plat {
class Decoder;
}  // namespace plat

namespace zel {

class KivoStarScore : public plat::Archivable {
public:
    static constexpr const char* kArchiveClassName = "KivoStarScore";
    // The largest threshold or running score a level may hold (the level check keeps thresholds
    // and a saved score within plus or minus this). Ten thousand times the richest built-in
    // threshold (1,000), and far from 32-bit overflow in every sum the game makes of it: a
    // threshold plus 100 (the fourth), a score plus one gain (at most a bonus tick of 9,998
    // points). The running score stops growing here, so no number of moves can overflow it.
    static constexpr int kMostScore = 10'000'000;

    KivoStarScore() = default;
    // Thresholds a, b, c; the fourth is c + 100 and stays so whatever later changes the three.
    static std::shared_ptr<KivoStarScore> starsWithValue1(int value1, int value2, int value3);

    // Score 0 and no star reached; thresholds and currentScoreForEOG are kept.
    void resetStarScore();
    // Adds points (the score stops at kMostScore), then reaches the stars the new score earns.
    void updateStarScore(int points);
    void changeStarScoreToScore(int score);
    // Sets each star flag the score reached and starts its "starAchievedN.caf" effect, 1 to 3 in order.
    void checkForStarUnlock();
    int getStarsByScore(int score) const;

    // Fill 0..1 of one segment of the score bar at the given score. A segment whose upper threshold
    // is not above its lower one is empty below it and full from it on (no division by zero).
    float getProgressForStar1(float score) const;
    float getProgressForStar2(float score) const;
    float getProgressForStar3(float score) const;
    float getProgressForStar4(float score) const;

    int starValue1() const { return starValue1_; }
    int starValue2() const { return starValue2_; }
    int starValue3() const { return starValue3_; }
    int starValue4() const { return starValue4_; }
    int currentScore() const { return currentScore_; }
    int currentScoreForEOG() const { return currentScoreForEOG_; }
    bool starAchieved1() const { return starAchieved1_; }
    bool starAchieved2() const { return starAchieved2_; }
    bool starAchieved3() const { return starAchieved3_; }
    void setStarValue1(int value) { starValue1_ = value; }
    void setStarValue2(int value) { starValue2_ = value; }
    void setStarValue3(int value) { starValue3_ = value; }
    void setStarValue4(int value) { starValue4_ = value; }
    void setCurrentScore(int score) { currentScore_ = score; }
    void setCurrentScoreForEOG(int score) { currentScoreForEOG_ = score; }
    void setStarAchieved1(bool reached) { starAchieved1_ = reached; }
    void setStarAchieved2(bool reached) { starAchieved2_ = reached; }
    void setStarAchieved3(bool reached) { starAchieved3_ = reached; }

    // Archive: the three thresholds, the three flags and the score; not starValue4 nor
    // currentScoreForEOG, which read back as 0.
    std::string archiveClassName() const override { return kArchiveClassName; }
    void encodeWithCoder(plat::Coder& coder) const override;
    static std::shared_ptr<KivoStarScore> initWithCoder(plat::Decoder& decoder);

private:
    int starValue1_ = 0;
    int starValue2_ = 0;
    int starValue3_ = 0;
    int starValue4_ = 0;
    int currentScore_ = 0;
    int currentScoreForEOG_ = 0;
    bool starAchieved1_ = false;
    bool starAchieved2_ = false;
    bool starAchieved3_ = false;
};

}  // namespace zel
