// Layered looks and names: defaults, cleaning, stepping, random looks and armour.
#include <gtest/gtest.h>

#include "core/char_look.hpp"
#include "core/hero_sheet.hpp"

using eng::Json;
using eng::Rgba;

namespace {

// Parsed once and shared by reference, so a test must not change it. Layer order matters: the
// random look test reaches palettes by position, 1 for pants and 2 for shirt. Some entries do not
// fit: pants 9 with four options, "brown" as a colour, and a legs cell with one number.
const Json& cfg() {
    static const Json c = Json::parse(R"({
        "sheet": "people.png",
        "layers": [
            {"id": "skin", "options": [[0, 0], [1, 0], [2, 0]]},
            {"id": "pants", "options": [[0, 1], [1, 1], [2, 1], [3, 1]], "colors": ["#112233", "#445566"]},
            {"id": "shirt", "options": [[0, 2], [1, 2]], "colors": ["#aa0000", "#00aa00", "#0000aa"]},
            {"id": "hair", "options": [[0, 3], [1, 3], [2, 3]], "none": true, "colors": ["#332211"]},
            {"id": "scar", "options": []}
        ],
        "default": {"skin": 1, "pants": 9, "hair": -1,
                    "colors": {"shirt": "#aa0000", "hair": "brown", "wings": "#ffffff"}},
        "name_default": "  Pickwen the Wanderer  ",
        "armor_tiles": {"head": [0, 5], "body": [1, 5], "legs": [2]},
        "armor_layers": {"head": "hair", "body": "shirt", "legs": "pants"},
        "armor_shade": {"head": 0.5},
        "hero_armor": {"sheet": "plain_armor", "parts": {"head": [1, 4], "body": [9, 11], "legs": [12]}}
    })");
    return c;
}

}  // namespace

TEST(CharLook, DefaultLookAndName) {
    // pants 9 is out of range and so is its default: clamped to the last option; hair -1 is
    // allowed; a bad colour and an unknown layer's colour are dropped; no options shows nothing.
    EXPECT_EQ(CharLook::default_look(cfg()),
              Json::parse(R"({"skin": 1, "pants": 3, "shirt": 0, "hair": -1, "scar": -1,
                              "colors": {"shirt": "#aa0000"}})"));
    EXPECT_EQ(CharLook::default_look(Json::object()), Json::object());
    // The name is trimmed, cut to 12 characters, then trimmed again: the cut gives "Pickwen the "
    // with its space, the second trim leaves 11 characters.
    EXPECT_EQ(CharLook::default_name(cfg()), "Pickwen the");
    EXPECT_EQ(CharLook::default_name(Json::object()), "Pickwen");
    // A configured name that is blank after trimming counts as missing, so the built-in name is
    // used.
    EXPECT_EQ(CharLook::default_name(Json::parse(R"({"name_default": " \t "})")), "Pickwen");
}

