/*
 * Checks the part of GameState that deals with the bag: gaining and losing items, what that does
 * to the held weapon and worn armour, and then reforging, coins, potions, food and bird nests. The
 * tests build a Bag, which is a new game over a copy of the shipped data with a few tables
 * replaced. Its log records the game's events as lines, so a test can compare their exact order as
 * well as the state. Clearing the log after the setup keeps only what the tested call reported.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "core/combat.hpp"
#include "core/game_state.hpp"
#include "core/state/state_fixture.hpp"
#include "core/unlocks.hpp"
#include "support/rng_probe.hpp"

using eng::Json;
using Lines = std::vector<std::string>;
using test::StateFixture;

namespace {

// Several entries lack something on purpose of a case below: stick has no tier, helm_plain no set,
// and ring has a slot that is not worn. The id ghost must stay out of this table, because the
// tests use it for an unknown item.
const char* ITEMS = R"({
  "sword1": {"name": "Sword one", "kind": "weapon", "tier": 1},
  "sword2": {"name": "Sword two", "kind": "weapon", "tier": 2},
  "sword3": {"name": "Sword three", "kind": "weapon", "tier": 3},
  "sword3b": {"name": "Other three", "kind": "weapon", "tier": 3},
  "stick": {"name": "Stick", "kind": "weapon"},
  "helm1": {"name": "Copper helm", "kind": "armor", "slot": "head", "tier": 1, "set": "copper"},
  "helm2": {"name": "Iron helm", "kind": "armor", "slot": "head", "tier": 2, "set": "iron"},
  "helm_plain": {"name": "Plain helm", "kind": "armor", "slot": "head", "tier": 2},
  "plate1": {"name": "Copper plate", "kind": "armor", "slot": "body", "tier": 1, "set": "copper"},
  "legs1": {"name": "Copper legs", "kind": "armor", "slot": "legs", "tier": 1, "set": "copper"},
  "plate2": {"name": "Iron plate", "kind": "armor", "slot": "body", "tier": 2, "set": "iron"},
  "ring": {"name": "Ring", "kind": "armor", "slot": "finger", "tier": 5},
  "axe": {"name": "Axe", "kind": "tool", "tool": "axe", "tier": 1},
  "bucket": {"name": "Bucket", "kind": "tool", "uses": 3},
  "bird_nest": {"name": "Bird nest", "kind": "material"},
  "seed": {"name": "Seed", "kind": "material"},
  "bread": {"name": "Bread", "kind": "food", "heal": 6},
  "red": {"name": "Red", "kind": "potion", "heal": 5},
  "blue": {"name": "Blue", "kind": "potion", "mp": 50},
  "might": {"name": "Might", "kind": "potion", "boost": {"hit": 3, "acc": 0.1}},
  "focus": {"name": "Focus", "kind": "potion", "boost": {"acc": 0.2, "s": 30}}
})";

// The weights 3, 1 and 0 make seed the usual find, ghost a rarer one and sword1 impossible. The
// count of seeds is written high end first, and it must still be drawn from 2 to 4.
const char* UNLOCKS = R"({
  "list": [],
  "reforge": {"max_stars": 3, "bonus_per_star": 0.02, "armor_star_tier": 2},
  "bird_nests": {"nest": [{"item": "seed", "w": 3, "n": [4, 2]}, {"item": "ghost", "w": 1},
                          {"item": "sword1", "w": 0}]}
})";

const char* START = R"({"monster": "sprigg", "level": 5, "items": {}, "coins": 0})";

// Holds the data copy; a base of its own so that it exists before the state reads it.
struct BagDir {
    // Bases are built in the order they are listed, so Bag must name BagDir before StateFixture.
    // They are destroyed in reverse, so the folder also outlives the state.
    test::TempDir dir;
};

// A fresh character over the fixture items, with the log listening.
struct Bag : BagDir, StateFixture {
    explicit Bag(const char* unlocks = UNLOCKS)
        : StateFixture(shipped_copy(dir, {{"items.json", ITEMS}, {"unlocks.json", unlocks}, {"start.json", START}, {"achievements.json", "{}"}, {"tasks.json", "{}"}})) {
        // The order matters: new_game sets up the character, then the bag is emptied, and record
        // comes last so that none of this reaches the log. With achievements and tasks empty, no
        // entry of theirs can add lines to it later.
        gs().new_game();
        gs().inventory = Json::object();
        record();
    }
    std::string slot(const char* s) { return eng::jstr(gs().armor, s); }
    // Gives 0 both for a missing entry and for one that holds zero, so tests that care about the
    // difference ask contains.
    int64_t count(const char* id) { return eng::jint64(gs().inventory, id, 0); }
};

TEST(BagAddItem, EquipsAndUnequipsByTheRules) {
    struct Case {
        const char* what;
        std::function<void(GameState&)> before;  // not logged
        std::function<void(GameState&)> act;
        Lines log;
        const char* weapon;
        const char* head;
    };
    // The ids are captured by value, because the returned function is called after the parameter
    // is gone.
    auto give = [](std::vector<std::string> ids) {
        return [ids](GameState& g) {
            for (const auto& id : ids) g.add_item(id);
        };
    };
    // A new piece replaces the old one only if its tier is higher; an equal one stays in the bag.
    // A change of weapon adds no line of its own to the log, while a change of armour adds two
    // after the item's lines. Removing items never logs item_gained in these cases.
    const Case cases[] = {
        {"tier 2 while holding tier 3", give({"sword3"}), give({"sword2"}),
         {"inventory_changed", "item_gained sword2 1"}, "sword3", ""},
        {"another tier 3 while holding tier 3", give({"sword3"}), give({"sword3b"}),
         {"inventory_changed", "item_gained sword3b 1"}, "sword3", ""},
        {"tier 3 while holding tier 2", give({"sword2"}), give({"sword3"}),
         {"inventory_changed", "item_gained sword3 1"}, "sword3", ""},
        {"a weapon without a tier when none is held", give({}), give({"stick"}),
         {"inventory_changed", "item_gained stick 1"}, "stick", ""},
        {"a held weapon the table lacks counts tier 0", [](GameState& g) { g.weapon = "ghost"; }, give({"stick"}),
         {"inventory_changed", "item_gained stick 1"}, "stick", ""},
        {"first helm for an empty head: worn quietly", give({}), give({"helm1"}),
         {"inventory_changed", "item_gained helm1 1", "armor_changed", "look_changed"}, "", "helm1"},
        {"a lower helm stays in the bag", give({"helm2"}), give({"helm1"}),
         {"inventory_changed", "item_gained helm1 1"}, "", "helm2"},
        {"an equal helm stays in the bag", give({"helm2"}), give({"helm_plain"}),
         {"inventory_changed", "item_gained helm_plain 1"}, "", "helm2"},
        {"a higher helm goes on", give({"helm1"}), give({"helm2"}),
         {"inventory_changed", "item_gained helm2 1", "armor_changed", "look_changed"}, "", "helm2"},
        {"armour for no slot", give({}), give({"ring"}), {"inventory_changed", "item_gained ring 1"}, "", ""},
        {"an unknown item is counted, never worn", give({}), give({"ghost"}),
         {"inventory_changed", "item_gained ghost 1"}, "", ""},
        {"bought goods still equip", [](GameState& g) { g.buying = true; }, give({"sword1", "helm1"}),
         {"inventory_changed", "item_gained sword1 1", "inventory_changed", "item_gained helm1 1", "armor_changed",
          "look_changed"},
         "sword1", "helm1"},
        {"the last held sword leaves", give({"sword1"}), [](GameState& g) { g.add_item("sword1", -1); },
         {"inventory_changed"}, "", ""},
        {"one of two held swords leaves", give({"sword1", "sword1"}), [](GameState& g) { g.add_item("sword1", -1); },
         {"inventory_changed"}, "sword1", ""},
        {"the last worn helm is sold", give({"helm1"}), [](GameState& g) { g.add_item("helm1", -3); },
         {"inventory_changed", "armor_changed", "look_changed"}, "", ""},
        {"n = 0 for what is held but not in the bag",
         [](GameState& g) {
             // Written directly instead of through add_item, so the bag holds neither piece.
             g.weapon = "sword2";
             g.armor["head"] = "helm1";
         },
         [](GameState& g) {
             // Adding 0 gains nothing, but it still compares the bag with what is in use: a piece
             // held or worn with none in the bag is dropped.
             g.add_item("sword2", 0);
             g.add_item("helm1", 0);
         },
         {"inventory_changed", "inventory_changed", "armor_changed", "look_changed"}, "", ""},
        {"n = 0 for what is in the bag changes nothing", give({"sword1"}), [](GameState& g) { g.add_item("sword1", 0); },
         {"inventory_changed"}, "sword1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for each case, so no weapon or helm carries over from the one before.
        Bag b;
        c.before(b.gs());
        b.log.clear();
        c.act(b.gs());
        EXPECT_EQ(b.log.lines, c.log);
        EXPECT_EQ(b.gs().weapon, c.weapon);
        EXPECT_EQ(b.slot("head"), c.head);
    }
}

TEST(BagAddItem, CountsSaturateAndGainsAreFound) {
    Bag b;
    GameState& g = b.gs();
    g.buying = true;
    g.add_item("seed", 2);
    // The item was gained while buying was set, so bought goods count as found too.
    EXPECT_TRUE(eng::jbool(g.found_items, "seed"));
    g.buying = false;
    g.add_item("seed", -5);
    // Taking 5 from 2 removes the entry itself; it does not stay at zero or go negative.
    EXPECT_FALSE(g.inventory.contains("seed"));
    g.add_item("ghost", std::numeric_limits<int64_t>::max());
    // A plain sum would overflow int64_t, so the count has to stop at the maximum.
    g.add_item("ghost", 10);
    EXPECT_EQ(b.count("ghost"), std::numeric_limits<int64_t>::max());
    g.add_item("gone", -1);  // taking what is not there leaves no entry and finds nothing
    EXPECT_FALSE(g.inventory.contains("gone"));
    EXPECT_FALSE(g.found_items.contains("gone"));
}

TEST(BagWear, WearTakeOffAndRefusals) {
    Bag b;
    GameState& g = b.gs();
    g.add_item("helm1");
    g.add_item("helm2");
    b.log.clear();
    // helm2 is already on, because add_item chose the higher tier. wear follows the player's
    // choice and takes the lower helm.
    EXPECT_TRUE(g.wear("helm1"));
    EXPECT_EQ(b.log.lines, (Lines{"armor_changed", "look_changed", "message You put on the Copper helm."}));
    b.log.clear();
    // None of these is in the bag. plate1 shows that a piece with a proper slot is still refused
    // when it is not owned.
    for (const char* id : {"ghost", "plate1", "ring", "sword1", "seed"}) EXPECT_FALSE(g.wear(id)) << id;
    // With the ring in the bag, the next refusal can only come from its slot.
    g.add_item("ring");
    b.log.clear();
    EXPECT_FALSE(g.wear("ring"));
    EXPECT_TRUE(b.log.lines.empty());
    EXPECT_EQ(b.slot("head"), "helm1");

    // take_off returns the id it removed, or an empty string for an empty or unknown slot, and
    // then logs nothing. Unlike wear, it sends no message.
    EXPECT_EQ(g.take_off("head"), "helm1");
    EXPECT_EQ(b.log.lines, (Lines{"armor_changed", "look_changed"}));
    EXPECT_EQ(b.count("helm1"), 1);  // the piece stays in the bag
    b.log.clear();
    EXPECT_EQ(g.take_off("head"), "");
    EXPECT_EQ(g.take_off("finger"), "");
    EXPECT_TRUE(b.log.lines.empty());
    // Compares the whole object, so the refused finger slot must not have left an entry behind.
    EXPECT_EQ(g.armor, GameState::empty_armor());
}

TEST(BagArmor, SetsTierAndPercent) {
    struct Case { const char* head; const char* body; const char* legs; std::vector<std::string> sets; };
    const Case cases[] = {
        {"helm1", "plate1", "legs1", {"copper"}},
        {"helm_plain", "plate1", "legs1", {}},  // a piece without a set
        {"helm2", "plate1", "legs1", {}},       // two sets
        {"", "plate1", "legs1", {}},            // an empty slot
        {"ghost", "plate1", "legs1", {}},       // an unknown piece
    };
    Bag b;
    GameState& g = b.gs();
    for (const Case& c : cases) {
        // The slots are written directly while the bag is empty, so the sets, tier and percent
        // below depend on what is worn and not on what is owned.
        g.armor = {{"head", c.head}, {"body", c.body}, {"legs", c.legs}};
        EXPECT_EQ(g.armor_sets_worn(), c.sets) << c.head;
    }
    g.armor = {{"head", "helm1"}, {"body", "plate2"}, {"legs", "ghost"}};
    // Tier 1 for the helm and 2 for the plate; the unknown legs add 0.
    EXPECT_EQ(g.armor_tier(), 3);
    g.stars = {{"helm1", 2}, {"ghost", 3}};
    // The helm gives its tier 1 plus 2 stars at 2 tiers each, and the plate gives 2, which makes
    // 7. The stars of the unknown piece add nothing.
    EXPECT_EQ(g.armor_tier(), 1 + 2 * 2 + 2);  // stars count twice the armour star tier
    EXPECT_EQ(g.armor_percent(), int(std::round(100 * Combat::armor_reduce(7, b.data().combat))));
    // The check above takes its expected value from the same formula, so it would also pass if
    // both sides were 0. This one rules that out.
    EXPECT_GT(g.armor_percent(), 0);
    g.armor = GameState::empty_armor();
    EXPECT_EQ(g.armor_tier(), 0);
    EXPECT_EQ(g.armor_percent(), 0);
}

TEST(BagWeapon, BestWeaponFollowsBagOrderAndStarBonuses) {
    Bag b;
    GameState& g = b.gs();
    EXPECT_EQ(g.best_weapon(), "");
    // Two swords share the top tier and the first in the bag wins, so the result depends on the
    // bag keeping the order in which items were added.
    g.inventory = {{"seed", 1}, {"sword1", 1}, {"sword3", 1}, {"sword2", 4}, {"sword3b", 1}, {"stick", 1}};
    EXPECT_EQ(g.best_weapon(), "sword3");
    g.add_item("sword3", -1);
    EXPECT_EQ(g.best_weapon(), "sword3b");
    g.add_item("sword3", 1);  // back at the end of the bag
    EXPECT_EQ(g.best_weapon(), "sword3b");
    // An entry with a count of zero is not a weapon the player has, so it is passed over.
    g.inventory["sword3b"] = 0;
    EXPECT_EQ(g.best_weapon(), "sword3");

    g.weapon = "";
    EXPECT_EQ(g.weapon_tier(), 0);
    EXPECT_DOUBLE_EQ(g.weapon_star_bonus(), 0.0);
    g.weapon = "sword2";
    // Two stars at 0.02 each make 0.04. The 9 stars of the axe are above the maximum of 3 and
    // count as 3.
    g.stars = {{"sword2", 2}, {"axe", 9}};
    EXPECT_EQ(g.weapon_tier(), 2);
    EXPECT_NEAR(g.weapon_star_bonus(), 0.04, 1e-12);
    EXPECT_NEAR(g.tool_star_bonus("axe"), 0.06, 1e-12);  // stars cut to the maximum
    EXPECT_DOUBLE_EQ(g.tool_star_bonus(""), 0.0);
    g.perks = {{"smithing", {{"50", "sm_star_temper"}}}};
    // The perk lifts the same two stars from 0.04 to 0.05.
    EXPECT_NEAR(g.weapon_star_bonus(), 0.05, 1e-12);
    g.weapon = "ghost";
    EXPECT_EQ(g.weapon_tier(), 0);
}

TEST(BagReforge, StarsUpToTheMaximumAndRefusals) {
    Bag b;
    GameState& g = b.gs();
    // The bucket is refused although it is a tool like the axe: it has uses and no tier.
    for (const char* id : {"ghost", "seed", "bucket", "bread"}) EXPECT_EQ(g.reforge(id), -1) << id;
    // The bag is empty and the purse holds nothing, so reforge itself does not ask whether the
    // item is owned or paid for.
    EXPECT_EQ(g.reforge("sword1"), 1);
    EXPECT_EQ(g.reforge("sword1"), 2);
    EXPECT_EQ(g.reforge("sword1"), 3);
    EXPECT_EQ(g.reforge("sword1"), -1);
    EXPECT_EQ(g.reforge("axe"), 1);
    EXPECT_EQ(g.reforge("helm1"), 1);
    EXPECT_EQ(g.stars, (Json{{"sword1", 3}, {"axe", 1}, {"helm1", 1}}));
    // Three stars on the sword and one each on the axe and the helm make 5; the refused calls are
    // not counted.
    EXPECT_EQ(eng::jint(g.stats, "reforged"), 5);
}

TEST(BagCoins, NeverBelowZeroAndOnlyGainsEarn) {
    struct Case { int64_t purse, n, coins, earned; };
    const int64_t top = std::numeric_limits<int64_t>::max();
    // The last case caps the purse, which grows by only 1, but the full gain of 10 still counts as
    // earned. A loss earns nothing, even when it is cut short at zero.
    const Case cases[] = {
        {20, -50, 0, 0}, {20, -5, 15, 0}, {0, 30, 30, 30}, {5, 0, 5, 0}, {top - 1, 10, top, 10},
    };
    for (const Case& c : cases) {
        Bag b;
        b.gs().coins = c.purse;
        b.gs().add_coins(c.n);
        EXPECT_EQ(b.gs().coins, c.coins) << c.purse << " " << c.n;
        EXPECT_EQ(eng::jint64(b.gs().stats, "coins_earned"), c.earned);
        // The event is sent once per call, even when the amount is 0 and the purse stays the same.
        EXPECT_EQ(b.log.lines, Lines{"coins_changed"});
    }
}

TEST(BagPotions, DrinkHealsRefillsAndBoostsRestart) {
    Bag b;
    GameState& g = b.gs();
    const Json& items = b.data().items;
    g.hp = 1;
    g.drink(items["red"]);
    // The potion heals 5 from 1 hp. The maximum comes from the game's rules, so the expected value
    // allows for one below 6.
    EXPECT_EQ(g.hp, std::min(6, g.max_hp()));
    g.mp = 1;
    g.drink(items["blue"]);
    // The potion gives 50, more than the room left, and the refill stops at the maximum.
    EXPECT_DOUBLE_EQ(g.mp, g.max_mp());

    EXPECT_EQ(g.boost_hit(), 0);
    g.play_seconds = 100;
    g.drink(items["might"]);
    EXPECT_EQ(g.boost, (Json{{"hit", 3}, {"acc", 0.1}, {"until", 160.0}}));  // 60 s by default
    g.play_seconds = 110;
    EXPECT_EQ(g.boost_hit(), 3);
    // The first boost would have run until 160. The new one starts at 110 and lasts 30 seconds, so
    // it ends at 140, and the hit bonus is lost at once because boosts are not merged.
    g.drink(items["focus"]);  // replaces the running boost
    EXPECT_EQ(g.boost_hit(), 0);
    EXPECT_DOUBLE_EQ(g.boost_acc(), 0.2);
    g.play_seconds = 139.99;
    EXPECT_DOUBLE_EQ(g.boost_acc(), 0.2);
    g.play_seconds = 140;
    // The end time itself is already outside the boost: 139.99 still counts and 140 does not.
    EXPECT_DOUBLE_EQ(g.boost_acc(), 0.0);

    g.play_seconds = 0;
    g.drink(items["might"]);
    g.play_seconds = 60;  // exactly "until"
    EXPECT_EQ(g.boost_hit(), 0);
    g.drink(Json{{"boost", Json::object()}});  // an empty boost is none
    // Had the empty boost been taken as a real one, the end would have moved to 120.
    EXPECT_EQ(g.boost["until"], 60.0);
}

TEST(BagFood, LeadMultiplierAndFoodPerk) {
    const Json bread = {{"heal", 6}};
    EXPECT_EQ(GameState::food_heal(bread, 1.0, 0.0), 6);
    EXPECT_EQ(GameState::food_heal(bread, 1.25, 0.0), 8);  // 7.5 rounds up
    // The heal is multiplied first and the bonus added after: 6 x 1.5 = 9, plus 2 from 2.9, makes
    // 11.
    EXPECT_EQ(GameState::food_heal(bread, 1.5, 2.9), 11);  // the whole part of the bonus
    EXPECT_EQ(GameState::food_heal(Json::object(), 2.0, 0.0), 0);

    Bag b;
    b.gs().party.clear();  // no lead monster: its traits lend nothing
    EXPECT_EQ(b.gs().food_heal(b.data().items["bread"]), 6);
    b.gs().perks = {{"hitpoints", {{"25", "hp_hearty_eater"}}}};
    // The perk turns the 6 of the bread into 8, this time read from the state and not passed in.
    EXPECT_EQ(b.gs().food_heal(b.data().items["bread"]), 8);
}

TEST(BagNest, OpensByWeightAndSpendsOnlyOnAKnownItem) {
    // The same text that Bag uses by default, so a direct call to Unlocks::open_nest can foretell
    // what the game will draw.
    const Json table = Json::parse(UNLOCKS);
    auto picks = [&](const char* id) {
        // The returned check draws from the generator it is given, so it must get one of its own
        // and not the one used in the test.
        return [&, id](eng::Rng& r) { return eng::jstr(Unlocks::open_nest(table, r), "item") == id; };
    };
    {
        Bag b;
        GameState& g = b.gs();
        eng::Rng rng(1);
        EXPECT_EQ(g.open_nest(rng), Json::object());  // no nest: nothing drawn
        // The generator must be as it was when seeded with 1, so the bag is checked before
        // anything is drawn.
        EXPECT_EQ(test::draws_taken(rng, 1), 0);
    }
    // The first few seeds that land on the seed entry; its count is drawn from [2, 4].
    std::vector<uint64_t> seeds;
    // The seeds are searched for and not written down, so they stay right if the weights or the
    // drawing change.
    for (uint64_t s = 1; seeds.size() < 4; ++s) {
        eng::Rng r(s);
        if (picks("seed")(r)) seeds.push_back(s);
    }
    for (uint64_t seed : seeds) {
        Bag b;
        GameState& g = b.gs();
        g.add_item("bird_nest", 2);
        b.log.clear();
        // Two generators with the same seed. Equal results show that the game makes the same draws
        // as the direct call, with none of its own before them.
        eng::Rng rng(seed), mirror(seed);
        const Json want = Unlocks::open_nest(table, mirror);
        const Json got = g.open_nest(rng);
        EXPECT_EQ(got, want);
        const int n = got["n"];
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 4);
        EXPECT_EQ(b.count("bird_nest"), 1);
        EXPECT_EQ(b.count("seed"), n);
        EXPECT_EQ(eng::jint(g.stats, "nests_opened"), 1);
        // Only the last line is compared, because the bag's own changes are logged before the
        // message. The text uses the name from the item table and not the id.
        EXPECT_EQ(b.log.lines.back(), "message You open the nest: " + std::to_string(n) + " Seed.");
    }
    {
        Bag b;
        GameState& g = b.gs();
        g.add_item("bird_nest", 1);
        // A seed whose draw lands on the item that the table lacks.
        const uint64_t seed = test::seed_where(picks("ghost"));
        eng::Rng rng(seed);
        b.log.clear();
        EXPECT_EQ(g.open_nest(rng), Json::object());  // an item the table lacks spends nothing
        EXPECT_EQ(b.count("bird_nest"), 1);
        EXPECT_TRUE(b.log.lines.empty());
    }
    {
        // Neither weight is above zero, so no entry can be drawn, and the nest must stay in the
        // bag.
        Bag b(R"({"bird_nests": {"nest": [{"item": "seed", "w": 0}, {"item": "seed", "w": -2}]}})");
        GameState& g = b.gs();
        g.add_item("bird_nest", 1);
        eng::Rng rng(3);
        EXPECT_EQ(g.open_nest(rng), Json::object());
        EXPECT_EQ(b.count("bird_nest"), 1);
    }
}

}  // namespace
