// Every dot code through the factory: which make no piece, and for the others the kind, colour
// index, flags, score, goal kinds and rotation.
#include <algorithm>
#include <ostream>
#include <optional>
#include <vector>

#include "PieceTestSupport.h"
#include "board/Dot.h"
#include "board/DotSuperAnchor.h"
#include "board/DotSuperBig.h"
#include "board/DotSuperBlank.h"
#include "board/DotSuperBomb.h"
#include "board/DotSuperDynamite.h"
#include "board/DotSuperFire.h"
#include "board/DotSuperMagnet.h"
#include "board/DotSuperShuffle.h"

namespace zel {
namespace {

// Defaults describe a plain dot: colour 0, ready, touchable, multicoloured, score 1. Brace
// initialisers in the table fill fields in declaration order, so code, kind, colour, goals,
// rotation, ready, touchable, multicoloured, score.
struct DotCodeCase {
    int code;
    std::optional<DotKind> kind;  // none: the code makes no piece
    int colorIndex = 0;
    std::vector<int> goals = {};  // as a set
    float rotation = 0.0f;
    bool ready = true;
    bool touchable = true;
    bool multicolored = true;
    int score = 1;
};

// Readable names for the parameter in test listings.
void PrintTo(const DotCodeCase& c, std::ostream* os) { *os << "dot code " << c.code; }

// Every code from -2 to 36 appears exactly once. For example, plain code 3 expects goals {0, 5},
// magnet 12 expects rotation turns[2] = 180 with colour index 7, and big code 23 expects colour 3
// with goals {0, 5, 13}. The codes 5, 14, 15, 18, 19, 25..29, 35 and 36 expect no piece.
std::vector<DotCodeCase> dotCodeCases() {
    std::vector<DotCodeCase> cases;
    auto none = [&](int code) { cases.push_back({code, std::nullopt}); };
    none(-2);
    cases.push_back({-1, DotKind::Plain, 0, {0}});
    for (int c = 0; c <= 4; ++c) cases.push_back({c, DotKind::Plain, c, {0, 2 + c}});
    none(5);
    cases.push_back({6, DotKind::Blank, 6, {0, 14}});
    cases.push_back({7, DotKind::Anchor, 7, {12}, 0.0f, false, false, false, 10});
    cases.push_back({8, DotKind::Plain, 0, {0}});
    cases.push_back({9, DotKind::Fire, 9, {15}, 0.0f, true, false, false, 1});
    const float turns[] = {0.0f, 90.0f, 180.0f, 270.0f};
    for (int c = 10; c <= 13; ++c) cases.push_back({c, DotKind::Magnet, 7, {19}, turns[c - 10], false, false, false, 5});
    none(14);
    none(15);
    cases.push_back({16, DotKind::Shuffle, 16, {0}});
    cases.push_back({17, DotKind::Bomb, 17, {16}, 0.0f, true, false, false, 1});
    none(18);
    none(19);
    for (int c = 20; c <= 24; ++c) cases.push_back({c, DotKind::Big, c - 20, {0, 2 + c - 20, 13}, 0.0f, false, true, true, 10});
    for (int c = 25; c <= 29; ++c) none(c);
    for (int c = 30; c <= 34; ++c) cases.push_back({c, DotKind::Dynamite, c - 30, {0, 2 + c - 30}});
    none(35);
    none(36);
    return cases;
}

using DotFactoryTest = zeltest::PieceTest;

// The fixture supplies the piece test setup, and the interface supplies a DotCodeCase per
// instantiation.
class DotCodeTest : public zeltest::PieceTest, public ::testing::WithParamInterface<DotCodeCase> {};

std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST_P(DotCodeTest, FactoryBuildsThePieceOfTheCode) {
    const DotCodeCase c = GetParam();
    // For a null-kind case only the null result is checked, and the other fields of the row are
    // ignored.
    const auto dot = Dot::dotViaIndex(c.code);
    if (!c.kind) {
        EXPECT_EQ(dot, nullptr);
        return;
    }
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->kind(), *c.kind);
    // classIndex keeps the code itself even where the colour index differs, as with big code 21 of
    // colour 1.
    EXPECT_EQ(dot->classIndex(), c.code);
    EXPECT_EQ(dot->colorIndex(), c.colorIndex);
    EXPECT_EQ(dot->idealColorIndex(), c.colorIndex);
    EXPECT_EQ(sorted(dot->goalTypes()), sorted(c.goals));
    EXPECT_FLOAT_EQ(dot->rotation(), c.rotation);
    EXPECT_EQ(dot->isReadyToBeCleared(), c.ready);
    EXPECT_EQ(dot->isTouchable(), c.touchable);
    EXPECT_EQ(dot->isMulticolored(), c.multicolored);
    EXPECT_EQ(dot->scoreValue(), c.score);
    EXPECT_FALSE(dot->isRamping());
}

INSTANTIATE_TEST_SUITE_P(CodesMinus2To36, DotCodeTest, ::testing::ValuesIn(dotCodeCases()),
                         [](const auto& param) {
                             const int code = param.param.code;
                             // Negative codes are spelled with "minus", since gtest test names
                             // allow only letters, digits and underscores.
                             return code < 0 ? "minus" + std::to_string(-code) : "code" + std::to_string(code);
                         });

TEST_F(DotFactoryTest, FarCodesMakeNoPiece) {
    // INT_MAX is included, so codes far above the table must also yield null.
    for (int code : {-1000, -3, 35, 40, 100, 2147483647}) EXPECT_EQ(Dot::dotViaIndex(code), nullptr) << code;
}

TEST_F(DotFactoryTest, KindsAreExactClasses) {
    const auto plain = Dot::dotViaIndex(2);
    const auto dynamite = Dot::dotViaIndex(32);
    const auto big = Dot::dotViaIndex(22);
    // isExactly matches the dynamic type only: a dynamite or big dot is not exactly a Dot, and
    // null is never a match.
    EXPECT_TRUE(isExactly<Dot>(plain));
    // A subclass does not pass the test for its base.
    EXPECT_FALSE(isExactly<Dot>(dynamite));
    EXPECT_FALSE(isExactly<Dot>(big));
    EXPECT_TRUE(isExactly<DotSuperDynamite>(dynamite));
    EXPECT_NE(exactCast<DotSuperBig>(big), nullptr);
    EXPECT_EQ(exactCast<DotSuperBig>(dynamite), nullptr);
    EXPECT_FALSE(isExactly<Dot>(static_cast<const Dot*>(nullptr)));
}

TEST_F(DotFactoryTest, PlainDotsTakeTheThemeColourAndSwatchesTheirOwn) {
    EXPECT_EQ(Dot::dotViaIndex(2)->circle()->color(), color3B(theme().dotRedColor));
    // Codes -1 and 8 use fixed swatches instead of a theme colour, while dynamite 33 of colour 3
    // takes the theme green.
    EXPECT_EQ(Dot::dotViaIndex(-1)->circle()->color(), (fw::Color3B{255, 255, 255}));
    EXPECT_EQ(Dot::dotViaIndex(8)->circle()->color(), (fw::Color3B{155, 155, 155}));
    EXPECT_EQ(Dot::dotViaIndex(33)->circle()->color(), color3B(theme().dotGreenColor));
}

TEST_F(DotFactoryTest, FactorySetsTheIdealCellFromTheCurrentOne) {
    auto dot = Dot::dotViaIndex(1);
    dot->setRow(3);
    dot->setCol(4);
    // setIdealProperties copies the current row and column into the ideal ones.
    dot->setIdealProperties();
    EXPECT_EQ(dot->idealRow(), 3);
    EXPECT_EQ(dot->idealCol(), 4);
    dot->setIdealRow(1);
    dot->setIdealCol(2);
    dot->setIdealColorIndex(4);
    dot->setDelay(0.3);
    // resetCurrentProperties copies the ideal row, column and colour index back and zeroes the
    // delay. The body of code 1 stays the theme blue.
    dot->resetCurrentProperties();
    EXPECT_EQ(dot->row(), 1);
    EXPECT_EQ(dot->col(), 2);
    // The colour field only: the look stays until the grid recolours it.
    EXPECT_EQ(dot->colorIndex(), 4);
    EXPECT_EQ(dot->circle()->color(), color3B(theme().dotBlueColor));
    EXPECT_DOUBLE_EQ(dot->delay(), 0.0);
}

}  // namespace
}  // namespace zel
