#pragma once
// The main menu's living picture: a night sky with twinkling stars, a strip of grass along the
// bottom with a row of trees, and the default hero and a few tall monsters walking right and
// coming back on the left. It fills the canvas, lets every press through, and lays itself out
// again when the canvas changes size. Places and walking are pure functions of W, H and t.
#include <cstdint>
#include <string>
#include <vector>

#include "core/art.hpp"
#include "engine/ui/control.hpp"
#include "engine/util/rng.hpp"

class Data;

class TitleBackdrop : public eng::Control {
public:
    static constexpr int GROUND_TILES = 3;
    static constexpr float SCALE = 2.0f;
    static constexpr int STARS = 40;
    static constexpr int TREES = 9;
    static constexpr int MAX_MONSTERS = 5;
    static constexpr uint64_t SEED = 7;
    static constexpr float GROUND_UP = 96;  // the grass strip's height on screen
    static constexpr double STEP_S = 0.14;

    struct Star {
        float size = 1;  // 1 or 2 pixels square
        float alpha = 1; // as drawn before twinkling
        float x = 0, y = 0;
        float phase = 0;
    };
    struct Walker {
        SheetSprite* sprite = nullptr;
        double speed = 0;
        double place = 0;  // fraction of the width, 0 to 1.1
        std::string kind;  // "tall", "small", or "" for the plain four-direction frames
    };

    // `shuffle_seed` orders the walking monsters (a clock seed in play).
    TitleBackdrop(const Data& data, Art& art, uint64_t shuffle_seed);

    // The seeded draws in their order: the stars, then the trees' nudges.
    static std::vector<Star> draw_stars(eng::Rng& rng);
    static std::vector<float> draw_trees(eng::Rng& rng);

    static double twinkle(float alpha, double t, float phase);
    static double walk(double place, double speed, double seconds, float width);
    static float walker_x(double place, float width);
    static float walk_line(float height) { return height - GROUND_UP + 10; }
    static eng::Vec2 ground_at(float height) { return {0, height - GROUND_UP}; }
    static eng::Vec2 ground_size(float width) { return {width / 2 + 16, 48}; }
    static eng::Vec2 tree_at(float place, float width, float height) {
        return {place * width, height - GROUND_UP - 32 + 6};
    }
    static int walk_frame(const std::string& kind, double t, double speed);

    const std::vector<Star>& stars() const { return _stars; }
    const std::vector<float>& tree_places() const { return _trees; }
    const std::vector<Walker>& walkers() const { return _walkers; }
    const std::vector<eng::Sprite*>& tree_sprites() const { return _tree_sprites; }
    const std::vector<eng::ColorRect*>& star_rects() const { return _star_rects; }
    const eng::TextureRef& ground_tile() const { return _ground; }
    double time() const { return _t; }

    // Places the ground and the trees for a canvas of this size.
    void lay_out(eng::Vec2 size);

    void enter_tree() override;
    void process(double dt) override;
    void draw(eng::Canvas& c) override;

protected:
    void size_changed() override { lay_out(size()); }

private:
    eng::TextureRef _tile(const std::string& letter) const;
    void _add_walkers(eng::Rng& seeded, uint64_t shuffle_seed);

    const Data& _data;
    Art& _art;
    std::vector<Star> _stars;
    std::vector<float> _trees;
    std::vector<eng::ColorRect*> _star_rects;
    std::vector<eng::Sprite*> _tree_sprites;
    std::vector<Walker> _walkers;
    eng::TextureRef _ground;
    double _t = 0;
};
