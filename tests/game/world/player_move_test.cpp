#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/util/rng.hpp"
#include "world/player_move.hpp"

using namespace PlayerMove;
using eng::Vec2;
using eng::Vec2i;

namespace {

constexpr float DT = 1.0f / 60.0f;

// '#' solid, anything else floor; off the rows solid.
SolidFn grid(std::vector<std::string> rows) {
    return [rows = std::move(rows)](Cell c) {
        if (c.y < 0 || c.y >= int(rows.size()) || c.x < 0 || c.x >= int(rows[size_t(c.y)].size())) return true;
        return rows[size_t(c.y)][size_t(c.x)] == '#';
    };
}

Body at(Vec2 p, Vec2 v = {}) {
    Body b;
    b.pos = p;
    b.vel = v;
    return b;
}

const SolidFn OPEN = grid(std::vector<std::string>(20, std::string(20, '.')));

}  // namespace

TEST(PlayerMove, ReachesFullSpeedAndStopsAtTheFeelRates) {
    Body b = at({160, 160});
    int steps = 0;
    while (b.vel.x < SPEED && steps < 100) {
        step(b, {1, 0}, DT, Feel{}, OPEN);
        ++steps;
    }
    EXPECT_NEAR(steps * DT, 0.09, 0.011);  // 80 / 900 s, in whole steps
    EXPECT_FLOAT_EQ(b.vel.x, 80);
    steps = 0;
    while (b.vel.x > 0 && steps < 100) {
        step(b, {}, DT, Feel{}, OPEN);
        ++steps;
    }
    EXPECT_LE(steps * DT, 0.07);  // 80 / 1400 s
    EXPECT_EQ(b.vel, Vec2());
}

TEST(PlayerMove, CoastingSnapsToZeroOnlyBelowFour) {
    const Feel slow{80, 900, 60};  // 1 px/s of braking per step
    Body b = at({160, 160}, {5, 0});
    step(b, {}, DT, slow, OPEN);
    EXPECT_FLOAT_EQ(b.vel.x, 4);  // not below 4 yet
    step(b, {}, DT, slow, OPEN);
    EXPECT_EQ(b.vel.x, 0);  // 3 snaps
    // While a direction is held a slow velocity is never snapped.
    Body c = at({160, 160}, {0, 0});
    step(c, {0.01f, 0}, DT, Feel{}, OPEN);
    EXPECT_GT(c.vel.x, 0);
}

TEST(PlayerMove, DiagonalsAreNoFasterAndFaceUpOrDown) {
    struct Case {
        float l, r, u, d;
        Vec2i facing;
    };
    for (const Case& k : {Case{0, 1, 0, 1, {0, 1}}, Case{1, 0, 1, 0, {0, -1}}, Case{1, 1, 0, 1, {0, 1}},
                          Case{0.1f, 0, 0, 0, {-1, 0}}, Case{0, 0.3f, 0.2f, 0, {1, 0}}}) {
        Body b = at({160, 160});
        const Vec2 dir = direction(k.l, k.r, k.u, k.d);
        for (int i = 0; i < 60; ++i) step(b, dir, DT, Feel{}, OPEN);
        EXPECT_EQ(b.facing, k.facing) << k.l << k.r << k.u << k.d;
        EXPECT_LE(b.vel.length(), SPEED + 0.01f);
    }
    const Vec2 diag = direction(0, 1, 0, 1);
    EXPECT_NEAR(diag.length(), 1.0, 1e-6);
    EXPECT_NEAR(direction(0.5f, 0, 0, 0).length(), 0.5, 1e-6);  // a half push walks at half speed
    EXPECT_EQ(direction(1, 1, 1, 1), Vec2());                   // opposites cancel
}

TEST(PlayerMove, FaceTurnsByTheLargerAxisTiesHorizontal) {
    struct Case {
        Vec2i d, want;
    };
    for (const Case& k : {Case{{0, 0}, {0, 1}}, Case{{3, -3}, {1, 0}}, Case{{-1, 1}, {-1, 0}}, Case{{1, -2}, {0, -1}},
                          Case{{0, 5}, {0, 1}}}) {
        EXPECT_EQ(face(k.d), k.want) << k.d.x << "," << k.d.y;
    }
    EXPECT_EQ(walk_facing({}, {-1, 0}), Vec2i(-1, 0));  // standing keeps the facing
}

TEST(PlayerMove, CornerSlideTakesOverlapsUpToItsReach) {
    // A wall cell at (1, 0), x 16..32; the avatar walks up from row 1 with its right edge under it.
    const SolidFn solid = grid({".#..", "....", "...."});
    struct Case {
        float overlap;
        bool slides;
        float x_after;  // the smallest shift that clears the wall wins
    };
    for (const Case& k : {Case{0.5f, true, 11.5f}, Case{2, true, 11}, Case{4, false, 16}}) {
        const Vec2 start{16 - BOX_X + k.overlap, 18};
        const Vec2 after = try_move(start, {0, -4}, solid);
        if (k.slides) {
            EXPECT_FLOAT_EQ(after.x, k.x_after) << k.overlap;
            EXPECT_FLOAT_EQ(after.y, 14) << k.overlap;
        } else {
            EXPECT_EQ(after, start) << k.overlap;
        }
        EXPECT_FALSE(blocked(after, solid));
    }
    // Horizontal first (overlap 1 becomes 2), then the vertical slide of 3.
    EXPECT_EQ(try_move({13, 18}, {1, -4}, solid), Vec2(11, 14));
    // Sideways: walking right into a wall cell (2, 1) whose top edge the box overlaps by 2.
    const SolidFn wall = grid({"....", "..#.", "...."});
    const Vec2 after = try_move({26, 13}, {4, 0}, wall);
    EXPECT_FLOAT_EQ(after.x, 30);
    EXPECT_FLOAT_EQ(after.y, 10);
}

