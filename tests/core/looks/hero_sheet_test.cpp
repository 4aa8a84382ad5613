// Hero sheet layout, frame picking, bands per frame, colour tests and the armour painters.
#include <gtest/gtest.h>

#include "core/hero_sheet.hpp"

using eng::Json;
using eng::Rgba;
using eng::Rgba8;

namespace {

// The y axis points down as on screen, so UP is negative.
constexpr eng::Vec2i DOWN{0, 1}, UP{0, -1}, LEFT{-1, 0}, RIGHT{1, 0};

}  // namespace

TEST(HeroSheet, KindGridRowsAndOffset) {
    const Json heroes = Json::parse(R"({"list": ["both", "scout"]})");
    const Json tall = Json::parse(R"({"heroes": {"both": {}, "tally": {}}, "feet": 40})");
    // An entry in the tall table wins over the plain list, and is enough without it, as "tally"
    // shows.
    EXPECT_EQ(HeroSheet::kind("both", heroes, tall), "tall");
    EXPECT_EQ(HeroSheet::kind("tally", heroes, tall), "tall");
    EXPECT_EQ(HeroSheet::kind("scout", heroes, tall), "small");
    EXPECT_EQ(HeroSheet::kind("nobody", heroes, tall), "");
    EXPECT_EQ(HeroSheet::kind("", heroes, tall), "");
    EXPECT_EQ(HeroSheet::grid("tall"), (eng::Vec2i{8, 16}));
    EXPECT_EQ(HeroSheet::grid(""), (eng::Vec2i{4, 7}));
    EXPECT_EQ(HeroSheet::sheet_rows(20 * 64), 20);
    // The height is divided by 64 pixels a row, but the result never drops below 16 rows: a sheet
    // of 4 rows and an empty one both report 16.
    EXPECT_EQ(HeroSheet::sheet_rows(4 * 64), 16);
    EXPECT_EQ(HeroSheet::sheet_rows(0), 16);
    // The results fit 40 - feet, with 48 for a missing "feet": 40 - 48 = -8, and 40 - 40 = 0.
    EXPECT_EQ(HeroSheet::offset("tall", Json::object()), (eng::Vec2{0, -8}));
    EXPECT_EQ(HeroSheet::offset("tall", tall), (eng::Vec2{0, 0}));
    EXPECT_EQ(HeroSheet::offset("small", tall), (eng::Vec2{0, 0}));
    const Json mt = Json::parse(R"({"feet": 44, "monsters": {"a": {"feet": 50}, "b": {}}})");
    // The monster's own value comes first, then the table's, then 48.
    EXPECT_EQ(HeroSheet::mon_feet("a", mt), 50);
    EXPECT_EQ(HeroSheet::mon_feet("b", mt), 44);
    EXPECT_EQ(HeroSheet::mon_feet("a", Json::object()), 48);
}

TEST(HeroSheet, FacingOrders) {
    // Tall rows go down, up, right, left; a diagonal up counts as up.
    EXPECT_EQ(HeroSheet::tall_row(DOWN), 0);
    EXPECT_EQ(HeroSheet::tall_row(UP), 1);
    EXPECT_EQ(HeroSheet::tall_row(RIGHT), 2);
    EXPECT_EQ(HeroSheet::tall_row(LEFT), 3);
    EXPECT_EQ(HeroSheet::tall_row({1, -1}), 1);
    // A diagonal down takes the sideways name, unlike a diagonal up, which counts as up in the row
    // test above. No direction at all means down.
    EXPECT_EQ(HeroSheet::facing_name({-1, 1}), "left");
    EXPECT_EQ(HeroSheet::facing_name({0, 0}), "down");
}

