// The character screen's model: layer labels and steps, the "None" memory, swatches, the hero and
// title cycles, the armour line and what the preview draws.
#include <gtest/gtest.h>

#include "ui/character_model.hpp"

using eng::Json;
namespace CM = CharModel;

namespace {

// Skin has no "none" entry and hair has one, so the two layers wrap differently. The hair colours
// mix usable and unusable entries on purpose.
const Json CFG = Json::parse(R"({
  "layers": [
    {"id": "skin", "name": "Skin", "options": [[0, 0], [1, 0]], "colors": ["#ffffff"]},
    {"id": "hair", "name": "Hair", "options": [[0, 3], [1, 3], [2, 3]], "none": true,
     "colors": ["#FFF", "#5a3420", "red", "#12345", "#e0c070", 7]}
  ]
})");

// An index of -1 means the layer is set to none. The colours start empty, so no layer has a picked
// colour.
Json look(int skin, int hair) { return Json{{"skin", skin}, {"hair", hair}, {"colors", Json::object()}}; }

TEST(CharacterModel, LayerStepsLabelsAndTheNoneMemory) {
    const Json& hair = CFG["layers"][1];
    // Hair has three options plus none, a ring of four places with none before the first. A step
    // moves along it and wraps: from index 1, four back is a full round and ends on "Hair 2/3"
    // again, while four on from index 0 ends on "Hair 1/3".
    const Json& skin = CFG["layers"][0];
    // Each row: the look's hair index, the step, the label after it.
    const struct {
        int from, delta;
        const char* label;
    } hair_steps[] = {
        {2, 1, "Hair none"}, {-1, 1, "Hair 1/3"}, {0, -1, "Hair none"}, {-1, -1, "Hair 3/3"},
        {1, 1, "Hair 3/3"},  {0, 4, "Hair 1/3"},  {1, -4, "Hair 2/3"},
    };
    for (const auto& c : hair_steps)
        EXPECT_EQ(CM::layer_label(CM::stepped(look(0, c.from), CFG, "hair", c.delta), hair), c.label)
            << c.from << " by " << c.delta;
    EXPECT_EQ(CM::layer_label(CM::stepped(look(1, 0), CFG, "skin", 1), skin), "Skin 1/2") << "no none: 2/2 wraps to 1/2";
    EXPECT_EQ(CM::layer_label(CM::stepped(look(0, 0), CFG, "skin", -1), skin), "Skin 2/2");

    // "None" keeps the option per layer; off without a memory is the first option.
    CM::NoneMemory m;
    // True switches the layer to none and stores its index, here 1; false brings the stored index
    // back.
    Json l = m.toggled(look(0, 1), "hair", true);
    EXPECT_EQ(l["hair"], -1);
    // A change to another layer between the two toggles shows that the memory holds one index and
    // not a whole look, which would undo the skin step.
    l = CM::stepped(l, CFG, "skin", 1);
    l = m.toggled(l, "hair", false);
    EXPECT_EQ(l["hair"], 1);
    EXPECT_EQ(l["skin"], 1) << "the other layers stay as they are";
    l = m.toggled(look(0, -1), "hair", true);
    // The 1 kept earlier is overwritten here, so switching none on twice loses the option that was
    // held before.
    EXPECT_EQ(m.kept["hair"], 0) << "none is remembered as the first option";
    CM::NoneMemory fresh;
    EXPECT_EQ(fresh.toggled(look(0, -1), "hair", false)["hair"], 0);
}

TEST(CharacterModel, SwatchesAreComparedAsColours) {
    const Json& hair = CFG["layers"][1];
    // "red", the five-digit text and the number 7 drop out. The rest keep their order and their
    // spelling, so "#FFF" is not rewritten as six digits.
    EXPECT_EQ(CM::swatches(hair), (std::vector<std::string>{"#FFF", "#5a3420", "#e0c070"}))
        << "texts the parser refuses are left out";
    Json l = CM::colored(look(0, 0), "hair", "#ffffff");
    // "#ffffff" is held and "#FFF" asked for: the same colour in two spellings, so comparing the
    // texts would fail.
    EXPECT_TRUE(CM::swatch_selected(l, "hair", "#FFF"));
    EXPECT_FALSE(CM::swatch_selected(l, "hair", "#5a3420"));
    EXPECT_FALSE(CM::swatch_selected(look(0, 0), "hair", "#ffffff")) << "no colour held: white is not selected";
    EXPECT_FALSE(CM::swatch_selected(l, "skin", "#ffffff"));
    // A look without a "colors" object gets one when a colour is set.
    l = CM::colored(Json::object(), "skin", "#E0C070");
    EXPECT_TRUE(CM::swatch_selected(l, "skin", "#e0c070"));
}

