// Secrets on the shipped maps: the starter's hollow wall and hidden door, the grotto's chest,
// the hint, the pond spot a fishing level reveals, door signs and quest markers.
#include <gtest/gtest.h>

#include "core/doors.hpp"
#include "core/game_state.hpp"
#include "core/quests.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/ui/widgets.hpp"
#include "game/world/world_rig.hpp"
#include "support/progression_tables.hpp"
#include "ui/hud/hud.hpp"
#include "ui/talk_box.hpp"
#include "world/world_hooks.hpp"
#include "world/world_secrets.hpp"

namespace {

using eng::Json;

// On "starter" the way in runs from BEFORE_OUTER (45,23) west through OUTER_WALL (44,23) to
// BELOW_WALL (43,23), then north through WALL (43,22) to HIDDEN_DOOR (43,21). The distances in the
// hint test follow from these numbers. CHEST lies on "grotto", TOWN_CHEST on "town", POND on
// "starter".
constexpr Cell WALL{43, 22}, OUTER_WALL{44, 23}, HIDDEN_DOOR{43, 21}, BELOW_WALL{43, 23}, BEFORE_OUTER{45, 23},
    CHEST{3, 2}, TOWN_CHEST{30, 1}, POND{12, 22};
constexpr const char* HOLLOW = "This wall sounds hollow.";

// A world rig that also keeps the text of the state's messages in `said`, in order, so a test can
// count how often a line was spoken. The helpers dereference without a check, so they need a
// successful enter() first.
struct SecretsRig : test::WorldRig {
    std::vector<std::string> said;
    eng::Connection link;
    explicit SecretsRig(std::vector<std::string> extra = {}, bool display = false, const test::Files& files = {})
        : test::WorldRig(files, std::move(extra), display) {
        // Set before enter(), which builds the world from them. The base has already made
        // `services` by the time this body runs.
        factories = game_world_factories(*services);
        link = gs().message.connect([this](const std::string& t) { said.push_back(t); });
    }
    World& w() { return *world(); }
    // The cast holds when the secrets part is a WorldSecrets, which is what the game's own
    // factories are relied on to plug in here.
    WorldSecrets& secrets() { return *dynamic_cast<WorldSecrets*>(&w().parts.secrets()); }
    Hud& hud() { return *w().parts.as<Hud>("hud"); }
    TalkBox& talk_box() { return *w().parts.as<TalkBox>("talk_box"); }
    eng::TileCell tile(Cell c) { return w().ground->get_cell({c.x, c.y}); }
    size_t count(const std::string& text) { return size_t(std::count(said.begin(), said.end(), text)); }
    // Empties `said` first, so that counts after a reload speak of the new visit alone. The game
    // state lives on: that is how the tests see what a rebuilt world restores from it.
    World* reload() {
        said.clear();
        return enter();
    }
};

TEST(WorldSecrets, MinedWallOpensItsDoorAndStaysOpen) {
    SecretsRig rig;
    ASSERT_NE(rig.enter(), nullptr);
    ASSERT_EQ(rig.w().map_id, "starter");
    EXPECT_TRUE(rig.w().is_solid(WALL));
    // The look before anything is opened. Column 3, row 1 is the tile the door shows once WALL is
    // gone, so the test first makes sure it is not there already.
    const eng::TileCell door_look = rig.tile(HIDDEN_DOOR);
    EXPECT_FALSE(door_look.col == 3 && door_look.row == 1) << "drawn as the wall while it stands";

    // The outer wall goes first to show that the door's look hangs on WALL, the cell right below
    // it, and not on just any opened wall.
    rig.secrets().open_wall(OUTER_WALL);
    EXPECT_FALSE(rig.w().is_solid(OUTER_WALL));
    EXPECT_EQ(rig.tile(HIDDEN_DOOR), door_look) << "the inner wall still hides it";
    rig.secrets().open_wall(WALL);
    EXPECT_EQ(rig.w().map.letter_at(WALL), ".");
    EXPECT_FALSE(rig.w().is_solid(WALL));
    EXPECT_EQ(rig.tile(HIDDEN_DOOR).col, 3);
    EXPECT_EQ(rig.tile(HIDDEN_DOOR).row, 1);
    // Opened walls are kept in the state under "map:x,y"; the next build finds them there.
    EXPECT_TRUE(eng::jbool(rig.gs().walls_open, "starter:43,22"));
    EXPECT_EQ(rig.gs().stats["walls_cracked"], 2);

    ASSERT_NE(rig.reload(), nullptr);
    EXPECT_EQ(rig.w().map.letter_at(WALL), ".") << "opened again on the new build";
    EXPECT_EQ(rig.w().map.letter_at(OUTER_WALL), ".");
    EXPECT_EQ(rig.tile(HIDDEN_DOOR).col, 3);
    // Still 2: opening the walls again for the new build must not pass for fresh work, or the
    // count would grow with each visit.
    EXPECT_EQ(rig.gs().stats["walls_cracked"], 2);
    EXPECT_EQ(rig.count("The wall crumbles. A hidden way opens!"), 0u) << "silently";
}

TEST(WorldSecrets, FreshWallCrumblesWithItsWordsWhenEffectsShow) {
    // The second argument turns the display on; the banner below needs it.
    SecretsRig rig({}, true);
    ASSERT_NE(rig.enter(), nullptr);
    rig.secrets().open_wall(WALL);
    EXPECT_EQ(rig.count("The wall crumbles. A hidden way opens!"), 1u);
    // The banner's wording differs from the message's: three dots and a small "a" here, a full
    // stop and a capital there.
    EXPECT_EQ(rig.hud().banner_text(), "The wall crumbles... a hidden way opens!");
}

TEST(WorldSecrets, ChestPaysOnceAndStaysOpen) {
    SecretsRig rig({"--map=grotto"});
    ASSERT_NE(rig.enter(), nullptr);
    ASSERT_EQ(rig.w().map_id, "grotto");
    ASSERT_TRUE(rig.secrets().chest_at(CHEST));
    // Measured after entering and just before the opening, so what the character started with does
    // not matter; the test looks at differences.
    const int64_t coins = rig.gs().coins, gems = eng::jint64(rig.gs().inventory, "sapphire", 0);
    rig.secrets().open_chest(CHEST);
    EXPECT_EQ(rig.gs().coins, coins + 40);
    EXPECT_EQ(eng::jint64(rig.gs().inventory, "sapphire", 0), gems + 1);
    // "p" is the letter of the opened look. The cell changes its letter but chest_at() still knows
    // it, which lets a second try answer "The chest is empty."
    EXPECT_EQ(rig.w().map.letter_at(CHEST), "p");
    EXPECT_TRUE(rig.secrets().chest_at(CHEST)) << "still a chest cell, now empty";
    rig.secrets().open_chest(CHEST);
    EXPECT_EQ(rig.gs().coins, coins + 40);
    EXPECT_EQ(rig.count("The chest is empty."), 1u);
    EXPECT_TRUE(eng::jbool(rig.gs().secrets, "first_chest"));

    ASSERT_NE(rig.reload(), nullptr);
    // The opened look comes from the saved state, since a fresh build starts again from the map's
    // text.
    EXPECT_EQ(rig.w().map.letter_at(CHEST), "p");
}

TEST(WorldSecrets, TheSecondChestFindsThePairSecret) {
    SecretsRig rig({"--map=town"});
    rig.services->data->achievements = eng::Json::object();  // an award's coins would blur the chests'
    ASSERT_NE(rig.enter(), nullptr);
    ASSERT_EQ(rig.w().map_id, "town");
    ASSERT_TRUE(rig.secrets().chest_at(TOWN_CHEST));
    const int64_t coins = rig.gs().coins;
    rig.secrets().open_chest(TOWN_CHEST);
    EXPECT_EQ(rig.gs().coins, coins + 60);
    EXPECT_TRUE(eng::jbool(rig.gs().secrets, "first_chest"));
    EXPECT_FALSE(eng::jbool(rig.gs().secrets, "chest_pair"));

    // Opens the grotto's chest straight through the game state while the player stays in town. The
    // pair secret must therefore follow from the state's record of chests and not from the map on
    // screen.
    ASSERT_TRUE(eng::jbool(rig.gs().open_chest("grotto", CHEST), "ok"));
    EXPECT_TRUE(eng::jbool(rig.gs().secrets, "chest_pair"));
    const auto found = std::find_if(rig.said.begin(), rig.said.end(), [](const std::string& t) {
        // rfind with position 0 matches at the start or not at all, so this is a prefix test. What
        // follows the bracket is left open.
        return t.rfind("Secret found: Treasure hunter!  (", 0) == 0;
    });
    EXPECT_NE(found, rig.said.end());
    rig.secrets().open_chest(TOWN_CHEST);
    EXPECT_EQ(rig.count("The chest is empty."), 1u);
    // 60 from the town's chest and 40 from the grotto's make 100. The exact sum also shows that
    // the refused second opening paid nothing.
    EXPECT_EQ(rig.gs().coins, coins + 60 + 40);
}

TEST(WorldSecrets, HollowWallHintsOncePerVisitWithinItsRadius) {
    SecretsRig rig;
    ASSERT_NE(rig.enter(), nullptr);
    // No mining skill, so that the short hearing distance applies. With a higher level the first
    // step below would already hint.
    rig.gs().skills_xp["mining"] = 0;
    rig.step_on({39, 22});  // four from the inner wall
    EXPECT_EQ(rig.count(HOLLOW), 0u);
    // One cell from the outer wall, but two across and one up from the inner one, which must stay
    // silent. Going off and on again then shows that a wall speaks once per visit.
    rig.step_on(BEFORE_OUTER);
    rig.step_on({46, 23});
    rig.step_on(BEFORE_OUTER);
    EXPECT_EQ(rig.count(HOLLOW), 1u) << "the outer wall only, once";
    // Next to both walls: the outer has had its say, so the count rises by one, not two.
    rig.step_on(BELOW_WALL);
    EXPECT_EQ(rig.count(HOLLOW), 2u) << "then the inner one";
    ASSERT_NE(rig.reload(), nullptr);
    rig.step_on(BEFORE_OUTER);
    EXPECT_EQ(rig.count(HOLLOW), 1u) << "a new visit hints again";

    // Prospecting hears it from four cells; an opened wall is quiet.
    rig.gs().add_xp("mining", 2'000'000);
    ASSERT_NE(rig.reload(), nullptr);
    // The inner wall is 43 - 39 = 4 cells off and is heard now; the outer, 44 - 39 = 5 across, is
    // not. Hence one hint.
    rig.step_on({39, 22});
    EXPECT_EQ(rig.count(HOLLOW), 1u);
    rig.secrets().open_wall(WALL);
    rig.secrets().open_wall(OUTER_WALL);
    // The reload forgets which walls have hinted. Without it the silence below could come from the
    // once-per-visit rule instead of from the walls being open.
    ASSERT_NE(rig.reload(), nullptr);
    rig.step_on(BELOW_WALL);
    EXPECT_EQ(rig.count(HOLLOW), 0u);
}

TEST(WorldSecrets, FishingFivePlacesThePondSpotAndBanners) {
    SecretsRig rig;
    // Set before enter(), so that the world is built with the spot still hidden.
    rig.gs().skills_xp["fishing"] = 0;
    ASSERT_NE(rig.enter(), nullptr);
    // The map's text holds the spot from the start, but below the level it has neither a node nor
    // a sprite.
    ASSERT_EQ(rig.w().map.letter_at(POND), "Z");
    EXPECT_EQ(rig.w().node_at(POND), nullptr);
    EXPECT_FALSE(rig.w()._node_sprites.contains(POND));
    int64_t xp = 0;
    // Small grants, so the level climbs to 5 without jumping past it and the banner is the one for
    // 5. The cap ends the loop should the level never come.
    while (rig.gs().skill_level("fishing") < 5 && xp < 10'000'000) {
        rig.gs().add_xp("fishing", 50);
        xp += 50;
    }
    ASSERT_EQ(rig.gs().skill_level("fishing"), 5);
    EXPECT_NE(rig.w().node_at(POND), nullptr);
    EXPECT_TRUE(rig.w()._node_sprites.contains(POND));
    EXPECT_EQ(rig.hud().banner_text(), "Fishing level 5!");
}

TEST(WorldSecrets, DoorSignsNameTargetsButNotAnUnvisitedSecretMap) {
    SecretsRig rig;
    // Must happen before enter(): the signs are made for the maps known as visited.
    rig.gs().visited.erase("grotto");
    ASSERT_NE(rig.enter(), nullptr);
    rig.run(0.1);
    const CellMap<eng::Label*>& signs = rig.secrets().signs();
    std::vector<std::string> names, want;
    for (const auto& [c, l] : signs) names.push_back(l->text());
    const Json map_names = test::shipped_table("map_names.json");
    // Expected names are gathered in the order of the map's doors and compared as a list, so the
    // signs must come in that same order too.
    for (const auto& [c, digit] : rig.w().map.doors)
        if (c != HIDDEN_DOOR)
            want.push_back(eng::jstr(map_names, Doors::other_side(rig.services->data->doors, "starter", digit).map));
    EXPECT_EQ(names, want);
    EXPECT_FALSE(signs.contains(HIDDEN_DOOR));

    rig.gs().visited["grotto"] = true;
    ASSERT_NE(rig.reload(), nullptr);
    rig.run(0.1);
    // An ASSERT, because the next line follows the pointer that get() would give as null for a
    // missing sign.
    ASSERT_TRUE(rig.secrets().signs().contains(HIDDEN_DOOR));
    EXPECT_EQ(rig.secrets().signs().get(HIDDEN_DOOR, nullptr)->text(), "Hidden Grotto");
}

TEST(WorldSecrets, EnteringTheMeadowBannersOncePerEntry) {
    SecretsRig rig;
    ASSERT_NE(rig.enter(), nullptr);
    Cell grass{-1, -1};
    // Finds the leftmost "g" of row 4, so the cell to its left is outside the grass and stepping
    // from there counts as entering.
    for (int x = 0; x < rig.w().map.w && !grass.valid(); ++x)
        if (rig.w().map.letter_at({x, 4}) == "g") grass = {x, 4};
    ASSERT_TRUE(grass.valid());
    rig.step_on({grass.x - 1, 4});
    // Clearing the banner before a step means that whatever is read afterwards was put up by that
    // step.
    rig.hud().banner("");
    rig.step_on(grass);
    const std::string b = rig.hud().banner_text();
    EXPECT_TRUE(b.starts_with("Tall Grass   Lv ")) << b;
    rig.hud().banner("");
    // The next cell to the right has to be grass as well: moving within the zone must leave the
    // cleared banner empty.
    rig.step_on({grass.x + 1, 4});
    EXPECT_EQ(rig.hud().banner_text(), "") << "inside the zone";
}

// A wall that hides no door, a chest that has no opened look, two spots one level reveals.
const test::Files SMALL = {
    {"maps/starter.txt", "#########\n#@..X.p.#\n#~ZZ~...#\n#########\n"},
    {"doors.json", "[]"},
    {"secrets.json", R"({"walls": {"starter:4,1": {}}, "chests": {"starter:6,1": {"name": "Box", "coins": 5}}})"},
};

TEST(WorldSecrets, PlainWallChestWithoutLookAndTwoSpotsAtOnce) {
    SecretsRig rig({}, true, SMALL);
    rig.gs().skills_xp["fishing"] = 0;
    ASSERT_NE(rig.enter(), nullptr);
    // The cell to the right of the wall. With no door named for this wall, opening it must leave
    // the neighbour as it was.
    const std::string before = rig.w().map.letter_at({5, 1});
    rig.secrets().open_wall({4, 1});
    EXPECT_EQ(rig.w().map.letter_at({4, 1}), ".");
    EXPECT_EQ(rig.w().map.letter_at({5, 1}), before) << "only its own cell";

    const int64_t coins = rig.gs().coins;
    rig.secrets().open_chest({6, 1});
    EXPECT_EQ(rig.gs().coins, coins + 5);
    EXPECT_EQ(rig.w().map.letter_at({6, 1}), "p") << "no opened look: it keeps its own";
    EXPECT_EQ(rig.hud().banner_text(), "Chest: Box!");
    rig.hud().banner("");
    rig.secrets().open_chest({6, 1});
    EXPECT_EQ(rig.count("The chest is empty."), 1u);
    EXPECT_EQ(rig.hud().banner_text(), "") << "a refusal has no effects";

    while (rig.gs().skill_level("fishing") < 5) rig.gs().add_xp("fishing", 50);
    EXPECT_TRUE(rig.w()._node_sprites.contains({2, 2}));
    EXPECT_TRUE(rig.w()._node_sprites.contains({3, 2}));
    // Both "Z" cells, (2,2) and (3,2), appear at the same level and each speaks, so the message
    // comes twice.
    EXPECT_EQ(rig.count("Something glimmers in the water."), 2u);
}

// Rue offers whatever the test says; the markers follow the quest's state.
struct Offers : QuestRules {
    // Gives the same quest whatever the state, so changes of marker in the test come from the
    // quest's own progress, not from the offer.
    std::string next_for_npc(const Json&, const Json&, const Json&) const override { return "first_logs"; }
};

TEST(WorldSecrets, QuestMarkersFollowTheOfferedQuest) {
    SecretsRig rig({"--map=town"});
    // Replaces the events factory after the rig has set the game's, and before enter() uses it.
    rig.factories.plug(WorldFactories::EVENTS, [](eng::Node& w) {
        return WorldHooks::make(static_cast<World&>(w), std::make_unique<Offers>());
    });
    ASSERT_NE(rig.enter(), nullptr);
    rig.run(0.1);
    Cell rue{-1, -1};
    for (const MapNpc& n : rig.w().map.npcs)
        if (n.id == "farmer") rue = n.pos;
    ASSERT_TRUE(rue.valid());
    const Json& npc = rig.services->data->npcs["farmer"];
    EXPECT_EQ(rig.secrets().marker_for(npc), "new");
    ASSERT_NE(rig.secrets().marker(rue), nullptr);
    EXPECT_TRUE(rig.secrets().marker(rue)->visible());
    // y grows downwards, so -15 puts the marker 15 pixels above the centre of her cell.
    EXPECT_FLOAT_EQ(rig.secrets().marker(rue)->position.y - World::cell_centre(rue).y, -15.f);

    // Logs already in the bag could make the quest ready as soon as it starts, and the step
    // without a marker would be missed.
    rig.gs().inventory.erase("logs");
    rig.w().parts.talk().talk_to("farmer");
    rig.talk_box().close();  // closing the offer starts the quest
    EXPECT_EQ(eng::jstr(rig.gs().quests["first_logs"], "state"), "active");
    EXPECT_EQ(rig.secrets().marker_for(npc), "");
    // The marker stays in place and is hidden, so the pointer is still there to follow.
    EXPECT_FALSE(rig.secrets().marker(rue)->visible());
    rig.gs().add_item("logs", 5);
    EXPECT_EQ(rig.secrets().marker_for(npc), "ready");
    // No run() comes between, so the marker must change during add_item itself and not on a later
    // frame.
    EXPECT_TRUE(rig.secrets().marker(rue)->visible()) << "the bag's change refreshes the markers";
}

TEST(WorldSecrets, RueGivesHerGiftOnceThenSpeaks) {
    SecretsRig rig;
    ASSERT_NE(rig.enter(), nullptr);
    const int64_t seeds = eng::jint64(rig.gs().inventory, "carrot_seed", 0);
    rig.w().parts.talk().talk_to("farmer");
    // The gift and her words come from one talk: two seeds are in the bag and the box is open as
    // well.
    EXPECT_EQ(eng::jint64(rig.gs().inventory, "carrot_seed", 0), seeds + 2);
    EXPECT_EQ(rig.count("Rue gives you 2 carrot seed."), 1u);
    EXPECT_TRUE(rig.talk_box().is_open());
    EXPECT_EQ(rig.talk_box().speaker(), "Rue");
    rig.talk_box().close();
    // Forgets the first gift's message, so that the count of 0 below speaks of the second talk.
    rig.said.clear();
    rig.w().parts.talk().talk_to("farmer");
    EXPECT_EQ(eng::jint64(rig.gs().inventory, "carrot_seed", 0), seeds + 2);
    EXPECT_EQ(rig.count("Rue gives you 2 carrot seed."), 0u);
    EXPECT_TRUE(rig.talk_box().is_open());
}

}  // namespace
