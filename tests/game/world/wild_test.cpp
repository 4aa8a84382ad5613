// The wild monsters' rules over a map record, a fake world and a seeded Rng.
#include <gtest/gtest.h>

#include "core/champions.hpp"
#include "core/mon_variants.hpp"
#include "world/wild.hpp"

namespace {

using eng::Json;

// G and X belong to the meadow zone although one is a door and the other solid, so a zone's cell
// list can hold cells that no monster may be put on.
const Json LEGEND = Json::parse(R"({
  ".": {"name": "grass"}, "#": {"name": "wall", "solid": true}, "1": {"name": "door", "door": "1"},
  "g": {"name": "tall grass", "zone": "meadow"}, "m": {"name": "marsh", "zone": "marsh"},
  "G": {"name": "grass door", "zone": "meadow", "door": "2"},
  "X": {"name": "wet rock", "zone": "meadow", "solid": true},
  "@": {"name": "spawn", "spawn": true}
})");

// The species "nobody", which later tests name, is left out on purpose: it stands for an id the
// tables do not know.
const Json MONSTERS = Json::parse(R"({
  "sprigg": {"name": "Sprigg", "type": "leaf", "hp": 45, "atk": 49, "def": 49, "spd": 45, "moves": ["tackle"]},
  "puddlet": {"name": "Puddlet", "type": "water", "hp": 44, "atk": 48, "def": 65, "spd": 43, "moves": ["bubble"]}
})");

const Json NO_TRAITS = Json::object();

// The model asks through these overrides, so a test changes the player's cell or level between two
// calls by writing the field.
struct FakeWorld : WildWorld {
    MapRecord m;
    Cell player{0, 0};
    int you_level = 1;
    double mult = 1.0;
    const MapRecord& map() const override { return m; }
    Cell player_cell() const override { return player; }
    int you() const override { return you_level; }
    double variant_mult() const override { return mult; }
};

// Counts are enough for the placed, removed and moved events; banners keep their text because the
// boss tests compare the wording.
struct Heard : WildEvents {
    std::vector<std::string> banners;
    int placed_n = 0, removed_n = 0, moved_n = 0;
    void placed(Cell, const WildRecord&) override { ++placed_n; }
    void removed(Cell, const WildRecord&, bool) override { ++removed_n; }
    void moved(Cell, Cell, eng::Vec2i) override { ++moved_n; }
    void banner(const std::string& t) override { banners.push_back(t); }
};

// The model works on these tables, not on a snapshot: RankRules sets no_champions after make() and
// expects the next spawn to obey it. The model is declared last, so it is destroyed before the
// world, listener and generator it was given.
struct Rig {
    Json encounters = Json::parse(R"({
      "meadow": {"monsters": ["sprigg", "puddlet"], "max": 2, "levels": [2, 5], "respawn_s": 20},
      "marsh": {"monsters": ["puddlet"], "max": 1, "levels": [5, 9], "respawn_s": 30}
    })");
    Json champions = Json::parse(R"({"champion": {"chance": 0}, "bosses": {}})");
    Json combat = Json::object();
    Json variants = Json::object();
    FakeWorld world;
    Heard heard;
    eng::Rng rng{7};
    std::unique_ptr<WildModel> model;

    explicit Rig(const std::string& map_text) { set_map(map_text); }
    // This swaps the map record only. The model's zone lists follow when the test calls
    // rebuild_zones() or refresh().
    void set_map(const std::string& text) { world.m = MapLoader::parse(text, LEGEND, false); }
    // Zones are built but start() is not called, so the model begins without monsters and a test
    // knows each one it places.
    WildModel& make() {
        model = std::make_unique<WildModel>(
            WildTables{encounters, champions, combat, MonTables{MONSTERS, NO_TRAITS, variants}}, world, rng, &heard);
        model->rebuild_zones();
        return *model;
    }
};

}  // namespace

