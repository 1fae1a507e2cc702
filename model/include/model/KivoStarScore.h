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

    KivoStarScore() = default;
    // Thresholds a, b, c; the fourth is c + 100 and stays so whatever later changes the three.
    static std::shared_ptr<KivoStarScore> starsWithValue1(int value1, int value2, int value3);

    // Score 0 and no star reached; thresholds and currentScoreForEOG are kept.
    void resetStarScore();
    // Adds points, then reaches the stars the new score earns.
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
