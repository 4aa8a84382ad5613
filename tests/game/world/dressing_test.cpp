// Dressing records of object sprites: props, big pictures, picture variants and the plain tile.
#include <gtest/gtest.h>

#include <map>

#include "world/dressing.hpp"

namespace {

// Each picture that exists, with its size in pixels. For a path left out, such as p/missing.png,
// size_of returns an empty size, and dress() then declines the record that names it.
const std::map<std::string, eng::Vec2i> FILES = {
    {"p/tree.png", {96, 48}}, {"p/v2.png", {32, 48}},  {"p/shadow.png", {32, 16}}, {"p/ripple.png", {64, 16}},
    {"p/fleck.png", {4, 6}},  {"p/tent.png", {32, 32}}, {"p/flower.png", {16, 16}}, {"p/flower_32.png", {32, 32}},
    {"p/tall.png", {16, 32}}, {"p/rock.png", {16, 16}},
};

eng::Vec2i size_of(const std::string& path) {
    auto it = FILES.find(path);
    return it == FILES.end() ? eng::Vec2i{} : it->second;
}

const eng::Json PROPS = eng::Json::parse(R"({
  "glyphs": {
    "a": {"file": "p/rock.png", "rect": [0, 0, 16, 16], "ox": 2, "dy": 3},
    "b": {"file": "p/tree.png", "rect": [0, 0, 32, 32], "ox": 2, "dy": 3},
    "c": {"file": "p/tree.png", "rect": [0, 0, 32, 48], "ox": 2, "dy": 3},
    "V": {"file": "p/tree.png", "rect": [0, 0, 32, 48],
          "variants": [{"file": "p/v2.png"}, {"rect": [32, 0, 32, 48], "tint": "#ff0000"}]},
    "W": {"file": "p/rock.png", "rect": [0, 0, 16, 16], "shadow": "round", "light_y": -12, "anim": {"frames": 2},
          "overlay": {"file": "p/ripple.png", "rect": [0, 0, 16, 16], "dx": 1, "dy": 2, "anim": {"frames": 4}},
          "overlays": [{"file": "p/missing.png", "rect": [0, 0, 8, 8]},
                       {"file": "p/ripple.png", "rect": [0, 0, 8, 8], "anim": {"frames": 2}}],
          "flecks": [{"file": "p/fleck.png", "rect": [0, 0, 4, 6], "fx": 3, "fy": 4}]},
    "D": {"file": "p/missing.png", "rect": [0, 0, 16, 16]},
    "t": {"file": "p/rock.png", "rect": [0, 0, 16, 16], "tint": "#00ff00"},
    "u": {"file": "p/rock.png", "rect": [0, 0, 16, 16], "tint": "greenish"}
  },
  "shadows": {"round": {"file": "p/shadow.png", "rect": [0, 0, 32, 16]}}
})");

// Fills the fields the tests share; a test then sets sway, hd, pack or declines itself. entry and
// props are held as pointers, so their Json has to outlive the call to dress().
DressInput input(const std::string& letter, Cell cell, const eng::Json* entry = nullptr) {
    DressInput in;
    in.cell = cell;
    in.letter = letter;
    in.legend_entry = entry;
    in.props = &PROPS;
    in.pack = "vantle";
    in.sprite_y = float(cell.y * 16 + 8);
    in.picture_size = size_of;
    return in;
}

TEST(DressingTest, PropOffsetsByHeightWithShiftAndSway) {
    // x is -ox. y is dy less half of what the prop rises above a 16 pixel cell: 3 - (32 - 16) / 2
    // = -5 for b, 3 - (48 - 16) / 2 = -13 for c. Sway takes off 8 more, so a goes from 3 to -5 and
    // c from -13 to -21. The props higher than 16 get z 2 and count as tall.
    struct Case {
        std::string letter;
        bool sway;
        eng::Vec2 offset;
        int z;
        bool tall;
    } cases[] = {
        {"a", false, {-2, 3}, 0, false},  {"b", false, {-2, -5}, 2, true}, {"c", false, {-2, -13}, 2, true},
        {"a", true, {-2, -5}, 0, false},  {"c", true, {-2, -21}, 2, true},
    };
    for (const Case& k : cases) {
        DressInput in = input(k.letter, {4, 2});
        in.sway = k.sway;
        Dressing d = Dress::dress(in);
        EXPECT_EQ(d.kind, Dressing::Kind::prop) << k.letter;
        EXPECT_EQ(d.offset, k.offset) << k.letter << " sway " << k.sway;
        EXPECT_EQ(d.z, k.z) << k.letter;
        EXPECT_EQ(d.tall, k.tall) << k.letter;
        EXPECT_EQ(d.big, k.tall) << k.letter;
        EXPECT_TRUE(d.variant);
        EXPECT_EQ(d.prop_foot, 48.f) << "the cell's bottom edge";
        EXPECT_EQ(d.color, eng::Color::white());
    }
}