TEST(PlayerMove, PressingIntoAWallHalvesTheSpeed) {
    const SolidFn wall = grid({"..#.", "..#.", "..#."});
    Body b = at({27.9f, 24}, {80, 0});  // right edge 31.9, flush with the wall column
    float last = b.vel.x;
    for (int i = 0; i < 3; ++i) {
        step(b, {1, 0}, DT, Feel{}, wall);
        EXPECT_LT(b.vel.x, last);
        EXPECT_LE(b.vel.x, (last + 15) / 2 + 1e-3);  // accelerated, then halved
        last = b.vel.x;
    }
    EXPECT_FLOAT_EQ(b.pos.x, 27.9f);
    // Moving freely never halves.
    Body free = at({160, 160}, {80, 0});
    step(free, {1, 0}, DT, Feel{}, OPEN);
    EXPECT_FLOAT_EQ(free.vel.x, 80);
}

TEST(PlayerMove, FootstepsHopAndScuffFollowTheWalk) {
    Body b = at({160, 160});
    std::vector<int> when;
    std::vector<bool> raised, scuffs;
    for (int i = 0; i < 80; ++i) {
        const StepResult r = step(b, {1, 0}, DT, Feel{}, OPEN);
        if (!r.footstep) continue;
        when.push_back(i);
        raised.push_back(r.raised);
        scuffs.push_back(r.scuff);
    }
    ASSERT_GE(when.size(), 4u);
    EXPECT_EQ(when[0], 0);  // the first moving step sounds at once
    for (size_t i = 1; i < when.size(); ++i) EXPECT_NEAR(when[i] - when[i - 1], 18, 1);  // every 0.3 s
    EXPECT_EQ(raised, (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(scuffs, (std::vector<bool>{false, false, false, true, false}));
    // Standing still resets the count: the next walk sounds at once and scuffs on its fourth.
    for (int i = 0; i < 30; ++i) step(b, {}, DT, Feel{}, OPEN);
    EXPECT_EQ(b.hop_step, 0);
    EXPECT_TRUE(step(b, {1, 0}, DT, Feel{}, OPEN).footstep);
    EXPECT_EQ(b.hop_step, 1);
    // With the hero sheet shown the body never hops.
    Body h = at({160, 160});
    for (int i = 0; i < 80; ++i) EXPECT_FALSE(step(h, {0, 1}, DT, Feel{}, OPEN, true).raised);
}

TEST(PlayerMove, FuzzedMotionsNeverPutTheBoxInAWall) {
    eng::Rng rng(7);
    std::vector<std::string> rows(12, std::string(12, '.'));
    for (int i = 0; i < 30; ++i) rows[size_t(rng.index(12))][size_t(rng.index(12))] = '#';
    rows[6][6] = '.';
    const SolidFn solid = grid(rows);
    Body b = at({6 * 16 + 8, 6 * 16 + 8});
    ASSERT_FALSE(blocked(b.pos, solid));
    const Feel fast{300, 5000, 5000};
    for (int i = 0; i < 20000; ++i) {
        const Vec2 dir = direction(float(rng.randf()), float(rng.randf()), float(rng.randf()), float(rng.randf()));
        step(b, dir, float(rng.randf_range(0.001, 0.05)), fast, solid);
        ASSERT_FALSE(blocked(b.pos, solid)) << i << " at " << b.pos.x << "," << b.pos.y;
    }
}

TEST(PlayerMove, FeelValuesOfTheWrongKindReadAsDefaults) {
    const Feel bad = Feel::from(eng::Json::parse(R"({"speed": "fast", "accel": true, "decel": -5})"));
    EXPECT_EQ(bad.speed, SPEED);
    EXPECT_EQ(bad.accel, ACCEL);
    EXPECT_EQ(bad.decel, DECEL);
    EXPECT_EQ(Feel::from(eng::Json::array()).speed, SPEED);
    const Feel set = Feel::from(eng::Json::parse(R"({"speed": 40, "accel": 100.5})"));
    EXPECT_EQ(set.speed, 40);
    EXPECT_EQ(set.accel, 100.5f);
    EXPECT_EQ(set.decel, DECEL);
}

TEST(PlayerMove, KeysBeatTheWalkerAndEndAGather) {
    const auto walker = [] { return Vec2{0, -1}; };
    const DirChoice keys = choose_direction({1, 0}, true, walker);
    EXPECT_TRUE(keys.from_keys);
    EXPECT_EQ(keys.dir, Vec2(1, 0));
    const DirChoice walk = choose_direction({}, true, walker);
    EXPECT_FALSE(walk.from_keys);
    EXPECT_EQ(walk.dir, Vec2(0, -1));
    EXPECT_EQ(choose_direction({}, false, walker).dir, Vec2());

    EXPECT_EQ(during_gather(false, keys), GatherStep::go_on);
    EXPECT_EQ(during_gather(true, keys), GatherStep::cancel_and_go_on);
    EXPECT_EQ(during_gather(true, walk), GatherStep::stand);  // a running walk leaves the gather be
    EXPECT_EQ(during_gather(true, DirChoice{}), GatherStep::stand);
}
