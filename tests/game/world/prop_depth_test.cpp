// Walker depth against tall props, see-through fading and the facing of people.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "world/prop_depth.hpp"

namespace {

// A tree 32 wide and 48 high standing on the bottom edge of cell (5, 5).
TallPropView tree(float cx = 88, int z = 2) { return {cx, 96, 32, 48, z}; }

// The prop covers y 48 to 96, and its reach sideways is half its width plus the half width, 16 +
// 10 = 26, so x 114 still counts. Behind gives min(base, z - 1) and in front max(base, z + 1):
// with z 2, base 5 becomes 1 and base -4 becomes 3.
TEST(PropDepthTest, BehindInFrontAndOutOfReach) {
    const std::vector<TallPropView> one{tree()};
    struct Case {
        int base;
        eng::Vec2 feet;
        float half_w;
        int want;
        const char* why;
    } cases[] = {
        {5, {88, 90}, 10, 1, "behind: at most the prop's depth - 1"},
        {5, {88, 96.5f}, 10, 1, "on the foot line within half a pixel counts as behind"},
        {1, {88, 96.6f}, 10, 3, "below the foot line: in front"},
        {1, {88, 128}, 10, 3, "32 below the foot line still in front"},
        {1, {88, 128.5f}, 10, 1, "farther below: not affected"},
        {5, {88, 47}, 10, 5, "above the picture's top: not affected"},
        {5, {88, 48}, 10, 1, "at the picture's top: behind"},
        {5, {114, 90}, 10, 1, "just within half the prop + the half width"},
        {5, {114.5f, 90}, 10, 5, "beyond it: not affected"},
        {1, {104, 100}, 0, 3, "half width 0: the picture's own half"},
        {1, {104.5f, 100}, 0, 1, "half width 0, just outside"},
        {-4, {88, 100}, 10, 3, "a low base is raised in front"},
        {7, {88, 90}, 10, 1, "a high base is lowered behind"},
    };
    for (const Case& k : cases) EXPECT_EQ(PropDepth::prop_z(k.base, k.feet, k.half_w, one), k.want) << k.why;
    // A prop drawn at 0 (player in front of it) lowers a walker behind it to -1.
    EXPECT_EQ(PropDepth::prop_z(1, {88, 90}, 10, std::vector<TallPropView>{tree(88, 0)}), -1);
}

TEST(PropDepthTest, TwoPropsAccumulateInPropOrder) {
    // Behind the first (z 2), in front of the second (z 0, its foot line 16 higher).
    TallPropView a = tree(88, 2);
    // Feet at 90 are 10 below this foot line at 80, so in front of it, yet above the first prop's
    // line at 96, so behind that one.
    TallPropView b{88, 80, 32, 48, 0};
    const eng::Vec2 feet{88, 90};
    EXPECT_EQ(PropDepth::prop_z(1, feet, 10, std::vector<TallPropView>{a, b}), 1) << "min(1, 1), then max(1, 1)";
    // With both props at z 2 the two rules disagree and the last prop in the list decides, so the
    // order of the list is part of the result.
    b.z = 2;
    EXPECT_EQ(PropDepth::prop_z(1, feet, 10, std::vector<TallPropView>{a, b}), 3) << "lowered to 1, raised to 3";
    EXPECT_EQ(PropDepth::prop_z(1, feet, 10, std::vector<TallPropView>{b, a}), 1) << "raised to 3, lowered to 1";
}

// This has the same half pixel of slack as prop_z. A player at depth 1 keeps it either way, since
// min(1, 2 - 1) and max(1, 0 + 1) both give 1.
TEST(PropDepthTest, TallPropDepthFollowsThePlayersFeet) {
    EXPECT_EQ(PropDepth::tall_z(96.5f, 96), 2);
    EXPECT_EQ(PropDepth::tall_z(97, 96), 0);
    EXPECT_EQ(PropDepth::tall_z(std::numeric_limits<float>::infinity(), 96), 0) << "no player";
}

TEST(PropDepthTest, FadingWantsSeeThroughOnlyForSomeoneBehind) {
    const TallPropView t = tree();
    // The first point is out of reach and the second is behind, so one person behind is enough,
    // wherever they are in the list.
    const std::vector<eng::Vec2> behind{{200, 0}, {100, 80}};
    const std::vector<eng::Vec2> in_front{{88, 97}};
    EXPECT_FLOAT_EQ(PropDepth::wanted_alpha(t, behind, 10, 0.45f), 0.45f);
    EXPECT_FLOAT_EQ(PropDepth::wanted_alpha(t, in_front, 10, 0.45f), 1.f);
    EXPECT_FLOAT_EQ(PropDepth::wanted_alpha(t, {}, 10, 0.45f), 1.f);
    // 0.08 a frame: 1 -> 0.45 in seven frames, and back at the same rate.
    float a = 1;
    int frames = 0;
    // The exact compare can end only because step_alpha lands on the wanted value: six steps reach
    // about 0.52, and the seventh stops at 0.45, not 0.44. The cap of 100 ends the loop if it
    // never does.
    while (a != 0.45f && frames < 100) {
        a = PropDepth::step_alpha(a, 0.45f);
        ++frames;
    }
    EXPECT_EQ(frames, 7);
    EXPECT_FLOAT_EQ(PropDepth::step_alpha(0.45f, 1), 0.53f);
    EXPECT_EQ(PropDepth::step_alpha(0.97f, 1), 1.f) << "never past the wanted value";
}

// The direction is from the person at (0, 0) to the player, with {0, 1} as the resting one. The
// last offset is 0.5 long, so it isn't too close, but its larger part, 0.4, rounds to 0 and leaves
// no direction.
TEST(PropDepthTest, LookFacing) {
    const float turn = 48;
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        eng::Vec2 player;
        eng::Vec2i want;
        const char* why;
    } cases[] = {
        {{inf, inf}, {0, 1}, "no player"},
        {{100, 0}, {0, 1}, "beyond the turning distance"},
        {{0.3f, 0.3f}, {0, 1}, "closer than half a pixel"},
        {{30, 10}, {1, 0}, "right"},
        {{-30, 10}, {-1, 0}, "left"},
        {{10, -30}, {0, -1}, "up"},
        {{5, 40}, {0, 1}, "down"},
        {{20, 20}, {0, 1}, "a tie goes to the vertical axis"},
        {{-20, -20}, {0, -1}, "a tie upwards"},
        {{0.6f, 0.2f}, {1, 0}, "the nearest whole number of 0.6 is 1"},
        {{0.4f, 0.3f}, {0, 0}, "the nearest whole number of 0.4 is 0"},
    };
    for (const Case& k : cases) EXPECT_EQ(PropDepth::look_facing({0, 0}, k.player, turn), k.want) << k.why;
}

}  // namespace