TEST(DressingTest, PropVariantsMergeOverTheProp) {
    // variant_index over three looks: (1, 1) -> 0, (2, 1) -> 1, (0, 1) -> 2.
    Dressing base = Dress::dress(input("V", {1, 1}));
    EXPECT_EQ(base.file, "p/tree.png");
    EXPECT_EQ(base.rect, (eng::Recti{0, 0, 32, 48}));
    Dressing first = Dress::dress(input("V", {2, 1}));
    EXPECT_EQ(first.file, "p/v2.png");
    EXPECT_EQ(first.rect, (eng::Recti{0, 0, 32, 48}));
    Dressing second = Dress::dress(input("V", {0, 1}));
    // A variant replaces just the keys it has. The first one gives a file and keeps the prop's
    // rect; this one gives a rect and a tint and keeps the prop's file.
    EXPECT_EQ(second.file, "p/tree.png");
    EXPECT_EQ(second.rect, (eng::Recti{32, 0, 32, 48}));
    EXPECT_EQ(second.color, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(second.prop_tint, (eng::Color{1, 0, 0, 1}));
}

// Glyph D names a missing file, so its prop is out from the start. The steps then break the same
// entry bit by bit, first the variant and later the big picture, and each depends on the changes
// made before it.
TEST(DressingTest, DeclinedPropGivesWayToBigThenVariantThenPlain) {
    eng::Json entry = eng::Json::parse(R"({
      "tint": "#0000ff",
      "big": {"vantle": {"file": "p/tent.png", "rect": [0, 0, 32, 32]}},
      "variants": {"vantle": ["p/tall.png"]}
    })");
    Dressing v = Dress::dress(input("D", {3, 3}, &entry));
    EXPECT_EQ(v.kind, Dressing::Kind::variant) << "a variant replaces the big picture";
    EXPECT_EQ(v.file, "p/tall.png");
    EXPECT_EQ(v.offset, (eng::Vec2{0, -8}));
    EXPECT_EQ(v.z, 2);
    EXPECT_EQ(v.color, eng::Color::white()) << "the legend tint is not for variants";

    entry["variants"]["vantle"] = {"p/gone.png"};
    Dressing b = Dress::dress(input("D", {3, 3}, &entry));
    EXPECT_EQ(b.kind, Dressing::Kind::big);
    EXPECT_EQ(b.rect, (eng::Recti{0, 0, 32, 32}));
    EXPECT_EQ(b.offset, (eng::Vec2{0, -8}));
    EXPECT_EQ(b.z, 2);
    EXPECT_TRUE(b.big);
    EXPECT_FALSE(b.variant);
    EXPECT_EQ(b.color, (eng::Color{0, 0, 1, 1}));

    entry["big"]["vantle"]["file"] = "p/gone.png";
    Dressing p = Dress::dress(input("D", {3, 3}, &entry));
    EXPECT_EQ(p.kind, Dressing::Kind::plain);
    EXPECT_TRUE(p.file.empty());
    EXPECT_EQ(p.color, (eng::Color{0, 0, 1, 1}));

    // A pick or a retile declines every dressing, the prop's too.
    DressInput in = input("c", {3, 3}, &entry);
    // Without this flag glyph c would be dressed as a prop, since p/tree.png is present and a prop
    // comes before the entry's pictures.
    in.declines = true;
    EXPECT_EQ(Dress::dress(in).kind, Dressing::Kind::plain);
}