TEST(CharacterModel, HeroAndTitleCycles) {
    const Json heroes = Json::parse(R"({"list": ["adventurer", "scout", "knight"]})");
    // The ring is "" followed by the three heroes, places 0 to 3. An unknown hero counts as place
    // -1: one on is "", and one back is -2, which wraps to place 2, "scout". Five on from
    // "adventurer" is 1 + 5 = 6, which wraps to place 2 as well.
    const struct {
        const char* from;
        int delta;
        const char* to;
    } steps[] = {
        {"", 1, "adventurer"},    {"knight", 1, ""},      {"", -1, "knight"}, {"scout", -1, "adventurer"},
        {"retired", 1, ""},       {"retired", -1, "scout"},  // unknown: before the first entry
        {"adventurer", 5, "scout"},
    };
    for (const auto& s : steps) EXPECT_EQ(CM::stepped_hero(s.from, heroes, s.delta), s.to) << s.from << " " << s.delta;
    EXPECT_EQ(CM::stepped_hero("x", Json::object(), 1), "") << "no list: only no hero";
    EXPECT_EQ(CM::hero_label(""), "None (outfit)");
    EXPECT_EQ(CM::hero_label("scout"), "scout");

    const std::vector<std::string> titles = {"Forager", "Slayer"};
    EXPECT_EQ(CM::next_title("", titles), "Forager");
    EXPECT_EQ(CM::next_title("Forager", titles), "Slayer");
    EXPECT_EQ(CM::next_title("Slayer", titles), "");
    // Unlike the heroes, an unknown title steps to the first title and not to "", just as having
    // no title does.
    EXPECT_EQ(CM::next_title("Gone", titles), "Forager");
    EXPECT_EQ(CM::next_title("Forager", {}), "");
    EXPECT_EQ(CM::title_text(""), "Title: none");
    EXPECT_EQ(CM::title_text("Slayer"), "Title: Slayer");
}

TEST(CharacterModel, ArmorLine) {
    const Json items = Json::parse(R"({
      "iron_helm": {"slot": "head", "set": "iron"}, "iron_plate": {"slot": "body", "set": "iron"},
      "iron_legs": {"slot": "legs", "set": "iron"}, "copper_legs": {"slot": "legs", "set": "copper"},
      "odd_hat": {"slot": "head"}, "odd_coat": {"slot": "body"}, "odd_boots": {"slot": "legs"}
    })");
    // The three slots read head, body, legs. An empty, unlisted, non-text or absent item gives a
    // dash, and an item without a set gives "?". Three equal names shorten to "full ... set", even
    // three "?", but three dashes do not. The 40 is passed in and only printed.
    const struct {
        const char* armor;
        const char* line;
    } cases[] = {
        {R"({"head": "iron_helm", "body": "iron_plate", "legs": "iron_legs"})", "Armor: 40% (full iron set)"},
        {R"({"head": "iron_helm", "body": "iron_plate", "legs": "copper_legs"})", "Armor: 40% (iron, iron, copper)"},
        {R"({"head": "", "body": "", "legs": ""})", "Armor: 40% (\u2014, \u2014, \u2014)"},
        {R"({"head": "lost_item", "body": "iron_plate", "legs": 3})", "Armor: 40% (\u2014, iron, \u2014)"},
        {R"({"head": "odd_hat", "body": "iron_plate"})", "Armor: 40% (?, iron, \u2014)"},
        {R"({"head": "odd_hat", "body": "odd_coat", "legs": "odd_boots"})", "Armor: 40% (full ? set)"},
        {"null", "Armor: 40% (\u2014, \u2014, \u2014)"},
    };
    for (const auto& c : cases) EXPECT_EQ(CM::armor_line(Json::parse(c.armor), items, 40), c.line) << c.armor;
}

TEST(CharacterModel, PreviewPiecesByMode) {
    const Json armor = Json::parse(R"({"hair": {"ref": [4, 9], "tint": [0.5, 0.5, 0.6, 1]}})");
    Json l = CM::colored(look(1, -1), "skin", "#ff0000");
    // Joins the layer's name and its tile reference, such as "skin[1,0]", so one comparison checks
    // which pieces there are, their order and their tiles.
    auto layers_of = [](const CM::Preview& p) {
        std::vector<std::string> out;
        for (const CM::Piece& piece : p.layers) out.push_back(piece.layer + piece.ref.dump());
        return out;
    };
    // The last two arguments are the one-sprite mode and whether a hero is chosen.
    CM::Preview p = CM::preview(l, CFG, Json::object(), false, false);
    EXPECT_EQ(layers_of(p), (std::vector<std::string>{"skin[1,0]"})) << "a layer set to none is left out";
    EXPECT_EQ(p.layers[0].tint, (eng::Rgba{1, 0, 0, 1}));
    EXPECT_FALSE(p.sprite);

    p = CM::preview(l, CFG, armor, false, false);
    // The armour brings its own tile and tint, so neither the look's -1 nor its colours matter for
    // that layer.
    EXPECT_EQ(layers_of(p), (std::vector<std::string>{"skin[1,0]", "hair[4,9]"})) << "worn armour shows on a none layer";
    EXPECT_EQ(p.layers[1].tint, (eng::Rgba{0.5f, 0.5f, 0.6f, 1}));
    EXPECT_EQ(CM::preview(look(0, 0), CFG, Json::object(), false, false).layers[1].tint, eng::Rgba{})
        << "no colour: white";

    // One-sprite mode without a hero draws the sprite alone, and even worn armour is not shown.
    p = CM::preview(l, CFG, armor, true, false);
    EXPECT_TRUE(p.sprite);
    EXPECT_TRUE(p.layers.empty());
    for (bool single : {false, true}) {
        p = CM::preview(l, CFG, armor, single, true);
        EXPECT_TRUE(p.hero);
        EXPECT_FALSE(p.sprite);
        EXPECT_TRUE(p.layers.empty()) << "a hero hides the layers in both modes";
    }
    // The "active" text names the entry whose "bg" is used; an entry without one falls back to a
    // fixed colour.
    EXPECT_EQ(CM::preview_bg(Json::parse(R"({"active": "ruvo", "ruvo": {"bg": "#223344"}})")), "#223344");
    EXPECT_EQ(CM::preview_bg(Json::parse(R"({"active": "ruvo", "ruvo": {}})")), "#3f7a3a");
}

}  // namespace
