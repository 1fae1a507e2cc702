/*
 * Checks the goal model's per-type tables and its object behaviour. One table-driven test asks,
 * for each listed goal type, for the unit value, the point total of a goal made with target 7,
 * both icons and the goal colour. A fake theme is installed for it, so theme colours can be
 * computed and compared exactly. Further tests cover making a goal with and without a target,
 * resetting, the dot-code to goal-type mapping, archiving and the bound on counting. The fixture
 * clears the theme colour source when it is torn down, so the fake theme ends with the test that
 * set it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "ModelTestSupport.h"
#include "model/KivoPuzzleGoal.h"
#include "model/ThemeDotColor.h"

namespace zel::test {
namespace {

class KivoPuzzleGoalTest : public ModelTest {
protected:
    // Clearing the source in the destructor keeps a test's fake theme from reaching later tests,
    // even after a failed expectation.
    ~KivoPuzzleGoalTest() override { setThemeDotColorSource({}); }
};

// Same bytes as the fixed colour expected for types 14 and 18; here it is the tint expected on the
// type 1 sprite icons.
constexpr fw::Color3B kGrey{0x8A, 0x91, 0x9B};

// Builds the expected icon for the common case: scale 1.0 with no sprite name and no tint. Only
// the type 1 and type 17 rows spell out other fields.
GoalIcon icon(GoalIconKind kind, int colorIndex = 0) { return GoalIcon{kind, colorIndex, 1.0f, {}, {}}; }

// Where a goal type's colour comes from: a theme dot colour index, or a fixed RRGGBB.
struct ColorFrom {
    // A negative index means the fixed rgb applies instead; theme() and fixed() below always set
    // exactly one of the two.
    int themeIndex = -1;
    unsigned rgb = 0;
};
constexpr ColorFrom theme(int index) { return {index, 0}; }
constexpr ColorFrom fixed(unsigned rgb) { return {-1, rgb}; }

// One expected row per goal type; nullopt marks a type that has no such icon.
struct GoalTypeRow {
    int type;
    int unitValue;
    std::optional<GoalIcon> icon;
    std::optional<QuestGoalIcon> questIcon;
    ColorFrom color;
};

TEST_F(KivoPuzzleGoalTest, EveryGoalTypeHasItsUnitValueIconsAndColour) {
    using K = GoalIconKind;
    // The -1 row checks the fallback for a type outside the table: no icons, unit value 0, and the
    // same theme index 3 colour as the other types without icons.
    const GoalTypeRow rows[] = {
        {0, 1, icon(K::BlankDot, 0), QuestGoalIcon{"zezuQuest.png", {}}, theme(3)},
        {1, 0, GoalIcon{K::Sprite, 0, 1.0f, "squaresQuest.png", kGrey}, QuestGoalIcon{"squaresQuest.png", kGrey}, theme(3)},
        {2, 1, icon(K::PlainDot, 0), std::nullopt, theme(0)},
        {3, 1, icon(K::PlainDot, 1), std::nullopt, theme(1)},
        {4, 1, icon(K::PlainDot, 2), std::nullopt, theme(2)},
        {5, 1, icon(K::PlainDot, 3), std::nullopt, theme(3)},
        {6, 1, icon(K::PlainDot, 4), std::nullopt, theme(4)},
        {7, 0, std::nullopt, std::nullopt, theme(3)},
        {9, 0, std::nullopt, std::nullopt, theme(3)},
        {11, 0, std::nullopt, std::nullopt, theme(3)},
        {12, 10, icon(K::AnchorDot), QuestGoalIcon{"anchorQuest.png", {}}, fixed(0x000000)},
        {13, 10, icon(K::BigDot, 0), std::nullopt, theme(3)},
        {14, 0, icon(K::BlankDot, 6), QuestGoalIcon{"blankQuest.png", {}}, fixed(0x8A919B)},
        {15, 0, icon(K::FireDot), QuestGoalIcon{"fireQuest.png", {}}, fixed(0xF28755)},
        {16, 0, icon(K::BombDot), QuestGoalIcon{"bombsQuest.png", {}}, theme(3)},
        {17, 0, GoalIcon{K::BlockTile, 0, 0.5f, {}, {}}, QuestGoalIcon{"blockQuest.png", {}}, theme(3)},
        {18, 10, icon(K::IceIcon), QuestGoalIcon{"iceQuest.png", {}}, fixed(0x8A919B)},
        {19, 0, std::nullopt, std::nullopt, theme(3)},
        {20, 0, std::nullopt, std::nullopt, theme(3)},
        {-1, 0, std::nullopt, std::nullopt, theme(3)},
    };
    // A theme whose dot colour of index i is (i / 10, 0.5, 0.25).
    setThemeDotColorSource([](int index) { return fw::Color4F{static_cast<float>(index) / 10.0f, 0.5f, 0.25f, 1.0f}; });

    for (const GoalTypeRow& row : rows) {
        // Tags any failure with its row, since every row runs inside one test.
        SCOPED_TRACE("goal type " + std::to_string(row.type));
        EXPECT_EQ(KivoPuzzleGoal::unitValueOfGoalType(row.type), row.unitValue);
        auto goal = KivoPuzzleGoal::goalWithType(row.type, 7);
        // The total is target times unit value, e.g. type 12 gives 7 × 10 = 70; a type with unit
        // value 0 always totals 0.
        EXPECT_EQ(goal->totalPointValue(), 7 * row.unitValue);
        EXPECT_EQ(goal->getGoalIcon(), row.icon);
        EXPECT_EQ(goal->getQuestGoalIcon(), row.questIcon);

        const fw::Color4F color = KivoPuzzleGoal::getGoalColorFromGoalType(row.type);
        if (row.color.themeIndex >= 0) {
            // With the fake theme, index 3 should give (0.3, 0.5, 0.25, 1); exact equality is
            // expected because the expected value uses the same expression as the fake theme.
            EXPECT_EQ(color, (fw::Color4F{static_cast<float>(row.color.themeIndex) / 10.0f, 0.5f, 0.25f, 1.0f}));
        } else {
            // Fixed colours are compared channel by channel as byte / 255, e.g. 0xF28755 gives r =
            // 0xF2 / 255 = 242 / 255. EXPECT_FLOAT_EQ tolerates rounding in the conversion.
            EXPECT_FLOAT_EQ(color.r, static_cast<float>((row.color.rgb >> 16) & 0xFF) / 255.0f);
            EXPECT_FLOAT_EQ(color.g, static_cast<float>((row.color.rgb >> 8) & 0xFF) / 255.0f);
            EXPECT_FLOAT_EQ(color.b, static_cast<float>(row.color.rgb & 0xFF) / 255.0f);
            EXPECT_FLOAT_EQ(color.a, 1.0f);
        }
    }
}

// A goal made with a target records its type and target, and starts both amounts at 0.
TEST_F(KivoPuzzleGoalTest, MadeWithATargetOrAsATag) {
    auto goal = KivoPuzzleGoal::goalWithType(12, 7);
    EXPECT_EQ(goal->goalType(), 12);
    EXPECT_EQ(goal->targetAmount(), 7);
    EXPECT_EQ(goal->currentAmount(), 0);
    EXPECT_EQ(goal->previousAmount(), 0);
    EXPECT_EQ(goal->totalPointValue(), 70);

    // The point value is fixed when made: a later target change does not move it.
    goal->setTargetAmount(9);
    // totalPointValue keeps the 7 × 10 fixed at creation, while getTotalPointValue recomputes from
    // the new target: 9 × 10 = 90.
    EXPECT_EQ(goal->totalPointValue(), 70);
    EXPECT_EQ(goal->getTotalPointValue(), 90);

    // Made without a target, the goal only tags its type, so its target and point value are 0.
    auto tag = KivoPuzzleGoal::goalWithType(5);
    EXPECT_EQ(tag->goalType(), 5);
    EXPECT_EQ(tag->targetAmount(), 0);
    EXPECT_EQ(tag->totalPointValue(), 0);

    goal->setCurrentAmount(4);
    goal->setPreviousAmount(2);
    // Reset clears both amounts but keeps the changed target of 9.
    goal->resetPuzzleGoal();
    EXPECT_EQ(goal->currentAmount(), 0);
    EXPECT_EQ(goal->previousAmount(), 0);
    EXPECT_EQ(goal->targetAmount(), 9);
}

TEST_F(KivoPuzzleGoalTest, GoalTypeOfADotCode) {
    // Dot codes 0 to 4 map in order to types 2 to 6, and codes 6, 7 and 9 map to types 14, 12 and
    // 15. Every other listed code gives type 0, including a negative code and one past the range.
    const std::pair<int, int> cases[] = {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {6, 14}, {7, 12},
                                         {9, 15}, {5, 0}, {8, 0}, {16, 0}, {17, 0}, {-1, 0}, {20, 0}};
    for (auto [dotCode, goalType] : cases) {
        EXPECT_EQ(KivoPuzzleGoal::getGoalTypeFromDotIndex(dotCode), goalType) << "dot code " << dotCode;
    }
}

TEST_F(KivoPuzzleGoalTest, ArchiveKeepsTypeAndAmountsButNotThePointValue) {
    auto goal = KivoPuzzleGoal::goalWithType(12, 7);
    goal->setCurrentAmount(5);
    goal->setPreviousAmount(3);

    // roundTrip archives the goal and decodes a new one. The point value is not stored, so the
    // copy reads 0 where the original holds 70.
    auto back = roundTrip<KivoPuzzleGoal>(*goal);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->goalType(), 12);
    EXPECT_EQ(back->targetAmount(), 7);
    EXPECT_EQ(back->currentAmount(), 5);
    EXPECT_EQ(back->previousAmount(), 3);
    EXPECT_EQ(back->totalPointValue(), 0);

    // Inspects the raw archive: each of the four amounts must be stored as an integer, and no
    // point-value key may be written.
    probeArchive(*goal, [](plat::Decoder& decoder) {
        for (const char* key : {"goalType", "previousAmount", "currentAmount", "targetAmount"}) {
            EXPECT_EQ(storedType(decoder, key), plat::Value::Type::Integer) << key;
        }
        EXPECT_FALSE(decoder.containsValueForKey("totalPointValue"));
    });
}

TEST(KivoPuzzleGoalCountTest, CountingStopsAtTheBoundOfAnAmount) {
    // countOne adds one but stops at kMostAmount.
    auto goal = KivoPuzzleGoal::goalWithType(kGoalPurple, 3);
    goal->countOne();
    EXPECT_EQ(goal->currentAmount(), 1);
    // Starting one below the bound, two counts reach the bound and stay there.
    goal->setCurrentAmount(KivoPuzzleGoal::kMostAmount - 1);
    goal->countOne();
    goal->countOne();
    EXPECT_EQ(goal->currentAmount(), KivoPuzzleGoal::kMostAmount);
    // A value set directly above the bound is left at INT_MAX by countOne rather than wrapping
    // negative.
    goal->setCurrentAmount(std::numeric_limits<int>::max());
    goal->countOne();
    EXPECT_EQ(goal->currentAmount(), std::numeric_limits<int>::max()) << "no overflow";
}

}  // namespace
}  // namespace zel::test