// A tall frame is row * 8 + column, with four rows for each of walk, attack, idle and interact.
// Walking cycles through columns 1..6, as column 0 is the standing pose: step 7 gives 2 and -7
// gives 6. Attack is held within 0..5, so step 9 to the right is 6 * 8 + 5 = 53. Idle wraps at
// loop, or at 8 when loop is 0 or too large; interact wraps at 6. Small sheets have four columns,
// one for each facing, and attack uses row 4.
TEST(HeroSheet, FrameIndexes) {
    struct Case { const char* kind; eng::Vec2i f; const char* state; int step, loop, want; };
    const Case cases[] = {
        {"tall", DOWN, "walk", 7, 0, 2},        {"tall", RIGHT, "attack", 9, 0, 53},
        {"tall", UP, "idle", 10, 4, 74},        {"tall", LEFT, "interact", -1, 0, 125},
        {"small", LEFT, "attack", 0, 0, 18},    {"small", RIGHT, "walk", -1, 0, 15},
        {"tall", DOWN, "walk", -7, 0, 6},       {"tall", DOWN, "attack", -3, 0, 32},
        {"tall", DOWN, "idle", 9, 0, 65},       {"tall", DOWN, "idle", 9, 20, 65},
        {"tall", DOWN, "interact", 7, 99, 97},  {"tall", LEFT, "stand", 3, 0, 24},
        {"small", UP, "interact", 6, 0, 9},     {"small", DOWN, "idle", 5, 0, 0},
        {"small", {-1, -1}, "attack", 0, 0, 17},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeroSheet::frame(c.kind, c.f, c.state, c.step, c.loop), c.want)
            << c.kind << " " << c.state << " " << c.step;
}

TEST(HeroSheet, ExtraAnimationsPlayOnceAndHold) {
    const Json entry = Json::parse(R"({"anims": {"hit": {"row": 16, "n": 4}, "none": {"row": 20, "n": 0}}})");
    EXPECT_EQ(HeroSheet::anim_of(entry, "hit"), Json::parse(R"({"row": 16, "n": 4})"));
    // An animation with no frames is treated as absent, so callers get one empty result for both
    // cases.
    EXPECT_EQ(HeroSheet::anim_of(entry, "none"), Json::object());
    EXPECT_EQ(HeroSheet::anim_of(entry, "fly"), Json::object());
    // The facing adds its tall row, 2 for right, to the first row, and step 9 holds on the last of
    // 4 frames, column 3.
    EXPECT_EQ(HeroSheet::extra_frame(16, RIGHT, 9, 4), 18 * 8 + 3);
    // With no frames the column stays at 0; a plain n - 1 would give -1 and land in the row
    // before.
    EXPECT_EQ(HeroSheet::extra_frame(16, RIGHT, 9, 0), 18 * 8);
}

TEST(HeroSheet, HandsHeadsAndNames) {
    const Json entry = Json::parse(R"({"hand": {"down": [9, 9], "left": [-4]}, "hands": [[1, 2], [3]],
                                       "bands": {"head": [20, 29]}})");
    const Json tall = Json::object();
    // The stored y gets the tall offset of -8: 2 becomes -6 here, and 9 becomes 1 in the next two
    // checks.
    EXPECT_EQ(HeroSheet::hand(entry, DOWN, tall, 0), (eng::Vec2{1, -6}));
    EXPECT_EQ(HeroSheet::hand(entry, DOWN, tall, 1), (eng::Vec2{9, 1}));  // too short: the facing's hand
    EXPECT_EQ(HeroSheet::hand(entry, DOWN, tall, 5), (eng::Vec2{9, 1}));
    // Without a frame number the per-frame list is not used: hands[0] is complete, yet the result
    // is empty because the hand for left has only one number.
    EXPECT_EQ(HeroSheet::hand(entry, LEFT, tall), std::nullopt);
    EXPECT_EQ(HeroSheet::hand(Json::object(), UP, tall), std::nullopt);
    EXPECT_FLOAT_EQ(HeroSheet::head_top("tall", Json::object(), tall), -16);
    // The band's top row 20 lies 12 above the middle of a 64 pixel frame, and the offset of -8
    // makes that -20. A small hero ignores the band and stays at -8.
    EXPECT_FLOAT_EQ(HeroSheet::head_top("tall", entry, tall), -20);
    EXPECT_FLOAT_EQ(HeroSheet::head_top("small", entry, tall), -8);
    // The name sits 9 above head_top: -8 - 9 = -17.
    EXPECT_FLOAT_EQ(HeroSheet::name_y("small", entry, tall), -17);
    EXPECT_EQ(HeroSheet::preview_rect("tall"), (eng::Recti{16, 8, 32, 48}));
    EXPECT_EQ(HeroSheet::preview_rect("small"), (eng::Recti{0, 0, 16, 16}));
}

