/*
 * Checks the star score of a level: three thresholds plus a derived fourth, and a running score
 * that sets each star's flag once and plays that star's sound. It also covers star counts,
 * per-segment progress fills, archiving and the bound on the running score. Every test runs in the
 * ModelTest fixture, whose recording audio engine lets a test compare the sounds played, in order.
 * Table-driven tests loop over their cases and label each one with SCOPED_TRACE or a streamed
 * message.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ModelTestSupport.h"
#include "model/KivoStarScore.h"

namespace zel::test {
namespace {

using Sounds = std::vector<std::string>;

class KivoStarScoreTest : public ModelTest {};

TEST_F(KivoStarScoreTest, ConstructorSetsFourthThresholdAndAFreshAttempt) {
    // With thresholds 130/140/205 the fourth comes out at 305, and a new score starts at zero with
    // no star reached.
    auto stars = KivoStarScore::starsWithValue1(130, 140, 205);
    EXPECT_EQ(stars->starValue1(), 130);
    EXPECT_EQ(stars->starValue2(), 140);
    EXPECT_EQ(stars->starValue3(), 205);
    EXPECT_EQ(stars->starValue4(), 305);
    EXPECT_EQ(stars->currentScore(), 0);
    EXPECT_FALSE(stars->starAchieved1() || stars->starAchieved2() || stars->starAchieved3());
}

// One scripted run holds the points fed to updateStarScore in turn, the three reached flags
// expected afterwards, and the star sounds expected in play order.
struct StarRun {
    const char* name;
    std::vector<int> updates;  // points added one call at a time
    std::vector<bool> flags;
    Sounds sounds;
};

TEST_F(KivoStarScoreTest, StarsAreReachedOnceEachWithTheirSoundsInOrder) {
    // Traced with thresholds 130/160/190, the one-at-a-time run totals 130, 160, 189 and 190, so
    // each call crosses at most one threshold. In the last run, 170 crosses the first two
    // thresholds, and the totals 175 and 180 add no sound.
    const StarRun runs[] = {
        {"all three in one call", {200}, {true, true, true}, {"starAchieved1.caf", "starAchieved2.caf", "starAchieved3.caf"}},
        {"one at a time", {130, 30, 29, 1}, {true, true, true},
         {"starAchieved1.caf", "starAchieved2.caf", "starAchieved3.caf"}},
        {"exactly the first threshold", {130}, {true, false, false}, {"starAchieved1.caf"}},
        {"just below the first", {129}, {false, false, false}, {}},
        {"more points replay nothing", {170, 5, 5}, {true, true, false}, {"starAchieved1.caf", "starAchieved2.caf"}},
    };
    for (const StarRun& run : runs) {
        SCOPED_TRACE(run.name);
        // The recorder lives for the whole test, so it is emptied before each run; otherwise
        // sounds from earlier runs would be compared too.
        audio->effectsPlayed.clear();
        auto stars = KivoStarScore::starsWithValue1(130, 160, 190);
        for (int points : run.updates) stars->updateStarScore(points);
        EXPECT_EQ((std::vector<bool>{stars->starAchieved1(), stars->starAchieved2(), stars->starAchieved3()}), run.flags);
        EXPECT_EQ(audio->effectsPlayed, run.sounds);
    }
}

TEST_F(KivoStarScoreTest, FlagsStayUntilResetThenPlayAgain) {
    auto stars = KivoStarScore::starsWithValue1(130, 160, 190);
    stars->setCurrentScoreForEOG(77);
    // changeStarScoreToScore sets the score rather than adding to it: 165 reaches stars one and
    // two, and the drop to 10 keeps both flags.
    stars->changeStarScoreToScore(165);
    stars->changeStarScoreToScore(10);  // a lower score takes no star away
    EXPECT_TRUE(stars->starAchieved1() && stars->starAchieved2());
    EXPECT_EQ(stars->currentScore(), 10);

    // Reset clears the score and the three flags but keeps the thresholds and the end-of-game
    // score of 77, so the first star sounds again afterwards.
    stars->resetStarScore();
    EXPECT_EQ(stars->currentScore(), 0);
    EXPECT_FALSE(stars->starAchieved1() || stars->starAchieved2() || stars->starAchieved3());
    EXPECT_EQ(stars->currentScoreForEOG(), 77);
    EXPECT_EQ(stars->starValue3(), 190);

    audio->effectsPlayed.clear();
    stars->updateStarScore(130);
    EXPECT_EQ(audio->effectsPlayed, Sounds{"starAchieved1.caf"});
}

TEST_F(KivoStarScoreTest, StarsByScore) {
    auto stars = KivoStarScore::starsWithValue1(130, 160, 190);
    // A threshold counts as soon as it is reached: 130 is one star and 129 none. The count stops
    // at three, even far above the fourth threshold, and a negative score counts none.
    const std::pair<int, int> cases[] = {{129, 0}, {130, 1}, {159, 1}, {160, 2}, {189, 2}, {190, 3}, {5000, 3}, {-5, 0}};
    for (auto [score, expected] : cases) EXPECT_EQ(stars->getStarsByScore(score), expected) << "score " << score;
}

struct SegmentCase {
    int v1, v2, v3, v4;
    int segment;
    float score;
    float fill;
};

// Segments 1 to 3 map to their own getters; any other number reads the fourth.
float segmentFill(const KivoStarScore& stars, int segment, float score) {
    switch (segment) {
        case 1: return stars.getProgressForStar1(score);
        case 2: return stars.getProgressForStar2(score);
        case 3: return stars.getProgressForStar3(score);
        default: return stars.getProgressForStar4(score);
    }
}

TEST_F(KivoStarScoreTest, SegmentFillsNeverDivideByZero) {
    // Each segment runs from the previous threshold (0 for the first) to its own. Segment 2 at 145
    // is (145-130)/30 = 0.5, segment 4 at 247.5 is (247.5-190)/115 = 0.5, and scores outside a
    // segment clamp to 0 or 1.
    const SegmentCase cases[] = {
        {130, 160, 190, 305, 1, 65, 0.5f},
        {130, 160, 190, 305, 1, 130, 1.0f},
        {0, 160, 190, 305, 1, 0, 1.0f},     // first threshold 0: full from the start
        {130, 160, 190, 305, 2, 100, 0.0f},
        {130, 160, 190, 305, 2, 145, 0.5f},
        {130, 160, 190, 305, 3, 175, 0.5f},
        {130, 160, 190, 305, 3, 200, 1.0f},
        {130, 160, 190, 305, 4, 247.5f, 0.5f},
        {130, 160, 190, 305, 4, 189, 0.0f},
        // Fourth at or below the third, as the automatic thresholds can leave it.
        {130, 160, 190, 150, 4, 189, 0.0f},
        {130, 160, 190, 150, 4, 190, 1.0f},
        {130, 160, 190, 190, 4, 190, 1.0f},
        // Equal neighbouring thresholds: an empty segment, full once reached.
        {100, 100, 190, 290, 2, 99, 0.0f},
        {100, 100, 190, 290, 2, 100, 1.0f},
        // An archived score comes back with fourth threshold 0.
        {130, 160, 190, 0, 4, 189, 0.0f},
        {130, 160, 190, 0, 4, 190, 1.0f},
    };
    for (const SegmentCase& c : cases) {
        // The score is built empty and filled by setters, so the fourth threshold can take values
        // such as 150 or 0 that starsWithValue1 does not give.
        KivoStarScore stars;
        stars.setStarValue1(c.v1);
        stars.setStarValue2(c.v2);
        stars.setStarValue3(c.v3);
        stars.setStarValue4(c.v4);
        EXPECT_FLOAT_EQ(segmentFill(stars, c.segment, c.score), c.fill)
            << "segment " << c.segment << " at " << c.score << " of " << c.v1 << "/" << c.v2 << "/" << c.v3 << "/" << c.v4;
    }
}

TEST_F(KivoStarScoreTest, ArchiveKeepsThresholdsFlagsAndScoreButNotTheFourthOrTheBadgeScore) {
    auto stars = KivoStarScore::starsWithValue1(130, 160, 190);
    stars->updateStarScore(170);
    stars->setCurrentScoreForEOG(120);

    // After 170 points, stars one and two are reached. The copy keeps these flags, the thresholds
    // and the score, while the fourth threshold and the end-of-game score come back as 0.
    auto back = roundTrip<KivoStarScore>(*stars);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->starValue1(), 130);
    EXPECT_EQ(back->starValue2(), 160);
    EXPECT_EQ(back->starValue3(), 190);
    EXPECT_EQ(back->currentScore(), 170);
    EXPECT_TRUE(back->starAchieved1());
    EXPECT_TRUE(back->starAchieved2());
    EXPECT_FALSE(back->starAchieved3());
    EXPECT_EQ(back->starValue4(), 0);
    EXPECT_EQ(back->currentScoreForEOG(), 0);

    using Type = plat::Value::Type;
    // The probe reads the raw archive: integers for the thresholds and score, booleans for the
    // flags, and no key at all for the two values left out.
    probeArchive(*stars, [](plat::Decoder& decoder) {
        for (const char* key : {"starValue1", "starValue2", "starValue3", "currentScore"}) {
            EXPECT_EQ(storedType(decoder, key), Type::Integer) << key;
        }
        for (const char* key : {"starAchieved1", "starAchieved2", "starAchieved3"}) {
            EXPECT_EQ(storedType(decoder, key), Type::Bool) << key;
        }
        EXPECT_FALSE(decoder.containsValueForKey("starValue4"));
        EXPECT_FALSE(decoder.containsValueForKey("currentScoreForEOG"));
    });
}

TEST_F(KivoStarScoreTest, TheRunningScoreStopsAtItsBoundWhateverIsAdded) {
    auto stars = KivoStarScore::starsWithValue1(10, 20, 30);
    // Starting 5 below kMostScore, adding 9998 stops at the bound, and adding the largest int
    // stays there without wrapping; the third star is reached along the way.
    stars->setCurrentScore(KivoStarScore::kMostScore - 5);
    stars->updateStarScore(9998);
    EXPECT_EQ(stars->currentScore(), KivoStarScore::kMostScore);
    stars->updateStarScore(std::numeric_limits<int>::max());
    EXPECT_EQ(stars->currentScore(), KivoStarScore::kMostScore) << "no overflow, however much comes";
    EXPECT_TRUE(stars->starAchieved3());
}

}  // namespace
}  // namespace zel::test
