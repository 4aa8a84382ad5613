/*
 * Builds the title screen's backdrop from small pictures and tables made on the spot, then checks
 * its layout, its motion and what it does without pictures. The rig writes flat PNG files to a
 * temporary folder, fills the data tables that name them and puts an Art over both; make() then
 * builds a backdrop with a seed and a size. The tests move time on by calling process()
 * themselves, so nothing depends on a real clock. The seed given to make() may change the order of
 * the walkers but not the stars or the trees.
 */
#include "ui/title_backdrop.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "core/data.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/image.hpp"
#include "support/temp_dir.hpp"

using eng::Json;

namespace {

// Tables in memory over a game folder holding the pictures the test writes.
struct BackdropRig {
    test::TempDir root;
    Data data{DataFolders{root.path(), root.path(), root.path()}, false};
    std::unique_ptr<Art> art;

    explicit BackdropRig(int tall_monsters = 3, bool tiles = true, bool hero = true) {
        // The tile set is named in every case. Without tiles there is neither a sheet on disk nor
        // a legend, which is how the missing ground is set up.
        data.tilesets = Json{{"active", "vantle"}, {"vantle", {{"sheet", "tiles.png"}, {"gap", 0}}}};
        if (tiles) {
            picture("tiles.png", 64, 64);
            data.legend = Json{{".", {{"tile", {{"vantle", {0, 0}}}}}},
                               {"O", {{"tile", {{"vantle", {1, 2}}}}}},
                               {"T", {{"tile", {{"vantle", {0, 2}}}}}}};
        }
        data.monsters = Json::object();
        for (int i = 0; i < tall_monsters; ++i) {
            const std::string id = "m" + std::to_string(i);
            picture("assets/sprites/monsters/tall/" + id + ".png", 512, 1024);
            data.monsters[id] = Json{{"tall", id + ".png"}};
        }
        data.monsters["short"] = Json::object();  // no tall sheet: never walks
        if (hero) {
            picture("assets/sprites/heroes_tall/hero.png", 512, 1024);
            data.heroes = Json{{"default", "hero"}, {"list", {"hero"}}};
            data.heroes_tall = Json{{"heroes", {{"hero", {{"sheet", "hero.png"}}}}}};
        }
        // Made last, when the tables are filled and the files written, so it finds them whenever
        // it looks them up.
        art = std::make_unique<Art>(data, root.path());
    }
    // ASSERT_TRUE needs a function returning void, and it leaves only this helper: after a failed
    // save the caller still goes on.
    void picture(const std::string& rel, int w, int h) {
        const std::filesystem::path p = std::filesystem::path(root.path()) / rel;
        std::filesystem::create_directories(p.parent_path());
        eng::Image img(w, h, eng::Rgba8{90, 160, 70, 255});
        ASSERT_TRUE(img.save_png(p.string()));
    }
    std::unique_ptr<TitleBackdrop> make(uint64_t seed, eng::Vec2 size = {640, 360}) {
        auto b = std::make_unique<TitleBackdrop>(data, *art, seed);
        b->set_size(size);
        return b;
    }
};

// The texture's address stands in for the monster's identity, so orders can be compared only
// between backdrops over the same Art.
std::vector<std::string> order(const TitleBackdrop& b) {
    std::vector<std::string> out;
    for (const auto& w : b.walkers()) out.push_back(w.sprite->texture ? std::to_string(uintptr_t(w.sprite->texture.get())) : "");
    return out;
}

TEST(TitleBackdrop, SeededStarsAndTreesRepeatAndWalkersShuffle) {
    BackdropRig rig(5);
    auto a = rig.make(1), b = rig.make(2);
    ASSERT_EQ(a->stars().size(), 40u);
    for (size_t i = 0; i < a->stars().size(); ++i) {
        const auto &s = a->stars()[i], &t = b->stars()[i];
        // The tuples compare all five fields exactly, without tolerance, since the same draws must
        // give the same bits.
        EXPECT_EQ(std::tie(s.size, s.alpha, s.x, s.y, s.phase), std::tie(t.size, t.alpha, t.x, t.y, t.phase));
        EXPECT_TRUE(s.size == 1 || s.size == 2);
        EXPECT_TRUE(s.alpha >= 0.3f && s.alpha <= 0.9f && s.x >= 0 && s.x <= 1 && s.y >= 0 && s.y <= 0.55f);
    }
    EXPECT_EQ(a->tree_places(), b->tree_places());
    // The generator is our own: seed 7 gives these places on every platform and build.
    eng::Rng seven(7);
    EXPECT_EQ(TitleBackdrop::draw_stars(seven)[0].x, a->stars()[0].x);
    // Five monsters at most, then the hero; their order follows the clock's seed.
    ASSERT_EQ(a->walkers().size(), 6u);
    EXPECT_EQ(a->walkers().back().speed, 22);
    // Two seeds may happen to give the same order, so eight are tried and a single difference is
    // enough.
    std::set<std::vector<std::string>> orders;
    for (uint64_t seed = 1; seed <= 8; ++seed) orders.insert(order(*rig.make(seed)));
    EXPECT_GT(orders.size(), 1u);
}

TEST(TitleBackdrop, LayoutFollowsTheCanvas) {
    BackdropRig rig;
    auto b = rig.make(1);
    for (eng::Vec2 size : {eng::Vec2{640, 360}, eng::Vec2{320, 200}}) {
        b->set_size(size);
        // For 640 by 360 the ground starts at y 264 and its size is 336 by 48; for 320 by 200 it
        // is y 104 and 176 by 48.
        EXPECT_EQ(TitleBackdrop::ground_at(size.y), (eng::Vec2{0, size.y - 96}));
        EXPECT_EQ(TitleBackdrop::ground_size(size.x), (eng::Vec2{size.x / 2 + 16, 48}));
        ASSERT_EQ(b->tree_sprites().size(), 9u);
        for (size_t i = 0; i < 9; ++i) {
            const eng::Vec2 p = b->tree_sprites()[i]->position;
            EXPECT_FLOAT_EQ(p.x, b->tree_places()[i] * size.x);
            EXPECT_FLOAT_EQ(p.y, size.y - 96 - 32 + 6);  // on the grass, sunk a little
        }
        // The walkers' height is checked after a step. At height 360 it is 360 - 96 + 10 = 274,
        // and at 200 it is 114.
        b->process(0.5);
        for (const auto& w : b->walkers()) EXPECT_FLOAT_EQ(w.sprite->position.y, size.y - 96 + 10);
    }
}

TEST(TitleBackdrop, WalkersWrapAndSurviveNoWidth) {
    // Places are shares of the width and wrap at 1.1: 1.09 + 20 * 1 / 1000 = 1.11, which comes
    // back as 0.01.
    EXPECT_NEAR(TitleBackdrop::walk(1.09, 20, 1, 1000), 0.01, 1e-9);
    EXPECT_NEAR(TitleBackdrop::walk(0.5, 20, 1, 1000), 0.52, 1e-9);
    // Over one pixel the step is 26 * 0.1 = 2.6, so 0.5 becomes 3.1. Taking off 1.1 once would
    // leave 2.0, still out of range; the wrap has to take off as many turns as fit.
    const double zero = TitleBackdrop::walk(0.5, 26, 0.1, 0);  // as wide as one pixel
    EXPECT_TRUE(std::isfinite(zero) && zero >= 0 && zero < 1.1);
    // The position is place * width - 32, so a walker enters 32 pixels left of the screen and
    // wraps 32 pixels past its right edge: 1.1 * 640 - 32 = 672.
    EXPECT_FLOAT_EQ(TitleBackdrop::walker_x(0, 640), -32);
    EXPECT_FLOAT_EQ(TitleBackdrop::walker_x(1.1, 640), 672);
    BackdropRig rig;
    auto b = rig.make(1, {0, 0});
    for (int i = 0; i < 600; ++i) b->process(1.0 / 60);
    for (const auto& w : b->walkers()) EXPECT_TRUE(w.place >= 0 && w.place < 1.1);
    // Walking frames face right and step along.
    EXPECT_NE(TitleBackdrop::walk_frame("tall", 0, 14), TitleBackdrop::walk_frame("tall", 0.14, 14));
    // An empty kind falls back to the plain frame for the direction (1, 0).
    EXPECT_EQ(TitleBackdrop::walk_frame("", 0, 0), Art::anim_frame({1, 0}, 0));
}

TEST(TitleBackdrop, MissingPicturesLeaveThemEmpty) {
    struct Case {
        int monsters;
        bool hero;
        size_t walkers;
    } cases[] = {{2, false, 2}, {0, true, 1}, {0, false, 0}};
    for (const Case& c : cases) {
        BackdropRig rig(c.monsters, false, c.hero);
        auto b = rig.make(3);
        EXPECT_EQ(b->walkers().size(), c.walkers);
        EXPECT_EQ(b->ground_tile(), nullptr);
        // The tree sprites are still there, only without a texture, so code that walks over them
        // needs no special case.
        for (eng::Sprite* t : b->tree_sprites()) EXPECT_EQ(t->texture, nullptr);
        b->process(1.0 / 60);
    }
}

TEST(TitleBackdrop, StarsTwinkleWithinTheirOpacity) {
    BackdropRig rig;
    auto b = rig.make(1);
    // About 83 seconds of frames. If each step worked on the alpha left by the last one instead of
    // the star's own, the error would pile up and the stars would fade out or grow too bright.
    for (int i = 0; i < 5000; ++i) b->process(1.0 / 60);
    bool lit = false;
    for (size_t i = 0; i < b->stars().size(); ++i) {
        const float a = b->star_rects()[i]->color.a;
        EXPECT_GE(a, 0.0f);
        EXPECT_LE(a, b->stars()[i].alpha + 1e-6f);
        lit = lit || a > 0.1f;
    }
    EXPECT_TRUE(lit);  // after many frames the stars still shine
    // Stars sit on whole pixels, rounded down from their share of the canvas.
    EXPECT_EQ(b->star_rects()[0]->position,
              (eng::Vec2{std::floor(b->stars()[0].x * 640), std::floor(b->stars()[0].y * 360)}));
}

}  // namespace