// In the row gXGgg the cells are x = 1 to 5: 2 is solid, 3 a door, 4 the player's and 5 taken,
// which leaves x = 1. A draw hits it one time in five, so 30 misses in a row are possible and NONE
// must be accepted too.
TEST(WildFreeCell, NeverPicksAnUnusableCell) {
    // One usable meadow cell among a solid one, a door, the player's and a taken one.
    Rig r("######\n#gXGgg\n######\n");
    r.world.player = {4, 1};
    WildModel& w = r.make();
    w.place({5, 1}, "meadow", Monster::make("sprigg", 2, {}, {MONSTERS, NO_TRAITS, r.variants}, r.rng));
    for (int i = 0; i < 40; ++i) {
        const Cell c = w.free_cell("meadow");
        ASSERT_TRUE((c == Cell{1, 1}) || (c == WildModel::NONE)) << c.x << "," << c.y;
    }
    // A zone of only unusable cells misses 30 times; an unknown zone has no cells.
    r.world.player = {1, 1};
    // The player now covers x = 1 and this monster x = 4, so all five meadow cells are blocked.
    w.place({4, 1}, "meadow", Monster::make("sprigg", 2, {}, {MONSTERS, NO_TRAITS, r.variants}, r.rng));
    EXPECT_EQ(w.free_cell("meadow"), WildModel::NONE);
    EXPECT_EQ(w.free_cell("nowhere"), WildModel::NONE);
}

// The test replays the spawn with a second generator of the same seed. Adding, dropping or
// reordering a draw in spawn() changes what every later draw gives, and this test then fails.
TEST(WildSpawn, DrawsInTheDocumentedOrder) {
    Rig r("######\n#gggg#\n#gggg#\n######\n");
    r.champions = Json::parse(R"({"champion": {"chance": 1.0, "chance_overlevel": 1.0}})");
    WildModel& w = r.make();
    const uint64_t seed = 99;
    // Seeding comes after make(), so nothing drawn while the model was set up can shift the
    // sequence.
    r.rng.set_seed(seed);
    const Cell c = w.spawn("meadow");
    ASSERT_TRUE(c.valid());

    // The same draws by hand: cell, species, level, genes, champion roll.
    eng::Rng again(seed);
    const std::vector<Cell>& cells = w.zone_cells("meadow");
    // One draw is enough here: all eight meadow cells are free and the player stands at (0,0), so
    // the first pick cannot be rejected.
    const Cell want = cells[size_t(again.index(int64_t(cells.size())))];
    const std::vector<std::string> species{"sprigg", "puddlet"};
    const std::string id = species[size_t(again.index(2))];
    const int level = again.randi_range(2, 5);
    // The genes come out of the generator passed in, so this call has to sit between the level and
    // the champion roll.
    MonsterPtr m = Monster::make(id, level, {}, {MONSTERS, NO_TRAITS, r.variants}, again);
    // The comparison holds for any roll; the line is here to consume the draw that spawn() makes
    // even at chance 1.0.
    EXPECT_LT(again.randf(), 1.0);
    EXPECT_EQ(c, want);
    const WildRecord* rec = w.at(c);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->mon->id, id);
    EXPECT_EQ(rec->mon->rank_id(), "champion");
    EXPECT_EQ(rec->mon->variant_id(), "");  // a champion rolls no variant
    // Both generators stand at the same place afterwards.
    EXPECT_EQ(r.rng.next_u64(), again.next_u64());
}

// Every chance is 1.0, so the outcome depends on the rank rules and not on the seed.
TEST(WildSpawn, RankRules) {
    Rig r("#######\n#ggggg#\n#ggggg#\n#######\n");
    r.champions = Json::parse(R"({"champion": {"chance": 1.0, "chance_overlevel": 1.0},
        "bosses": {"meadow": {"monster": "sprigg", "name": "Old One", "level": 8}}})");
    r.variants = Json::parse(R"({"order": ["giant"], "variants": {"giant": {"label": "Giant", "chance": 1.0}}})");
    WildModel& w = r.make();
    // "plain" is never a champion and may take a variant.
    const WildRecord* plain = w.at(w.spawn("meadow", "plain"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->mon->rank_id(), "");
    EXPECT_EQ(plain->mon->variant_id(), "giant");
    // A rolled champion has no variant.
    const WildRecord* champ = w.at(w.spawn("meadow"));
    ASSERT_TRUE(champ);
    EXPECT_EQ(champ->mon->rank_id(), "champion");
    EXPECT_EQ(champ->mon->variant_id(), "");
    // no_champions holds even at chance 1.
    r.encounters["meadow"]["no_champions"] = true;
    // This is the third ordinary monster in a zone whose max is 2: spawn() itself does not stop at
    // the max.
    EXPECT_EQ(w.at(w.spawn("meadow"))->mon->rank_id(), "");
    // The boss never rolls a variant and is announced.
    r.world.you_level = 10;
    // The table says level 8 but the player is level 10, and the boss comes out at 13, three above
    // the player.
    const WildRecord* boss = w.at(w.spawn_boss("meadow"));
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->mon->rank_id(), "boss");
    EXPECT_EQ(boss->mon->variant_id(), "");
    EXPECT_EQ(boss->mon->name, "Old One");
    // One banner after four spawns also shows that the champion was not announced.
    ASSERT_EQ(r.heard.banners.size(), 1u);
    EXPECT_EQ(r.heard.banners[0], "Boss nearby: Old One  Lv13");
}

