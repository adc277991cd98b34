// The rules every transition effect follows whatever its pattern: nothing
// below level 1, the whole picture from 256 on, the partial results, the
// picture's key and opacity in every copy, the same drawing whether or not
// the target clips the picture, and no harm from missing or misplaced
// pictures.
#include <climits>

#include "Canvas.h"
#include "platform/system/CrtRandom.h"

using namespace transitions_test;

namespace {

// The 55 entries and the second table's entry 0: the ones with level rules.
std::vector<std::pair<std::string, TransitionEffect>> RuledEffects() {
    std::vector<std::pair<std::string, TransitionEffect>> all;
    for (int e = 0; e < kTransitionEffectCount; ++e) all.push_back({"entry " + std::to_string(e), TransitionEffectTable[e]});
    all.push_back({"table 2 entry 0", TransitionEffectTable2[0]});
    return all;
}

int PartialResult(int entry) { return entry == 3 || entry == 4 ? -1 : 0; }

TEST(TransitionTables, SameEffectsWhereTheyShouldBe) {
    EXPECT_EQ(TransitionEffectTable[0], TransitionEffectTable[54]);
    EXPECT_EQ(TransitionEffectTable[3], TransitionEffectTable[4]);
    for (int a = 0; a < kTransitionEffectCount; ++a)
        for (int b = a + 1; b < kTransitionEffectCount; ++b) {
            if ((a == 0 && b == 54) || (a == 3 && b == 4)) continue;
            EXPECT_NE(TransitionEffectTable[a], TransitionEffectTable[b]) << a << " and " << b;
        }
    EXPECT_NE(TransitionEffectTable2[0], TransitionEffectTable2[1]);
}

// Level 0 and below: nothing, 0. Level 256 and above: what one DrawTo of
// the whole picture gives, pixels and result, including where the picture
// lies partly or wholly off the target.
TEST(TransitionLevels, NothingBelowOneAndTheWholePictureFrom256) {
    struct Place { int w, h, tw, th, x, y; };
    const Place places[] = {
        {16, 8, 16, 8, 0, 0},       // the small picture over the whole target
        {16, 8, 20, 12, -3, 5},     // cut at the left and bottom edges
        {16, 8, 16, 8, 16, 0},      // wholly right of the target: DrawTo gives 1
        {640, 480, 640, 480, 0, 0}, // the screen-sized picture
    };
    for (const Place& p : places) {
        Canvas c(p.w, p.h, p.tw, p.th, p.x, p.y);
        Canvas reference(p.w, p.h, p.tw, p.th, p.x, p.y);
        const int whole = reference.picture.DrawTo(&reference.target, p.x, p.y, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
        for (const auto& [name, effect] : RuledEffects()) {
            SCOPED_TRACE(name + " on " + std::to_string(p.w) + "x" + std::to_string(p.h) + " at " +
                         std::to_string(p.x) + "," + std::to_string(p.y));
            for (int level : {0, -5, INT_MIN}) {
                EXPECT_EQ(c.Draw(effect, level), 0) << level;
                EXPECT_TRUE(c.Untouched()) << level;
            }
            for (int level : {256, 300, INT_MAX}) {
                EXPECT_EQ(c.Draw(effect, level), whole) << level;
                EXPECT_TRUE(c.Bytes() == reference.Bytes()) << level;
            }
        }
    }
}

TEST(TransitionLevels, PartialResults) {
    Canvas c(16, 8);
    for (int level = 1; level <= 255; ++level) {
        for (int e = 0; e < kTransitionEffectCount; ++e) EXPECT_EQ(c.Draw(e, level), PartialResult(e)) << e << " at " << level;
        EXPECT_EQ(c.Draw(TransitionEffectTable2[0], level), -1) << level;
        // Entry 0 of the second table: the whole picture at once.
        EXPECT_TRUE(c.Full()) << level;
    }
}

TEST(TransitionLevels, SecondTableEntryOneNeverDraws) {
    Canvas c(16, 8);
    for (int level : {INT_MIN, -5, 0, 1, 128, 255, 256, 300, INT_MAX}) {
        EXPECT_EQ(c.Draw(TransitionEffectTable2[1], level), -1) << level;
        EXPECT_TRUE(c.Untouched()) << level;
    }
    EXPECT_EQ(TransitionEffectTable2[1](nullptr, nullptr, 0, 0, 128), -1);
}

TEST(TransitionLevels, NothingEffectsDrawNothingBelow256) {
    Canvas c(16, 8);
    for (int e : {3, 4})
        for (int level : {1, 128, 255}) {
            EXPECT_EQ(c.Draw(e, level), -1);
            EXPECT_TRUE(c.Untouched()) << e << " at " << level;
        }
}

const int kPartialLevels[] = {1, 37, 64, 127, 128, 129, 200, 230, 254, 255};

// Every copy goes through the picture's colour key: a picture made only of
// key pixels leaves the target as it was, whatever the effect moves where.
TEST(TransitionCopies, KeyPixelsAreNeverDrawn) {
    Canvas c(16, 8, 40, 24, 12, 8, 8, 32);
    c.picture.FillRect(0, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
    c.picture.SetColorKey(0);
    c.picture.EnableColorKey(TRUE);
    for (int e = 0; e < kTransitionEffectCount; ++e)
        for (int level : kPartialLevels) {
            c.Draw(e, level);
            EXPECT_TRUE(c.Untouched()) << e << " at " << level;
        }
}

// ... and through its opacity: at opacity 0 nothing changes, except in the
// fades, which draw at an opacity of their own.
TEST(TransitionCopies, OpacityZeroDrawsNothing) {
    Canvas c(16, 8, 40, 24, 12, 8);
    for (int e = 1; e < 54; ++e)
        for (int level : kPartialLevels) {
            c.picture.SetOpacity(0);
            c.Draw(e, level);
            EXPECT_TRUE(c.Untouched()) << e << " at " << level;
            EXPECT_EQ(c.picture.GetOpacity(), 0);
        }
}

// The same drawing whether the target shows all of it or clips it at any
// edge: each copy is clipped on its own, and the random effects draw the
// same numbers either way. At every pair of depths the copier handles.
TEST(TransitionCopies, ClippedAtTheTargetsEdgesTheSameDrawing) {
    struct Depths { int picture, target; bool key; };
    const Depths depths[] = {{32, 32, false}, {8, 32, true}, {8, 24, false}, {24, 24, true}, {8, 8, true}, {32, 24, false}};
    struct Place { int tw, th, x, y; };
    const Place clipped[] = {{16, 8, -5, -3}, {16, 8, 7, 4}, {6, 5, -4, -2}, {20, 12, 2, 2}};
    const int margin = 40;
    for (const Depths& dp : depths) {
        auto keyed = [&](Canvas& c) {
            // Index 0 of the 8-bit picture, one pixel of the deeper ones.
            c.picture.SetColorKey(dp.picture == 8 ? 0 : Unique(16, 3, 2));
            c.picture.EnableColorKey(dp.key);
        };
        Canvas whole(16, 8, 16 + 2 * margin, 8 + 2 * margin, margin, margin, dp.picture, dp.target);
        keyed(whole);
        for (const Place& p : clipped) {
            Canvas part(16, 8, p.tw, p.th, p.x, p.y, dp.picture, dp.target);
            keyed(part);
            for (int e = 0; e < kTransitionEffectCount; ++e)
                for (int level : kPartialLevels) {
                    platform::CrtSrand(7);
                    whole.Draw(e, level);
                    platform::CrtSrand(7);
                    part.Draw(e, level);
                    bool same = true;
                    for (int ty = 0; ty < p.th && same; ++ty)
                        for (int tx = 0; tx < p.tw && same; ++tx)
                            same = part.At(tx, ty) == whole.At(tx - p.x + margin, ty - p.y + margin);
                    EXPECT_TRUE(same) << "entry " << e << " at " << level << ", " << dp.picture << " to " << dp.target
                                      << " bits, picture at " << p.x << "," << p.y << " on " << p.tw << "x" << p.th;
                }
        }
    }
}

// Missing pictures and places far outside the range of a target draw
// nothing and harm nothing.
TEST(TransitionInput, MissingPicturesAndFarPlaces) {
    Canvas c(16, 8);
    SvDIB empty;
    for (int e = 0; e < kTransitionEffectCount; ++e) {
        const TransitionEffect effect = TransitionEffectTable[e];
        for (int level : {1, 64, 128, 200, 255}) {
            EXPECT_EQ(effect(nullptr, &c.picture, 0, 0, level), PartialResult(e));
            EXPECT_EQ(effect(&c.target, nullptr, 0, 0, level), PartialResult(e));
            c.Clear();
            EXPECT_EQ(effect(&c.target, &empty, 0, 0, level), PartialResult(e));
            EXPECT_TRUE(c.Untouched());
            for (int far : {INT_MAX, INT_MIN, INT_MAX - 8, INT_MIN + 8}) {
                c.Clear();
                effect(&c.target, &c.picture, far, 0, level);
                effect(&c.target, &c.picture, 0, far, level);
                effect(&c.target, &c.picture, far, far, level);
                EXPECT_TRUE(c.Untouched()) << e << " at " << level << " placed at " << far;
            }
        }
        EXPECT_EQ(effect(nullptr, &c.picture, 0, 0, 256), 1);
        EXPECT_EQ(effect(&c.target, nullptr, 0, 0, 256), 1);
        EXPECT_EQ(effect(&c.target, &empty, 0, 0, 256), 1);
    }
}

}  // namespace
