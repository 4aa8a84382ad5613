/*
 * Checks the colour a node sprite takes when depleted, when it turns into a vein and when either
 * state ends. Each state is switched on and off again on the same sprite, so coming back must
 * restore the base colour exactly and not leave a trace of the dimmed one.
 */
#include <gtest/gtest.h>

#include "world/node_look.hpp"
#include "world/object_sprite.hpp"

using eng::Color;
using eng::Json;

TEST(NodeLook, DepletedNodesDimFromTheirBaseColourAndComeBackToIt) {
    const Json legend = Json::parse(R"({"tint": "#ff8000"})");
    const Color orange = Color::rgba8(0xff, 0x80, 0x00);
    struct Case {
        std::optional<Color> prop_tint;
        bool variant;
        Color base;
    };
    for (const Case& k : {Case{Color(0.5f, 0.6f, 0.7f), false, Color(0.5f, 0.6f, 0.7f)},  // the prop tint first
                          Case{std::nullopt, false, orange},
                          Case{std::nullopt, true, Color::white()}}) {  // a picture variant ignores the legend
        ObjectSprite s;
        s.prop_tint = k.prop_tint;
        s.variant = k.variant;
        NodeLook::set_depleted(&s, legend, true);
        EXPECT_EQ(s.self_modulate, k.base * NodeLook::DEPLETED);
        NodeLook::set_depleted(&s, legend, false);
        EXPECT_EQ(s.self_modulate, k.base);
    }
    ObjectSprite plain;
    // A tint that can't be read as a colour counts as none, which leaves white.
    NodeLook::set_depleted(&plain, Json::parse(R"({"tint": "not a colour"})"), false);
    EXPECT_EQ(plain.self_modulate, Color::white());
    // A null sprite must be accepted; reaching the end without a crash is the check.
    NodeLook::set_depleted(nullptr, legend, true);
}

TEST(NodeLook, AVeinGlowsWithItsEffectsAndEndsAsARestoredNode) {
    std::vector<std::string> shown;
    FxHooks fx;
    fx.float_text = [&](eng::Vec2 p, const std::string& t, Color, int size) {
        // Packs text, place and size into one string. For cell (2, 3), x 40 is the column's
        // centre, 2 * 16 + 8, and y 42 lies 6 px above the row's top at 48.
        shown.push_back(t + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + " " +
                        std::to_string(size));
    };
    fx.burst = [&](eng::Vec2, Color, int n) { shown.push_back("burst " + std::to_string(n)); };
    ObjectSprite s;
    s.cell = {2, 3};
    s.prop_tint = Color(0.8f, 0.8f, 0.8f);
    NodeLook::set_vein(&s, Json::object(), true, fx);
    EXPECT_EQ(s.self_modulate, NodeLook::VEIN);
    EXPECT_EQ(shown, (std::vector<std::string>{"burst 10", "Gem vein! 40,42 11"}));
    NodeLook::set_vein(&s, Json::object(), false, fx);
    EXPECT_EQ(s.self_modulate, Color(0.8f, 0.8f, 0.8f));
    // Still two entries: ending the vein restores the colour without any new effect.
    EXPECT_EQ(shown.size(), 2u);
    NodeLook::set_vein(nullptr, Json::object(), true, fx);
}