TEST(DressingTest, VariantScaleAndHdTwinOnlyWhenPresent) {
    eng::Json entry = eng::Json::parse(R"({"variants": {"vantle": ["p/flower.png"], "ruvo": ["p/tall.png"]}})");
    DressInput in = input("f", {0, 0}, &entry);
    EXPECT_EQ(Dress::dress(in).file, "p/flower.png");
    // Makes dress() look for the twin picture first. The twin is 32 by 32, and the scale of 0.5
    // brings it back to 16 by 16, so it needs no shift and keeps z 0.
    in.hd = true;
    Dressing hd = Dress::dress(in);
    EXPECT_EQ(hd.file, "p/flower_32.png");
    EXPECT_EQ(hd.scale, 0.5f);
    EXPECT_EQ(hd.offset, (eng::Vec2{0, 0}));
    EXPECT_EQ(hd.z, 0);
    // The pack chooses the list of variants. p/tall_32.png is not in FILES, so hd has no effect
    // here. The y of -16 is 8 for the extra height and 8 for the sway.
    in.pack = "ruvo";
    in.sway = true;
    Dressing tall = Dress::dress(in);
    EXPECT_EQ(tall.file, "p/tall.png") << "no twin: the plain picture";
    EXPECT_EQ(tall.offset, (eng::Vec2{0, -16}));
    EXPECT_EQ(Dress::hd_twin("a/b.c/flower.png"), "a/b.c/flower_32.png");
    // Only a dot after the last slash starts an extension: the one in b.c is passed over, and a
    // name without an extension gets _32.png.
    EXPECT_EQ(Dress::hd_twin("a/b.c/flower"), "a/b.c/flower_32.png");
}

TEST(DressingTest, ShadowOverlaysAndFlecksWithTheirPlacesAndSeeds) {
    Dressing d = Dress::dress(input("W", {2, 3}));
    EXPECT_EQ(d.light_y, -12.0);
    ASSERT_TRUE(d.anim.on);
    // The seed comes from the cell, 3 * 2 + 5 * 3 = 21, and shifts the starting frame: with 2
    // frames this prop starts on frame 1.
    EXPECT_EQ(d.anim.seed, 3 * 2 + 5 * 3);
    ASSERT_EQ(d.children.size(), 4u) << "the overlay with a missing file is left out";
    const DressChild& s = d.children[0];
    EXPECT_EQ(s.kind, DressChild::Kind::shadow);
    EXPECT_EQ(s.name, "PropShadow");
    // 8 is the distance from sprite_y, 3 * 16 + 8 = 56, down to the cell's bottom edge at 64.
    EXPECT_EQ(s.pos, (eng::Vec2{0, 8}));
    const DressChild& o1 = d.children[1];
    EXPECT_EQ(o1.name, "PropOverlay");
    EXPECT_EQ(o1.pos, (eng::Vec2{1, 2}));
    EXPECT_EQ(o1.anim.seed, 7 * 2 + 11 * 3 + 1);
    EXPECT_EQ(o1.anim.frames, 4);
    const DressChild& o2 = d.children[2];
    EXPECT_EQ(o2.name, "");
    // An overlay 8 pixels high sits (16 - 8) / 2 = 4 lower, which lines its bottom up with that of
    // the 16 pixel prop.
    EXPECT_EQ(o2.pos, (eng::Vec2{0, 4}));
    EXPECT_EQ(o2.anim.seed, 7 * 2 + 11 * 3 + 2);
    const DressChild& f = d.children[3];
    EXPECT_EQ(f.kind, DressChild::Kind::fleck);
    // fx is used as it is, while y is fy less half the fleck's height: 4 - 6 / 2 = 1.
    EXPECT_EQ(f.pos, (eng::Vec2{3, 1}));
    EXPECT_FALSE(f.anim.on);
}

TEST(DressingTest, PropTintAndBadTint) {
    EXPECT_EQ(Dress::dress(input("t", {0, 0})).color, (eng::Color{0, 1, 0, 1}));
    Dressing bad = Dress::dress(input("u", {0, 0}));
    EXPECT_EQ(bad.color, eng::Color::white());
    EXPECT_EQ(bad.prop_tint, eng::Color::white());
}