// A bad index falls back to the layer's default, and -1 is accepted only where the layer has
// "none", so hair keeps it and shirt returns to 0. 2.9 is cut to 2; true is not read as a number,
// or shirt would become 1. Default colours are not filled in. A colour has to be readable hex but
// need not be in the palette: hair keeps "#abc" though its palette holds only "#332211".
TEST(CharLook, SanitizeKeepsWhatFits) {
    struct Case { const char* raw; const char* want; };
    const Case cases[] = {
        // 7 on a layer of 4 options: the default index (9, itself bad), clamped into 0..3.
        {R"({"pants": 7})", R"({"skin": 1, "pants": 3, "shirt": 0, "hair": -1, "scar": -1, "colors": {}})"},
        {R"({"shirt": -1, "hair": -1})", R"({"skin": 1, "pants": 3, "shirt": 0, "hair": -1, "scar": -1, "colors": {}})"},
        {R"({"skin": 2.9, "hair": 2, "shirt": true, "extra": 1})",
         R"({"skin": 2, "pants": 3, "shirt": 0, "hair": 2, "scar": -1, "colors": {}})"},
        {R"({"colors": {"hair": "#abc", "shirt": "#12345", "wings": "#fff"}})",
         R"({"skin": 1, "pants": 3, "shirt": 0, "hair": -1, "scar": -1, "colors": {"hair": "#abc"}})"},
        {R"([1, 2, 3])", R"({"skin": 1, "pants": 3, "shirt": 0, "hair": -1, "scar": -1, "colors": {}})"},
    };
    for (const Case& c : cases) EXPECT_EQ(CharLook::sanitize(Json::parse(c.raw), cfg()), Json::parse(c.want)) << c.raw;
    EXPECT_EQ(CharLook::sanitize(Json::parse(R"({"hair": 1})"), Json::object()), Json::object());
}

TEST(CharLook, RefsAndTints) {
    // This look is deliberately not sanitized: ref_for checks the index itself and returns an
    // empty array for pants 8, where sanitize would have clamped it to 3.
    const Json look = Json::parse(R"({"skin": 2, "hair": -1, "pants": 8, "colors": {"shirt": "#ff0000", "skin": "x"}})");
    EXPECT_EQ(CharLook::ref_for(look, cfg(), "skin"), Json::parse("[2, 0]"));
    EXPECT_EQ(CharLook::ref_for(look, cfg(), "hair"), Json::array());
    EXPECT_EQ(CharLook::ref_for(look, cfg(), "pants"), Json::array());
    EXPECT_EQ(CharLook::ref_for(look, cfg(), "shirt"), Json::array());  // no entry
    EXPECT_EQ(CharLook::ref_for(look, cfg(), "cape"), Json::array());
    EXPECT_EQ(CharLook::tint_for(look, "shirt"), (Rgba{1, 0, 0, 1}));
    // An unreadable colour and a missing one both give white.
    EXPECT_EQ(CharLook::tint_for(look, "skin"), (Rgba{1, 1, 1, 1}));
    EXPECT_EQ(CharLook::tint_for(look, "pants"), (Rgba{1, 1, 1, 1}));
}

// Layers with "none" step through a ring that starts at -1, so hair has four positions and pants
// 0..3 also four. Hair 0 with -5 is position 1 - 5 = -4, which wraps to position 0, index -1. C++
// % keeps the sign of a negative number, so the wrap has to correct for it. For pants, 1 +
// 2000000001 leaves 2 after division by 4.
TEST(CharLook, StepWrapsAndPassesThroughNone) {
    struct Case { const char* layer; int from, delta, want; };
    const Case cases[] = {
        {"hair", 2, 1, -1}, {"hair", -1, 1, 0}, {"hair", 0, -1, -1}, {"hair", 0, -5, -1}, {"hair", 1, -7, 2},
        {"pants", 3, 1, 0}, {"pants", 0, -1, 3}, {"pants", 1, 2000000001, 2}, {"skin", 0, -7, 2},
    };
    for (const Case& c : cases) {
        // The double braces make nlohmann build an object with one key; a single pair of braces
        // would give an array of two values.
        Json look = {{c.layer, c.from}};
        CharLook::step(look, cfg(), c.layer, c.delta);
        EXPECT_EQ(look[c.layer], c.want) << c.layer << " " << c.from << " " << c.delta;
    }
    Json look = Json::parse(R"({"scar": -1})");
    CharLook::step(look, cfg(), "scar", 1);  // no options: never stepped
    // An unknown layer must not add a key either, which the comparison of the whole look below
    // checks.
    CharLook::step(look, cfg(), "cape", 1);
    EXPECT_EQ(look, Json::parse(R"({"scar": -1})"));
    Json fresh = Json::object();
    // A layer without an entry steps from 0 here, so one step gives 1 and not 0.
    CharLook::step(fresh, cfg(), "shirt", 1);
    EXPECT_EQ(fresh["shirt"], 1);
}

TEST(CharLook, RandomLookRepeatsForASeedAndNeverLosesClothes) {
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        eng::Rng a(seed), b(seed);
        const Json la = CharLook::randomize_look(cfg(), a);
        EXPECT_EQ(la, CharLook::randomize_look(cfg(), b)) << seed;
        EXPECT_GE(la["hair"].get<int>(), 0) << seed;  // hair, shirt and pants are never empty
        EXPECT_EQ(la["scar"], -1);
        // Pants, shirt and hair have palettes and so get a colour; skin and scar have none and get
        // no colour entry.
        EXPECT_EQ(la["colors"].size(), 3u);
        // A random look already meets the rules of sanitize, so cleaning it again changes nothing.
        EXPECT_EQ(la, CharLook::sanitize(la, cfg()));
    }
    // The draws go index, a second index only for an empty hair/shirt/pants, then the colour.
    eng::Rng r(7), probe(7);
    const Json look = CharLook::randomize_look(cfg(), r);
    // Skin has no palette, so no colour draw comes between this one and the pants index.
    EXPECT_EQ(look["skin"], probe.range(0, 2));
    EXPECT_EQ(look["pants"], probe.range(0, 3));
    EXPECT_EQ(look["colors"]["pants"], cfg()["layers"][1]["colors"][size_t(probe.index(2))]);
    EXPECT_EQ(look["shirt"], probe.range(0, 1));
    EXPECT_EQ(look["colors"]["shirt"], cfg()["layers"][2]["colors"][size_t(probe.index(3))]);
    // Hair may draw -1 first because of "none"; the second draw runs over 0..2 and so cannot be
    // empty.
    int64_t hair = probe.range(-1, 2);
    if (hair == -1) hair = probe.range(0, 2);
    EXPECT_EQ(look["hair"], hair);
    EXPECT_EQ(CharLook::randomize_look(Json::object(), r), Json::object());
}

// Leading blanks go before the cut: counted among the 12, they would cost the first name its last
// letter. The accented name has 12 letters in 24 UTF-8 bytes, so a cut by bytes would keep only
// six.
TEST(CharLook, Names) {
    const std::pair<const char*, const char*> cases[] = {
        {"  Abcdefghijk mnop  ", "Abcdefghijk"},   // cut to 12, then the trailing space goes
        {"\t\x01Zed\x1f", "Zed"},
        {"ÄÖÜäöüßéèêëï_extra", "ÄÖÜäöüßéèêëï"},   // letters, not bytes
        {"   ", "Pickwen the"},                    // the default name, cleaned like any name
        {"", "Pickwen the"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(CharLook::clean_name(in, cfg()), want) << in;
    EXPECT_EQ(CharLook::clean_name("", Json::object()), "Pickwen");
}

TEST(CharLook, ArmourOnLooksAndSmallSheets) {
    const Json items = Json::parse(R"({
        "helm": {"kind": "armor", "armor_tint": "#ff8000"},
        "plate": {"kind": "armor", "armor_tint": "#00ff00", "armor_sheet": "shiny"},
        "greaves": {"kind": "armor"},
        "axe": {"kind": "tool"}})");
    const Json armor = Json::parse(R"({"head": "helm", "body": "plate", "legs": "greaves"})");
    const Json over = CharLook::armor_overrides(armor, items, cfg());
    ASSERT_EQ(over.size(), 2u);  // legs: its armour cell is not [col, row]
    // Overrides are keyed by the layer that armor_layers names, not by the body part: head armour
    // replaces the hair layer.
    EXPECT_EQ(over["hair"]["ref"], Json::parse("[0, 5]"));
    const Rgba head = HeroSheet::tint_of(over["hair"]["tint"]);  // half the tint's brightness
    EXPECT_FLOAT_EQ(head.r, 0.5f);
    EXPECT_NEAR(head.g, 128 / 255.0 / 2, 1e-6);
    EXPECT_EQ(HeroSheet::tint_of(over["shirt"]["tint"]), (Rgba{0, 1, 0, 1}));

    // Here armor_shade is not applied, so the helmet keeps its full red of 1.0. The long green
    // value is 128 / 255 as a float widened to double, which the exact JSON comparison needs. The
    // plate's own armor_sheet replaces the common sheet, and legs drop out because [12] is not a
    // pair of rows.
    const Json parts = CharLook::hero_parts(armor, items, cfg());
    EXPECT_EQ(parts, Json::parse(R"({
        "head": {"sheet": "plain_armor", "rows": [1, 4], "tint": [1.0, 0.501960813999176, 0.0, 1.0]},
        "body": {"sheet": "shiny", "rows": [9, 11], "tint": [0.0, 1.0, 0.0, 1.0]}})"));
    EXPECT_EQ(CharLook::hero_parts(Json::parse(R"({"head": "axe", "body": ""})"), items, cfg()), Json::object());
}

TEST(CharLook, SmallMetalPixel) {
    const Rgba tint{0.5f, 0.6f, 0.7f, 1};
    EXPECT_EQ(CharLook::metal_pixel({0.09f, 0.09f, 0.09f, 1}, tint), (Rgba{0.09f, 0.09f, 0.09f, 1}));  // outline
    EXPECT_EQ(CharLook::metal_pixel({0, 0, 0, 1}, tint), (Rgba{0, 0, 0, 1}));  // no division by zero
    EXPECT_EQ(CharLook::metal_pixel({0.9f, 0.6f, 0.5f, 1}, tint), (Rgba{0.9f, 0.6f, 0.5f, 1}));  // coloured
    EXPECT_EQ(CharLook::metal_pixel({0.5f, 0.5f, 0.5f, 0}, tint), (Rgba{0.5f, 0.5f, 0.5f, 0}));
    // Grey at 0.5: no blend toward white, times 0.9.
    const Rgba g = CharLook::metal_pixel({0.5f, 0.5f, 0.5f, 0.4f}, tint);
    EXPECT_NEAR(g.r, 0.45, 1e-6);
    EXPECT_NEAR(g.b, 0.63, 1e-6);
    // Alpha comes from the source pixel, not from the tint, whose alpha is 1.
    EXPECT_FLOAT_EQ(g.a, 0.4f);
    // Light grey: blended toward white by (0.9 - 0.6) * 1.2 = 0.36, times 1.
    const Rgba l = CharLook::metal_pixel({0.9f, 0.9f, 0.9f, 1}, tint);
    EXPECT_NEAR(l.r, 0.5 + 0.5 * 0.36, 1e-5);
    // Just past the colour limit (spread / brightest = 0.25) the pixel is metal.
    EXPECT_NE(CharLook::metal_pixel({0.8f, 0.6f, 0.61f, 1}, tint).r, 0.8f);
    // Green at 0.59 widens the spread to 0.21, which is 0.2625 of the brightest channel, so the
    // pixel counts as coloured and keeps its red.
    EXPECT_EQ(CharLook::metal_pixel({0.8f, 0.59f, 0.6f, 1}, tint).r, 0.8f);
}