// NONE and TOO_WEAK are separate results because only the second leaves a retry behind.
TEST(WildSpawnBoss, ResultCases) {
    Rig r("#####\n#ggg#\n#####\n");
    r.champions = Json::parse(R"({"bosses": {"meadow": {"monster": "sprigg", "name": "Old One", "level": 8},
        "marsh": {"monster": "nobody", "level": 3}}})");
    WildModel& w = r.make();
    EXPECT_EQ(w.spawn_boss("nowhere"), WildModel::NONE);  // no boss for the zone
    EXPECT_EQ(w.spawn_boss("marsh"), WildModel::NONE);    // unknown species
    // Too weak: 1 < 8 - 4, a 30 s retry is queued.
    EXPECT_EQ(w.spawn_boss("meadow"), WildModel::TOO_WEAK);
    // A size of one also proves that the two NONE results above queued nothing. The 30 s is not
    // the meadow's respawn_s, which is 20.
    ASSERT_EQ(w.queue().size(), 1u);
    EXPECT_TRUE(w.queue()[0].boss);
    EXPECT_DOUBLE_EQ(w.queue()[0].left, 30);
    // Forced, it appears; a second one does not.
    const Cell c = w.spawn_boss("meadow", true);
    // The player is still level 1, so it is the force flag that skips the level check.
    ASSERT_TRUE(c.valid());
    EXPECT_EQ(w.boss_cell("meadow"), c);
    EXPECT_EQ(w.spawn_boss("meadow", true), WildModel::NONE);
    // The early entry comes due while the boss stands: dropped, no retry.
    w.tick_queue(30);
    EXPECT_TRUE(w.queue().empty());
    EXPECT_EQ(w.count(), 1u);
}

TEST(WildQueue, NewEntriesWaitAndAStandingBossDropsItsEntry) {
    Rig r("#####\n#g###\n#####\n");
    r.champions = Json::parse(R"({"bosses": {"meadow": {"monster": "sprigg", "level": 1}}})");
    WildModel& w = r.make();
    r.world.player = {1, 1};  // the zone's one cell is taken: every spawn fails
    // Removing from an empty cell must not queue a respawn, or the zone would gain a monster it
    // never lost.
    w.remove({1, 1});         // nothing there: nothing queued
    EXPECT_TRUE(w.queue().empty());
    // The cell (3,3) lies below the three-row map. place() takes it as given, which allows a
    // monster here while the zone's one cell stays blocked.
    w.place({3, 3}, "meadow", Monster::make("sprigg", 2, {}, {MONSTERS, NO_TRAITS, r.variants}, r.rng));
    w.remove({3, 3});
    ASSERT_EQ(w.queue().size(), 1u);
    EXPECT_DOUBLE_EQ(w.queue()[0].left, 20);
    // The entry of 20 s is due after 25 s and the spawn fails. If the new entry were counted down
    // in the same pass it would stand at -20 instead of 5.
    w.tick_queue(25);  // fails: a 5 s retry, not counted down in the same pass
    ASSERT_EQ(w.queue().size(), 1u);
    EXPECT_DOUBLE_EQ(w.queue()[0].left, 5);
    // A killed boss waits the boss section's respawn_s.
    r.world.player = {0, 0};
    ASSERT_TRUE(w.spawn_boss("meadow").valid());
    w.remove(w.boss_cell("meadow"), true);
    // No tick ran since, so the ordinary 5 s retry is still first and the boss's entry is appended
    // behind it.
    ASSERT_EQ(w.queue().size(), 2u);
    EXPECT_TRUE(w.queue()[1].boss);
    EXPECT_DOUBLE_EQ(w.queue()[1].left, 300);
}