TEST(DressingTest, AnimationRectangles) {
    // With cols 2 the frames fill two rows: frame 3 is at column 1, row 1, so x is 16 and y is 32
    // + 16 = 48. At fps 4 each step of 0.25 moves one frame on, and time 1.0 wraps back to frame
    // 0.
    PropAnim a = PropAnim::from(eng::Json::parse(R"({"frames": 4, "cols": 2, "fps": 4})"), {0, 32, 16, 16}, 0);
    const eng::Recti want[] = {{0, 32, 16, 16}, {16, 32, 16, 16}, {0, 48, 16, 16}, {16, 48, 16, 16}, {0, 32, 16, 16}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.rect_at(i * 0.25), want[i]) << i;
    EXPECT_EQ(a.rect_at(-0.25), want[3]) << "the frame is a non-negative remainder";
    a.seed = 1;
    EXPECT_EQ(a.rect_at(0), want[1]);
    // Without cols all frames lie in one row; fps defaults to 4.
    PropAnim row = PropAnim::from(eng::Json::parse(R"({"frames": 3})"), {8, 0, 10, 12}, 0);
    EXPECT_EQ(row.rect_at(0.5), (eng::Recti{28, 0, 10, 12}));
}

TEST(DressingTest, UnsoundRecordsDeclineWithoutCrashing) {
    // The rects of glyphs 1 to 4 are too short, have no width, hold a string or have a negative
    // width; 5 is no object and 7 has a number for its file. Each of these loses the whole prop.
    // The file and rect of glyph 6 are sound, so it stays a prop and loses only its broken extras.
    const eng::Json props = eng::Json::parse(R"({
      "glyphs": {
        "1": {"file": "p/rock.png", "rect": [0, 0, 16]},
        "2": {"file": "p/rock.png", "rect": [0, 0, 0, 16]},
        "3": {"file": "p/rock.png", "rect": ["0", 0, 16, 16]},
        "4": {"file": "p/rock.png", "rect": [0, 0, -16, 16]},
        "5": 7,
        "6": {"file": "p/rock.png", "rect": [0, 0, 16, 16], "variants": [3, "x", null],
              "shadow": "nowhere", "overlay": "ripple", "overlays": 5, "flecks": [{"file": "p/fleck.png"}],
              "anim": {"frames": 0, "cols": -2, "fps": "quick"}},
        "7": {"file": 12, "rect": [0, 0, 16, 16]}
      },
      "shadows": []
    })");
    for (const char* letter : {"1", "2", "3", "4", "5", "7"}) {
        DressInput in = input(letter, {5, 5});
        in.props = &props;
        EXPECT_EQ(Dress::dress(in).kind, Dressing::Kind::plain) << letter;
    }
    for (int x = 0; x < 3; ++x) {  // every variant pick of "6"
        DressInput in = input("6", {x, 1});
        in.props = &props;
        Dressing d = Dress::dress(in);
        EXPECT_EQ(d.kind, Dressing::Kind::prop);
        EXPECT_TRUE(d.children.empty());
        // frames 0 and cols -2 are raised to 1, since a frame number cannot be taken as a
        // remainder by 0. An fps that is not a number becomes 4.
        EXPECT_EQ(d.anim.frames, 1);
        EXPECT_EQ(d.anim.cols, 1);
        EXPECT_EQ(d.anim.fps, 4);
        // 1e300 times fps is far beyond the built-in integer types, so the frame cannot come from
        // a plain cast.
        EXPECT_EQ(d.anim.rect_at(1e300), (eng::Recti{0, 0, 16, 16}));
    }
    eng::Json entry = eng::Json::parse(R"({"big": {"vantle": {"file": "p/tent.png", "rect": [0, 0]}},
                                          "variants": {"vantle": [4]}, "tint": "nope"})");
    Dressing d = Dress::dress(input("D", {0, 0}, &entry));
    EXPECT_EQ(d.kind, Dressing::Kind::plain);
    // An unreadable legend tint leaves color unset, while an unreadable prop tint gives white.
    EXPECT_FALSE(d.color.has_value());
}

}  // namespace
