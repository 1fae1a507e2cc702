/*
 * Tracks a level's score against three star thresholds, playing each star's sound once when the
 * score first reaches it, and gives the star count and progress-bar fill fractions for any score.
 * A fourth threshold, 100 above the third, bounds the last bar. The score changes either by adding
 * points, which is clamped, or by setting it directly; both then check the thresholds.
 * resetStarScore clears score and flags for a new attempt, and the coder methods save and restore
 * thresholds, flags and score.
 */
#include "model/KivoStarScore.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "fw/AudioEngine.h"
#include "ArchiveFields.h"

namespace zel {

namespace {

// Fill of a segment from threshold `from` to threshold `to`; divides only when from <= x < to.
float segmentFill(float x, int from, int to) {
    const float a = static_cast<float>(from);
    const float b = static_cast<float>(to);
    // From 100 to 300: x = 50 gives 0, x = 200 gives (200 - 100) / 200 = 0.5, and x = 300 or more
    // gives 1.
    if (a > x) return 0.0f;
    if (b > x) return (x - a) / (b - a);
    return 1.0f;
}

// Reaches one star: sets its flag and starts its effect, once per attempt.
void reachStar(bool& achieved, int threshold, int score, const char* effect) {
    // The flag is checked first, so the effect plays only the first time the threshold is met
    // until resetStarScore clears it.
    if (achieved || score < threshold) return;
    achieved = true;
    fw::audioEngine().playEffect(effect);
}

}  // namespace

std::shared_ptr<KivoStarScore> KivoStarScore::starsWithValue1(int value1, int value2, int value3) {
    auto stars = std::make_shared<KivoStarScore>();
    stars->starValue1_ = value1;
    stars->starValue2_ = value2;
    stars->starValue3_ = value3;
    // With a third threshold of 1000 the fourth bar runs to 1100.
    stars->starValue4_ = value3 + 100;
    stars->resetStarScore();
    return stars;
}

void KivoStarScore::resetStarScore() {
    currentScore_ = 0;
    starAchieved1_ = starAchieved2_ = starAchieved3_ = false;
}

void KivoStarScore::updateStarScore(int points) {
    // Adding in 64 bits keeps a large score plus points from overflowing int before the clamp caps
    // the result at kMostScore.
    const std::int64_t sum = std::int64_t{currentScore_} + points;
    currentScore_ = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), kMostScore));
    checkForStarUnlock();
}

void KivoStarScore::changeStarScoreToScore(int score) {
    // No clamp here, and flags already set stay set even if the new score is below their
    // threshold.
    currentScore_ = score;
    checkForStarUnlock();
}

void KivoStarScore::checkForStarUnlock() {
    reachStar(starAchieved1_, starValue1_, currentScore_, "starAchieved1.caf");
    reachStar(starAchieved2_, starValue2_, currentScore_, "starAchieved2.caf");
    reachStar(starAchieved3_, starValue3_, currentScore_, "starAchieved3.caf");
}

int KivoStarScore::getStarsByScore(int score) const {
    // Checked from the highest threshold down, so a score meeting several gets the highest count.
    if (score >= starValue3_) return 3;
    if (score >= starValue2_) return 2;
    if (score >= starValue1_) return 1;
    return 0;
}

float KivoStarScore::getProgressForStar1(float score) const {
    const float first = static_cast<float>(starValue1_);
    // With a first threshold of 200, a score of 50 gives 0.25, and 200 or more gives 1.
    return first > score ? score / first : 1.0f;
}

float KivoStarScore::getProgressForStar2(float score) const { return segmentFill(score, starValue1_, starValue2_); }
float KivoStarScore::getProgressForStar3(float score) const { return segmentFill(score, starValue2_, starValue3_); }
float KivoStarScore::getProgressForStar4(float score) const { return segmentFill(score, starValue3_, starValue4_); }

void KivoStarScore::encodeWithCoder(plat::Coder& coder) const {
    // Keys must match those read in initWithCoder.
    encodeInt32(coder, "starValue1", starValue1_);
    encodeInt32(coder, "starValue2", starValue2_);
    encodeInt32(coder, "starValue3", starValue3_);
    coder.encodeBool("starAchieved1", starAchieved1_);
    coder.encodeBool("starAchieved2", starAchieved2_);
    coder.encodeBool("starAchieved3", starAchieved3_);
    encodeInt32(coder, "currentScore", currentScore_);
}

std::shared_ptr<KivoStarScore> KivoStarScore::initWithCoder(plat::Decoder& decoder) {
    auto stars = std::make_shared<KivoStarScore>();
    stars->starValue1_ = decodeInt32(decoder, "starValue1");
    stars->starValue2_ = decodeInt32(decoder, "starValue2");
    stars->starValue3_ = decodeInt32(decoder, "starValue3");
    stars->starAchieved1_ = decodeBool(decoder, "starAchieved1");
    stars->starAchieved2_ = decodeBool(decoder, "starAchieved2");
    stars->starAchieved3_ = decodeBool(decoder, "starAchieved3");
    stars->currentScore_ = decodeInt32(decoder, "currentScore");
    return stars;
}

}  // namespace zel