// The column right of the meadow is open grass without a zone, so only the zone rule, not a wall,
// keeps the monster from leaving there.
TEST(WildWander, OneCellInsideTheZoneAndFrozenStays) {
    Rig r("#######\n#ggggg.\n#ggggg.\n#######\n");
    WildModel& w = r.make();
    const Cell a{3, 1};
    w.place(a, "meadow", Monster::make("sprigg", 2, {}, {MONSTERS, NO_TRAITS, r.variants}, r.rng));
    for (int i = 0; i < 200; ++i) {
        const Cell before = w.cells()[0];
        w.wander();
        const Cell after = w.cells()[0];
        EXPECT_LE(std::abs(after.x - before.x) + std::abs(after.y - before.y), 1);
        EXPECT_EQ(r.world.m.zones.get(after, ""), "meadow");
    }
    // Without this a monster that never moved would pass the loop above.
    EXPECT_GT(r.heard.moved_n, 0);
    const Cell now = w.cells()[0];
    w.freeze(now, true);
    for (int i = 0; i < 50; ++i) w.wander();
    EXPECT_EQ(w.cells()[0], now);
}

// Records are keyed by cell, so a monster that steps right gets a later key and a pass over the
// live records could meet it again.
TEST(WildWander, ARekeyedMonsterMovesOncePerPass) {
    // A row of monsters each with room to the right: none moves two cells in one pass.
    Rig r("##########\n#gggggggg#\n##########\n");
    WildModel& w = r.make();
    // The levels 3 to 6 are all different and serve as identities, since the cell changes with
    // each move.
    for (int x = 1; x <= 4; ++x)
        w.place({x, 1}, "meadow", Monster::make("sprigg", 2 + x, {}, {MONSTERS, NO_TRAITS, r.variants}, r.rng));
    for (int pass = 0; pass < 50; ++pass) {
        std::map<int, int> before;
        for (const auto& [c, rec] : w.records()) before[rec.mon->level] = c.x;
        w.wander();
        for (const auto& [c, rec] : w.records()) EXPECT_LE(std::abs(c.x - before[rec.mon->level]), 1);
    }
}

TEST(WildStranding, ReplacesWhatAnEditStranded) {
    Rig r("######\n#gggm#\n######\n");
    WildModel& w = r.make();
    const auto mon = [&] { return Monster::make("sprigg", 2, {}, {MONSTERS, NO_TRAITS, r.variants}, r.rng); };
    w.place({1, 1}, "meadow", mon());
    w.place({4, 1}, "marsh", mon());
    w.place({2, 1}, "meadow", mon());
    r.champions["bosses"] = Json::object();
    // (1,1) turns solid, (4,1) leaves its zone, (2,1) stays.
    r.set_map("######\n#Xggg#\n######\n");
    // refresh() must compare the standing monsters with the new map, as set_map() told the model
    // nothing.
    w.refresh();
    EXPECT_EQ(r.heard.removed_n, 2);
    ASSERT_TRUE(w.at({2, 1}));
    // The meadow one came back on a free meadow cell; the marsh has no cell left: a 5 s entry.
    EXPECT_EQ(w.count(), 2u);
    // The 5 s is the retry after a failed replacement; the marsh's own respawn_s would be 30.
    ASSERT_EQ(w.queue().size(), 1u);
    EXPECT_EQ(w.queue()[0].zone, "marsh");
    EXPECT_DOUBLE_EQ(w.queue()[0].left, 5);
    // A stranded boss comes back as an ordinary monster of its zone.
    r.set_map("######\n#gggg#\n######\n");
    w.rebuild_zones();
    // The rank is set by hand because the bosses table is empty and spawn_boss() would have
    // nothing to make.
    MonsterPtr boss = mon();
    boss->rank = "boss";
    w.place({3, 1}, "meadow", boss);
    r.set_map("######\n#ggXg#\n######\n");
    w.evict({3, 1});
    EXPECT_FALSE(w.at({3, 1}));
    EXPECT_FALSE(w.boss_cell("meadow").valid());
}

// hurt() returns true only for the blow that kills; a miss on an empty cell and a wound both give
// false.
TEST(WildHurt, KillsQueueAndEmptyCellsDoNothing) {
    Rig r("#####\n#ggg#\n#####\n");
    WildModel& w = r.make();
    EXPECT_FALSE(w.hurt({2, 1}, 5));
    w.place({2, 1}, "meadow", Monster::make("sprigg", 2, {}, {MONSTERS, NO_TRAITS, r.variants}, r.rng));
    const int hp = w.at({2, 1})->mon->hp;
    EXPECT_FALSE(w.hurt({2, 1}, hp - 1));
    EXPECT_EQ(w.at({2, 1})->mon->hp, 1);
    EXPECT_TRUE(w.hurt({2, 1}, 1));
    EXPECT_FALSE(w.at({2, 1}));
    // The kill queues the meadow's respawn_s of 20 just as remove() does.
    ASSERT_EQ(w.queue().size(), 1u);
    EXPECT_DOUBLE_EQ(w.queue()[0].left, 20);
}