// A frame lists top, bottom, brow and chin. With all four, the head runs from the top to the row
// above the brow, and the body starts below the chin and keeps its shift at the lower end: chin 34
// gives 35..40. The legs follow the bottom instead, so 48 to 50 moves them to 44..49. In the [21,
// 48] case the bottom stays, but the body now ends at 43, so the legs start at 44.
TEST(HeroSheet, BandsMoveWithTheFrame) {
    const Json bands = Json::parse(R"({"head": [20, 29], "body": [36, 41], "legs": [42, 47]})");
    const Json standing = Json::parse("[19, 48, 30, 35]");
    struct Case { const char* frame; const char* want; };
    const Case cases[] = {
        {"[19, 48, 30, 35]", R"({"head": [19, 29], "body": [36, 41], "legs": [42, 47]})"},
        {"[18, 48, 29, 34]", R"({"head": [18, 28], "body": [35, 40], "legs": [42, 47]})"},
        // no brow or chin: the standing bands moved by the top's change
        {"[21, 48]", R"({"head": [22, 31], "body": [38, 43], "legs": [44, 47]})"},
        // brow right under the top: the head moves instead
        {"[19, 50, 20, -1]", R"({"head": [20, 29], "body": [36, 41], "legs": [44, 49]})"},
        {"[19]", R"({"head": [20, 29], "body": [36, 41], "legs": [42, 47]})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeroSheet::frame_bands(bands, standing, Json::parse(c.frame)), Json::parse(c.want)) << c.frame;
    const Json partial = Json::parse(R"({"head": [20, 29]})");
    // With a band missing nothing is moved, even though this frame's top differs from the standing
    // one by 9.
    EXPECT_EQ(HeroSheet::frame_bands(partial, standing, Json::parse("[10, 40]")), partial);
}

TEST(HeroSheet, ArmourPartsNeedArmourAndABand) {
    const Json items = Json::parse(R"({"helm": {"kind": "armor", "armor_tint": "#ff8000"},
        "plate": {"kind": "armor", "armor_tint": "nonsense"}, "stick": {"kind": "tool"}})");
    const Json bands = Json::parse(R"({"head": [20, 29], "body": [36, 41], "legs": [42]})");
    const Json armor = Json::parse(R"({"head": "helm", "body": "plate", "legs": "helm", "feet": "stick"})");
    const Json parts = HeroSheet::tall_parts(armor, items, bands, Json::parse(R"({"head": 0.5, "body": 3})"));
    // Legs drop out because their band has only one row number, although the helmet is armour;
    // feet hold a tool and have no band.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts["head"]["rows"], Json::parse("[20, 29]"));
    const Rgba head = HeroSheet::tint_of(parts["head"]["tint"]);
    EXPECT_FLOAT_EQ(head.r, 0.5f);
    EXPECT_NEAR(head.g, 128 / 255.0 * 0.5, 1e-6);
    EXPECT_FLOAT_EQ(head.b, 0.f);
    EXPECT_EQ(HeroSheet::tint_of(parts["body"]["tint"]), (Rgba{1, 1, 1, 1}));  // white, shade capped at 1
}

// The inputs lie 0.001 to either side of each numeric limit and not on it, since values such as
// 0.59 have no exact float form and a check on the limit itself would depend on rounding. Equal
// channels test the two order rules: red must be strictly above green, and green above blue.
TEST(HeroSheet, SkinBoundaries) {
    const std::pair<Rgba, bool> cases[] = {
        {{0.80f, 0.60f, 0.45f, 1}, true},
        {{0.80f, 0.60f, 0.45f, 0}, false},     // transparent
        {{0.589f, 0.50f, 0.40f, 1}, false},    // red just under 0.59
        {{0.591f, 0.50f, 0.40f, 1}, true},
        {{0.70f, 0.60f, 0.541f, 1}, false},    // red - blue just under 0.16
        {{0.70f, 0.65f, 0.539f, 1}, true},
        {{0.80f, 0.501f, 0.442f, 1}, false},   // green - blue just under 0.06
        {{0.80f, 0.501f, 0.440f, 1}, true},
        {{0.80f, 0.80f, 0.40f, 1}, false},     // red not above green
        {{0.80f, 0.50f, 0.50f, 1}, false},     // green not above blue
    };
    for (const auto& [c, want] : cases) EXPECT_EQ(HeroSheet::is_skin(c), want) << c.r << " " << c.g << " " << c.b;
}

TEST(HeroSheet, MetalToneBoundaries) {
    const Rgba tint{0.8f, 0.6f, 0.4f, 1};
    auto tone = [&](double mean) {
        const float v = float(mean);
        return HeroSheet::metal_pixel({v, v, v, 0.5f}, tint);
    };
    // The colours allow for rounding, but alpha must match exactly: it is copied from the source
    // pixel, 0.5 here, and not taken from the tint.
    auto near = [](Rgba a, Rgba b) {
        return std::abs(a.r - b.r) < 1e-5 && std::abs(a.g - b.g) < 1e-5 && std::abs(a.b - b.b) < 1e-5 && a.a == b.a;
    };
    // The four tones derive from the tint: 0.45 and 0.72 times it, the tint itself, and a blend
    // 0.55 of the way to white. For red 0.8 that is 0.36, 0.576, 0.8 and 0.8 + 0.2 * 0.55 = 0.91.
    const Rgba dark{0.36f, 0.27f, 0.18f, 0.5f}, mid{0.576f, 0.432f, 0.288f, 0.5f}, full{0.8f, 0.6f, 0.4f, 0.5f},
        light{0.91f, 0.82f, 0.73f, 0.5f};
    EXPECT_TRUE(near(tone(0.121), dark));
    EXPECT_TRUE(near(tone(0.337), dark));
    EXPECT_TRUE(near(tone(0.338), mid));
    EXPECT_TRUE(near(tone(0.474), mid));
    EXPECT_TRUE(near(tone(0.476), full));
    EXPECT_TRUE(near(tone(0.612), full));
    EXPECT_TRUE(near(tone(0.613), light));
    EXPECT_TRUE(near(tone(1.0), light));
    EXPECT_EQ(tone(0.119), (Rgba{0.119f, 0.119f, 0.119f, 0.5f}));  // outlines stay
    EXPECT_EQ(HeroSheet::metal_pixel({0.5f, 0.5f, 0.5f, 0}, tint), (Rgba{0.5f, 0.5f, 0.5f, 0}));
    // A bright tint's light tone is capped at 1.
    EXPECT_FLOAT_EQ(HeroSheet::metal_pixel({0.9f, 0.9f, 0.9f, 1}, {1, 1, 1, 1}).r, 1.f);
}

namespace {

// Only SKIN passes is_skin; the others fail it, so a painter can keep them only for their position
// or for another rule. Changing these values can change what the tests below prove.
const Rgba8 HAIR{40, 24, 16, 255}, SKIN{230, 170, 130, 255}, SHIRT{120, 120, 130, 255}, EYE{16, 12, 22, 255};

// A white tint gives metal with equal channels. The rim colour 20, 20, 26 and the hair both fail
// this, so the check tells metal from rim and from unpainted pixels.
bool is_metal_grey(Rgba8 c) { return c.a == 255 && c.r == c.g && c.g == c.b; }

}  // namespace

TEST(HeroSheet, HelmetNarrowsToTheFaceAndCutsStrayHair) {
    eng::Image img(64, 64);
    // Head band rows 10..15: hair from column 20 to 43, with a lock sticking out at 12..19 in row 12.
    for (int y = 10; y <= 15; ++y)
        for (int x = 20; x <= 43; ++x) img.set(x, y, HAIR);
    for (int x = 12; x < 20; ++x) img.set(x, 12, HAIR);
    // The face below: rows 16..19, columns 26..37.
    for (int y = 16; y <= 19; ++y)
        for (int x = 26; x <= 37; ++x) img.set(x, y, SKIN);
    const eng::Image before = img;
    HeroSheet::helm_dome(img, 0, 0, 10, 15, {1, 1, 1, 1});

    // Band: centre 30.7, half width 18.7 (the lock reaches column 12). The face (half width 7,
    // centre 31.5) narrows it, but only to 80 %: 14.9 around 31.1, so columns 16..47 survive.
    // Without the floor the dome would shrink to columns 24..39.
    for (int y = 10; y <= 15; ++y) {
        // The dome recolours or erases pixels but adds none, so most rows start where the hair
        // did, at 20, and end at 43 although the dome reaches 47. Only row 12 has the lock to show
        // the cut: columns 12..15 go and 16..19 stay.
        const int lo = y == 12 ? 16 : 20, hi = 43;
        for (int x = 0; x < 64; ++x) {
            const bool in = x >= lo && x <= hi;
            EXPECT_EQ(img.get(x, y).a > 0, in) << x << "," << y;
            if (!in) continue;
            if (x == lo || x == hi || y == 10) {
                EXPECT_EQ(img.get(x, y), (Rgba8{20, 20, 26, 255})) << x << "," << y;  // the rim
            } else {
                EXPECT_TRUE(is_metal_grey(img.get(x, y))) << x << "," << y;
            }
        }
    }
    // The face is untouched.
    for (int y = 16; y < 64; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(img.get(x, y), before.get(x, y));
    // Darker toward the bottom right than at the top left, a dark rim in the last row.
    EXPECT_GT(img.get(22, 11).r, img.get(41, 14).r);
    // The last row is darkened metal, not the rim colour: the loop above still expects it to be
    // grey between its two ends.
    EXPECT_LT(img.get(31, 15).r, img.get(31, 14).r);
}

TEST(HeroSheet, HelmetOverAnEmptyBandLeavesTheFrame) {
    eng::Image img(128, 64);
    // Columns 70..89 belong to the second 64 pixel frame. If the search for the band's width left
    // the first frame, it would find these pixels and paint a helmet there.
    for (int x = 70; x < 90; ++x) img.set(x, 30, SKIN);  // in the band rows, but another frame
    const eng::Image before = img;
    HeroSheet::helm_dome(img, 0, 0, 20, 40, {1, 1, 1, 1});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) ASSERT_EQ(img.get(x, y), before.get(x, y));
}

TEST(HeroSheet, PlateKeepsTheFaceDownToTheChin) {
    eng::Image img(64, 64);
    // Rows 20..23 are face and neck: skin with eyes and a mouth between skin pixels, shirt beside.
    for (int y = 20; y <= 30; ++y)
        for (int x = 18; x <= 45; ++x) img.set(x, y, SHIRT);
    for (int y = 20; y <= 23; ++y)
        for (int x = 26; x <= 37; ++x) img.set(x, y, SKIN);
    img.set(29, 21, EYE);
    img.set(34, 21, EYE);
    for (int x = 30; x <= 33; ++x) img.set(x, 23, Rgba8{150, 60, 60, 255});  // mouth
    img.set(31, 27, SKIN);  // skin below the chin stays too
    const eng::Image before = img;
    // The argument 23 is the chin row. Down to it, everything between the first and last skin
    // pixel of a row is kept, which saves the eyes and mouth that are not skin coloured. Below it
    // each pixel is judged alone, so the single skin pixel in row 27 survives.
    HeroSheet::plate_rows(img, 0, 0, 20, 30, 23, {0.7f, 0.75f, 0.8f, 1});
    for (int y = 20; y <= 23; ++y)
        for (int x = 26; x <= 37; ++x) EXPECT_EQ(img.get(x, y), before.get(x, y)) << x << "," << y;
    EXPECT_EQ(img.get(31, 27), SKIN);
    EXPECT_NE(img.get(20, 21), SHIRT);  // beside the face: metal
    EXPECT_NE(img.get(30, 26), SHIRT);  // below the chin: metal
    EXPECT_EQ(img.get(10, 25).a, 0);    // transparent stays
    // Without a chin only skin is kept: the mouth becomes metal.
    eng::Image again = before;
    HeroSheet::plate_rows(again, 0, 0, 20, 30, -1, {0.7f, 0.75f, 0.8f, 1});
    // The mouth's red is 150 / 255 = 0.588, just under the skin limit of 0.59, so without the chin
    // rule nothing keeps it.
    EXPECT_NE(again.get(31, 23), before.get(31, 23));
    EXPECT_EQ(again.get(28, 22), SKIN);
}
