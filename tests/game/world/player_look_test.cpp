/*
 * Checks how PlayerLook draws the avatar: where a held item sits in the hand, which item that is,
 * how it swings, and which frame or named action a step shows. The pose, grip and swing tests call
 * functions that work from a facing and the item table. The frame tests fill a StepIn, run
 * frame_step on a set of Clocks and compare the StepOut, so the clocks are the state carried from
 * one step to the next. The item table and the two hero entries are constants shared by the tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/hero_sheet.hpp"
#include "world/player_look.hpp"

using eng::Json;
using eng::Vec2;
using eng::Vec2i;
namespace PL = PlayerLook;

namespace {

// y grows downwards, so UP is -1.
const Vec2i LEFT{-1, 0}, RIGHT{1, 0}, UP{0, -1}, DOWN{0, 1};

// Just the sword has its own icon_deg and grip. The other items leave them out so that lookups
// have to fall back.
const Json ITEMS = Json::parse(R"({
    "bronze_sword": {"kind": "weapon", "icon_deg": 45, "grip": 6},
    "axe": {"kind": "tool", "tool": "axe"},
    "pickaxe": {"kind": "tool", "tool": "pickaxe"},
    "rod": {"kind": "tool", "tool": "rod"},
    "net": {"kind": "tool", "tool": "net"},
    "harpoon": {"kind": "tool", "tool": "harpoon"},
    "bucket": {"kind": "tool", "tool": "bucket"},
    "hoe": {"kind": "tool", "tool": "hoe"},
    "apple": {"kind": "food"}
})");

TEST(PlayerLookPose, HandPosesByFacing) {
    // The 10 is the swing angle handed to weapon_pose. It widens the lean on both sides: left goes
    // from -45 to -55, right from 45 to 55.
    struct Case { Vec2i f; Vec2 pos; float rot; bool flip; } cases[] = {
        {LEFT, {-8, 1}, -45 - 10, false}, {RIGHT, {8, 1}, 45 + 10, true},
        {UP, {-8, -1}, -25 - 10, false},  {DOWN, {8, 3}, 25 + 10, true}};
    // Both values of the tool flag must give the same pose.
    for (const auto& c : cases)
        for (bool tool : {false, true}) {
            const PL::Pose p = PL::weapon_pose(c.f, 10, tool);
            EXPECT_EQ(p.pos, c.pos);
            EXPECT_FLOAT_EQ(p.rot, c.rot);
            EXPECT_EQ(p.flip, c.flip);
            EXPECT_EQ(p.z, 2);
        }
}

TEST(PlayerLookPose, GripOffsets) {
    // The angle runs clockwise from straight up, so 0 degrees gives {0, -5} and 90 gives {5, 0}.
    // Mirroring negates x alone. At 45 degrees with grip 4, each axis is 4 * 0.7071 = 2.8284,
    // rounded here, hence the tolerance below.
    struct Case { float deg, grip; bool mirrored; Vec2 want; } cases[] = {
        {0, 5, false, {0, -5}}, {90, 5, false, {5, 0}}, {90, 5, true, {-5, 0}}, {180, 2, false, {0, 2}},
        {45, 4, true, {-2.8284f, -2.8284f}}};
    for (const auto& c : cases) {
        const Vec2 g = PL::grip_offset(c.deg, c.grip, c.mirrored);
        EXPECT_NEAR(g.x, c.want.x, 1e-3) << c.deg;
        EXPECT_NEAR(g.y, c.want.y, 1e-3) << c.deg;
    }
    // The item's own grip wins, then the grip of the entry passed in, then 5. The sword stays at 6
    // although the entry says 7.
    const Json tall = Json::parse(R"({"grip": 7})");
    EXPECT_FLOAT_EQ(PL::grip_of(ITEMS, "bronze_sword", tall), 6);
    EXPECT_FLOAT_EQ(PL::grip_of(ITEMS, "axe", tall), 7);
    EXPECT_FLOAT_EQ(PL::grip_of(ITEMS, "axe", Json::object()), 5);
    EXPECT_FLOAT_EQ(PL::icon_deg(ITEMS, "bronze_sword"), 45);
    // An id missing from the table reads as angle 0.
    EXPECT_FLOAT_EQ(PL::icon_deg(ITEMS, "nothing"), 0);
    EXPECT_TRUE(PL::is_tool_item(ITEMS, "rod"));
    EXPECT_FALSE(PL::is_tool_item(ITEMS, "bronze_sword"));
}

TEST(PlayerLookHand, HeldItemPriority) {
    // Fields are the driver's tool, the weapon, the hot bar's pick and the fight flag. An unknown
    // pick falls back to the weapon even outside a fight, and with nothing to hold the result is
    // an empty id.
    struct Case { const char* tool; const char* weapon; const char* sel; bool fight; const char* want; } cases[] = {
        {"axe", "bronze_sword", "apple", true, "axe"},              // the driver's tool first
        {"ghost", "bronze_sword", "pickaxe", false, "pickaxe"},    // an unknown tool counts as none
        {"", "bronze_sword", "pickaxe", true, "bronze_sword"},     // in a fight the weapon
        {"", "bronze_sword", "pickaxe", false, "pickaxe"},         // else the hot bar's pick
        {"", "", "bronze_sword", false, ""},                       // ... unless it is a weapon
        {"", "bronze_sword", "ghost", false, "bronze_sword"},
        {"", "", "", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PL::held_item({c.tool, c.weapon, c.sel, c.fight}, ITEMS), c.want) << c.tool << "/" << c.sel;
}

TEST(PlayerLookSwing, KindPerToolAndSensePerFacing) {
    struct Kind { const char* item; const char* want; } kinds[] = {
        {"bucket", "watering"}, {"pickaxe", "crush"}, {"harpoon", "pierce"}, {"rod", "fishing"},
        {"net", "fishing"},     {"axe", "attack"},    {"hoe", "attack"},     {"bronze_sword", "attack"},
        {"", "attack"}};
    for (const auto& k : kinds) EXPECT_EQ(PL::swing_kind(ITEMS, k.item), k.want) << k.item;
    // With a tool the sense follows the pose's flip: 1 when flipped, -1 when not. With a weapon
    // just LEFT gives -1, so UP is where the two differ.
    struct Dir { Vec2i f; bool tool; int want; } dirs[] = {
        {LEFT, false, -1}, {RIGHT, false, 1}, {UP, false, 1}, {DOWN, false, 1},
        {LEFT, true, -1},  {RIGHT, true, 1},  {UP, true, -1}, {DOWN, true, 1}};
    for (const auto& d : dirs)
        EXPECT_EQ(PL::swing_dir(d.f, d.tool, PL::weapon_pose(d.f, 0).flip), d.want) << d.f.x << "," << d.f.y << d.tool;
}

// A row here is the first of an animation's block. The facing's row is added to it and each row
// holds 8 frames, so "hit" facing right starts at (16 + 2) * 8 = 144.
const Json ENTRY = Json::parse(R"({"idle": 4, "interact": 3,
    "anims": {"hit": {"row": 16, "n": 4}, "crush": {"row": 24, "n": 6}, "fishing": {"row": 32, "n": 5},
              "death": {"row": 20, "n": 6}}})");
// Without "anims", the flinch and crush rules have to fall back.
const Json BARE = Json::parse(R"({"idle": 8})");

// Rows are filled by position, so a new field in the middle shifts the values after it. A
// want_frame of -1 means the step picks no sheet frame.
struct Step {
    const char* what;
    PL::Clocks before;
    bool hd = false, shown = true, frozen = false;
    const Json* entry = &ENTRY;
    bool moved = false, busy = false;
    const char* tool = "";
    const char* swing = "attack";
    float vel = 0;
    int want_frame;
    bool want_pack = false;
};

TEST(PlayerLookFrames, FrameStepRulesInOrder) {
    const Vec2i f = RIGHT;  // tall row 2
    const double dt = 0.05;
    // The clocks are, in order, the loop time, the idle time, the attack time left and the flinch
    // time left. Rows set several conditions at once to pin the priority: frozen beats flinch,
    // flinch beats attack, and walking beats fishing. The attack clock counts down, so 0.34 left
    // shows frame 0 and 0.2 left shows frame 3. Walking scales the loop clock: 1.2 times dt at
    // full speed, 0.9 at half.
    const Step steps[] = {
        {"hidden", {}, false, false, false, &ENTRY, true, false, "", "attack", 80, -1},
        {"frozen", {0, 0, 0.2, 0.2}, false, true, true, &ENTRY, true, false, "", "attack", 80, -1},
        {"flinch", {0, 0, 0.2, 0.2}, false, true, false, &ENTRY, false, false, "", "attack", 0, (16 + 2) * 8 + 1},
        // Without a "hit" animation the flinch falls through to the attack.
        {"flinch, no hit", {0, 0, 0.34, 0.2}, false, true, false, &BARE, false, false, "", "attack", 0,
         HeroSheet::frame("tall", f, "attack", 0)},
        {"crush", {0, 0, 0.2, 0}, false, true, false, &ENTRY, false, false, "", "crush", 0, (24 + 2) * 8 + 3, true},
        {"crush without its animation", {0, 0, 0.2, 0}, false, true, false, &BARE, false, false, "", "crush", 0,
         HeroSheet::frame("tall", f, "attack", 3), false},
        {"attack, hero has extras", {0, 0, 0.2, 0}, false, true, false, &ENTRY, false, false, "", "attack", 0,
         HeroSheet::frame("tall", f, "attack", 3), true},
        {"fishing", {0.3, 0, 0, 0}, false, true, false, &ENTRY, false, true, "rod", "attack", 0,
         (32 + 2) * 8 + 2, true},
        {"fishing, walking", {0.3, 0, 0, 0}, false, true, false, &ENTRY, true, true, "rod", "attack", 80,
         HeroSheet::frame("tall", f, "walk", int((0.3 + 0.05 * 1.2) / 0.11))},
        {"walk, half speed", {0.3, 0, 0, 0}, false, true, false, &ENTRY, true, false, "", "attack", 40,
         HeroSheet::frame("tall", f, "walk", int((0.3 + 0.05 * 0.9) / 0.11))},
        {"work, no tool", {0.3, 0, 0, 0}, false, true, false, &ENTRY, false, true, "", "attack", 0,
         HeroSheet::frame("tall", f, "interact", int(0.35 / 0.12), 3)},
        {"axe at a tree idles", {0.3, 1.0, 0, 0}, false, true, false, &ENTRY, false, true, "axe", "attack", 0,
         HeroSheet::frame("tall", f, "idle", int(1.05 / 0.25), 4)},
        {"idle", {0.3, 1.0, 0, 0}, false, true, false, &ENTRY, false, false, "", "attack", 0,
         HeroSheet::frame("tall", f, "idle", int(1.05 / 0.25), 4)},
    };
    for (const Step& s : steps) {
        // frame_step changes the clocks it is given, so each row works on a copy.
        PL::Clocks c = s.before;
        PL::StepIn in;
        in.hd = s.hd;
        in.hero_shown = s.shown;
        in.frozen = s.frozen;
        in.kind = "tall";
        in.facing = f;
        in.entry = s.entry;
        in.dt = dt;
        in.moved = s.moved;
        in.busy = s.busy;
        in.held_tool = s.tool;
        // An axe maps to "attack", which has no working animation, so the busy axe row expects
        // idle. A rod maps to "fishing" and gets its own frames.
        in.tool_anim = PL::swing_kind(ITEMS, s.tool);
        in.swing = s.swing;
        in.vel = s.vel;
        in.speed = 80;
        const PL::StepOut o = PL::frame_step(c, in);
        EXPECT_EQ(o.frame, s.want_frame) << s.what;
        EXPECT_EQ(o.pack_tool, s.want_pack) << s.what;
    }
}

TEST(PlayerLookFrames, IdleResetsTheLoopClockAndHighResolutionActions) {
    PL::Clocks c{0.5, 0, 0, 0};
    PL::StepIn in;
    in.hero_shown = true;
    in.kind = "tall";
    in.entry = &ENTRY;
    in.dt = 0.1;
    // Standing still clears the loop clock from 0.5 to 0 while the idle clock gains dt.
    PL::frame_step(c, in);
    EXPECT_EQ(c.anim_t, 0);
    EXPECT_DOUBLE_EQ(c.idle_t, 0.1);

    // A running attack beats moving and working, so the first row slices despite the pickaxe. Side
    // art faces right and is flipped for LEFT. Speed 80 of 80 runs, but 72, nine tenths of it,
    // still walks.
    struct Hd { double attack; bool busy; const char* tool; bool moved; float vel; Vec2i f; const char* action; const char* dir; bool flip; } hds[] = {
        {0.2, true, "pickaxe", true, 80, LEFT, "slice", "side", true},
        {0, true, "axe", false, 0, UP, "slice", "up", false},
        {0, true, "pickaxe", false, 0, DOWN, "crush", "down", false},
        {0, true, "net", false, 0, RIGHT, "fishing", "side", false},
        {0, true, "hoe", false, 0, DOWN, "collect", "down", false},
        {0, false, "", true, 80, DOWN, "run", "down", false},
        {0, false, "", true, 72, DOWN, "walk", "down", false},
        {0, false, "", false, 0, DOWN, "idle", "down", false},
    };
    for (const auto& h : hds) {
        PL::Clocks k{0, 0, h.attack, 0};
        PL::StepIn i;
        i.hd = true;
        i.facing = h.f;
        i.busy = h.busy;
        i.held_tool = h.tool;
        const std::string type = eng::jstr(eng::jobj(ITEMS, h.tool), "tool");
        i.tool_type = type;
        i.moved = h.moved;
        i.vel = h.vel;
        i.speed = 80;
        i.dt = 0.05;
        const PL::StepOut o = PL::frame_step(k, i);
        EXPECT_EQ(o.hd_action, h.action) << h.tool;
        EXPECT_EQ(o.hd_dir, h.dir) << h.tool;
        EXPECT_EQ(o.hd_flip, h.flip) << h.tool;
        // High resolution steps answer with an action name, direction and flip, so the sheet frame
        // stays -1.
        EXPECT_EQ(o.frame, -1);
    }
    // A count of 0 reads as one frame.
    EXPECT_EQ(PL::anim_frames(Json::parse(R"({"row": 16, "n": 0})")), 1);
}

}  // namespace