// The levels 120 and -4 are swapped and clamped to 1 and 99, while a single number makes the zone
// unusable.
TEST(WildStart, BadZonesSpawnNothing) {
    Rig r("#######\n#ggggg#\n#mmmmm#\n#######\n");
    r.encounters = Json::parse(R"({
      "meadow": {"monsters": ["nobody", "sprigg"], "max": 3, "levels": [120, -4]},
      "marsh": {"monsters": ["puddlet"], "max": 3, "levels": [5]}
    })");
    WildModel& w = r.make();
    w.start();
    // Unknown species filtered out; levels ordered and clamped to 1..99.
    int lo = 0, hi = 0;
    std::vector<std::string> species;
    EXPECT_TRUE(w.zone_ok("meadow", &species, &lo, &hi));
    EXPECT_EQ(species, std::vector<std::string>{"sprigg"});
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 99);
    EXPECT_EQ(w.count(), 3u);
    for (const auto& [c, rec] : w.records()) EXPECT_EQ(rec.mon->id, "sprigg");
    // A zone without a two-number levels, or without known species, places nothing.
    EXPECT_FALSE(w.zone_ok("marsh"));
    // The levels are made valid first, so the next refusal can only come from the species list.
    // Its number 3 is skipped like an unknown name.
    r.encounters["marsh"]["levels"] = Json::array({5, 9});
    r.encounters["marsh"]["monsters"] = Json::array({"nobody", 3});
    EXPECT_FALSE(w.zone_ok("marsh"));
    EXPECT_EQ(w.spawn("marsh"), WildModel::NONE);
}

// At least three of the five spawns must fail, and at the start a failure leaves no retry, unlike
// one in tick_queue(). The count is an upper bound because random picks may miss a free cell.
TEST(WildStart, FewerCellsThanMaxQueuesNothing) {
    Rig r("####\n#gg#\n####\n");
    r.encounters["meadow"]["max"] = 5;
    WildModel& w = r.make();
    w.start();
    EXPECT_LE(w.count(), 2u);
    EXPECT_TRUE(w.queue().empty());
}

// d is the monster's level minus the player's. The cases sit on both sides of each band edge: -3
// and -2, 1 and 2, 4 and 5.
TEST(WildRules, TagColourBands) {
    const struct {
        int d;
        eng::Color c;
    } cases[] = {
        {-3, {0.55f, 0.95f, 0.5f, 1}}, {-2, {1.0f, 0.9f, 0.4f, 1}}, {1, {1.0f, 0.9f, 0.4f, 1}},
        {2, {1.0f, 0.6f, 0.25f, 1}},   {4, {1.0f, 0.6f, 0.25f, 1}}, {5, {1.0f, 0.35f, 0.35f, 1}},
    };
    for (const auto& k : cases) {
        const eng::Color got = WildModel::tag_color(10 + k.d, 10);
        EXPECT_EQ(got.r, k.c.r) << k.d;
        EXPECT_EQ(got.g, k.c.g) << k.d;
        EXPECT_EQ(got.b, k.c.b) << k.d;
    }
}

// For "big" the lift is -39 and the drop -8. A species without an entry falls back to top 16 and
// feet 48, giving -13 and 10, and a monster that is not tall gets a lift of 0.
TEST(WildRules, TextsAndShifts) {
    MonsterRecord r;
    r.level = 4;
    EXPECT_EQ(WildModel::tag_text(r), "Lv4");
    r.rank = "champion";
    EXPECT_EQ(WildModel::tag_text(r), "Champ Lv4");
    r.rank = "boss";
    EXPECT_EQ(WildModel::tag_text(r), "BOSS Lv4");

    const Json tall = Json::parse(R"({"monsters": {"big": {"top": 10, "feet": 50}}})");
    EXPECT_EQ(WildModel::tall_lift(false, "big", tall, -20), 0);
    EXPECT_EQ(WildModel::tall_lift(true, "big", tall, -20), 10 - 32 - 20 + 3);
    EXPECT_EQ(WildModel::tall_drop(true, "big", tall, -20), 50 - 32 - 20 - 6);
    EXPECT_EQ(WildModel::tall_lift(true, "other", tall, 0), 16 - 32 + 3);
    EXPECT_EQ(WildModel::tall_drop(true, "other", tall, 0), 48 - 32 - 6);
}
