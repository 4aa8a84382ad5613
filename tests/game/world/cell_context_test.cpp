/*
 * Checks the rules that turn a map cell, a tap or a key press into an action: what a cell is
 * called, whether it can be used, which neighbour is chosen and what a tap does. CellFixture
 * supplies the map, bag, monsters, bots and timers, and ctx() gives a view that reads them live,
 * so a later change to the fixture shows in a context made earlier. Cells are 16 px wide, and
 * searches answer (-1, -1) for no cell. The throttle and the item-use function take plain values
 * and need no fixture.
 */
#include <gtest/gtest.h>

#include "cell_fixture.hpp"

using eng::Json;
using eng::Vec2;
using test::CellFixture;

namespace {
// Places of things on the fixture's map. The expected results rest on the distances and ties
// between them, so moving one upsets several tests.
const Cell TREE{3, 2}, ROCK{5, 2}, FARMER{7, 2}, PLOT{2, 3}, CHEST{3, 4}, FIRE{6, 4}, WATER{2, 5}, DOOR{4, 5};
}

TEST(CellContext, DescribeNamesTheFirstThingThatApplies) {
    CellFixture f;
    f.wilds[{8, 5}] = {"Blob", 3, "blob"};
    // The moth shares the plot's cell, as Ivo does the farmer's, so the cases also settle who
    // names a shared cell: the monster goes before the soil, the character before the bot.
    f.wilds[{PLOT.x, PLOT.y}] = {"Moth", 7, "moth"};
    f.bots[{1, 1}] = "Tam";
    f.bots[{FARMER.x, FARMER.y}] = "Ivo";
    const CellContext c = f.ctx();
    struct Case {
        Cell cell;
        const char* text;
    };
    for (const Case& k : {Case{FARMER, "Rue"},  // a character over a bot on the same cell
                          Case{{1, 1}, "Tam"}, Case{{8, 5}, "Blob  Lv 3"}, Case{PLOT, "Moth  Lv 7"},
                          Case{FIRE, "Fire"}, Case{CHEST, "Chest"}, Case{TREE, "Tree  (Woodcutting 1)"},
                          Case{ROCK, "Copper rock  (Mining 5)"}, Case{WATER, ""}, Case{DOOR, ""}, Case{{4, 3}, ""},
                          Case{{-1, -1}, ""}, Case{{99, 3}, ""}}) {
        EXPECT_EQ(c.describe(k.cell), k.text) << k.cell.x << "," << k.cell.y;
    }
    // With the moth gone the soil beneath it is named again, through the same c made before the
    // change.
    f.wilds.clear();
    EXPECT_EQ(c.describe(PLOT), "Soil");
    f.w.plot_text = [](Cell) { return std::string("Wheat  (stage 2/4)"); };
    EXPECT_EQ(c.describe(PLOT), "Wheat  (stage 2/4)");
    // A hidden node gets no description at all, and the level hook replaces the level shown
    // before: Woodcutting 1 becomes 9.
    f.w.node_hidden = [](const MapNode& n) { return n.id == "copper"; };
    f.w.node_level = [](Cell, const Json&) { return 9; };
    EXPECT_EQ(c.describe(ROCK), "");
    EXPECT_EQ(c.describe(TREE), "Tree  (Woodcutting 9)");
}

TEST(CellContext, UsableCellsAndWater) {
    CellFixture f;
    const CellContext c = f.ctx();
    EXPECT_TRUE(c.usable(TREE));
    EXPECT_FALSE(c.usable(WATER));
    EXPECT_FALSE(c.usable({4, 3}));
    // An entry with count 0 is the same as having no bucket; the key alone is not enough.
    f.bag["bucket"] = 0;
    EXPECT_FALSE(c.usable(WATER));
    f.bag["bucket"] = 1;
    EXPECT_TRUE(c.usable(WATER));
    EXPECT_FALSE(c.usable({-3, 5}));
    // A monster makes plain floor usable, yet the cell stays standable, so the two answers are
    // independent.
    f.wilds[{4, 3}] = {"Blob", 1, "blob"};
    EXPECT_TRUE(c.usable({4, 3}));
    EXPECT_TRUE(c.standable({4, 3}));
    EXPECT_FALSE(c.standable(TREE));
    EXPECT_FALSE(c.standable({10, 1}));
}

TEST(CellContext, SnapTapPrefersTheCellThenAHeadThenTheNearestNeighbour) {
    CellFixture f;
    const CellContext c = f.ctx();
    struct Case {
        Vec2 point;
        Cell want;
        const char* why;
    };
    // Points are in pixels: (60, 40) lies in cell (3, 2), the tree. At x = 72 the centres of tree
    // and rock, 56 and 88, are both 16 px away sideways, so scan order decides; at 74 the rock
    // wins with 14 against 18.
    for (const Case& k : {
             Case{{60, 40}, TREE, "on a usable cell"},
             Case{{120, 30}, FARMER, "on the head of a figure one cell below"},
             Case{{65, 31}, TREE, "near the corner of a tree"},
             Case{{79, 17}, {4, 1}, "too far from every neighbour"},
             Case{{72, 31}, TREE, "tied between tree and rock: the first in row order"},
             Case{{74, 31}, ROCK, "a little nearer the rock"},
         }) {
        EXPECT_EQ(c.snap_tap(k.point), k.want) << k.why;
    }
    // The head rule wins over a neighbour that is nearer.
    f.wilds[{4, 2}] = {"Blob", 1, "blob"};
    EXPECT_EQ(c.snap_tap({65, 31}), Cell(4, 2));
    // A smaller slop leaves the plain cell.
    f.wilds.clear();
    EXPECT_EQ(c.snap_tap({65, 31}, 2.0f), Cell(4, 1));
    // -40 / 16 = -2.5 rounds down to -3, where cutting toward zero would give -2. A point off the
    // map still yields its own cell.
    EXPECT_EQ(c.snap_tap({-40, -40}), Cell(-3, -3));
}

TEST(CellContext, BestAdjacentTakesTheFacedCellThenScoresNeighbours) {
    CellFixture f;
    struct Case {
        Cell at;
        eng::Vec2i facing;
        Cell want;
        const char* why;
    };
    // On (4, 3) facing down, the faced cell (4, 4) is bare, and tree and rock both lie on
    // diagonals. On (2, 4) the faced cell is water, not usable without a bucket, so the search
    // goes on to the plot above.
    for (const Case& k : {
             Case{{4, 2}, {-1, 0}, TREE, "faced and usable"},
             Case{{4, 2}, {1, 0}, ROCK, "faced and usable on the other side"},
             Case{{4, 3}, {0, 1}, ROCK, "diagonal nodes tie: above-right before above-left"},
             Case{{3, 3}, {1, 0}, TREE, "a node above beats a chest below"},
             Case{{2, 4}, {0, 1}, PLOT, "no node: the first straight neighbour, above before right"},
             Case{{8, 1}, {0, -1}, FARMER, "only a diagonal"},
             Case{{1, 1}, {0, -1}, {-1, -1}, "nothing usable around"},
         }) {
        f.stand(k.at.x, k.at.y, k.facing);
        EXPECT_EQ(f.ctx().best_adjacent(k.at, k.facing), k.want) << k.why;
    }
}

TEST(CellContext, NearestWildByExactDistanceWithinTheRadius) {
    CellFixture f;
    f.stand(4, 3);
    // The cell spans x 64 to 80. A and B are both two cells off, but A's centre at 40 is 36 px
    // away and B's at 104 only 28, so pixels decide where cell counts tie.
    f.w.player_pos = {76, 56};  // right half of the cell
    f.wilds[{2, 3}] = {"A", 1, "a"};
    f.wilds[{6, 3}] = {"B", 1, "b"};
    f.wilds[{8, 1}] = {"C", 1, "c"};
    EXPECT_EQ(f.ctx().nearest_wild(2), Cell(6, 3));
    EXPECT_EQ(f.ctx().nearest_wild(1), Cell(-1, -1));
    EXPECT_EQ(f.ctx().nearest_wild(9), Cell(6, 3));
}

TEST(CellContext, ContextPickOrderAndKinds) {
    CellFixture f;
    // Plays the part of the item rules: for a kind of place it returns the bag ids that fit. It
    // goes by the bag's keys, not the counts, and holds f by reference, so items added later are
    // offered without setting the hook again.
    f.w.for_cell = [&f](const std::string& kind, const Json&) {
        std::vector<std::string> ids;
        for (auto it = f.bag.begin(); it != f.bag.end(); ++it) {
            if ((kind == "tree" && it.key() == "axe") || (kind == "rock" && it.key() == "pickaxe") ||
                (kind == "water" && it.key() == "bucket") || (kind == "plot_empty" && it.key() == "seed"))
                ids.push_back(it.key());
        }
        return ids;
    };
    EXPECT_EQ(f.ctx().context_at(TREE).info, Json::parse(R"({"tool": "axe"})"));
    EXPECT_EQ(f.ctx().context_at(PLOT).kind, "plot_empty");
    EXPECT_EQ(f.ctx().context_at(WATER).kind, "water");
    EXPECT_EQ(f.ctx().context_at(FIRE).kind, "");
    EXPECT_EQ(f.ctx().context_at({30, 30}).kind, "");

    f.bag["axe"] = 1;
    f.bag["pickaxe"] = 1;
    // Faced cell first, whatever the neighbour order says.
    ContextPick p = f.ctx().context_pick({4, 2}, {-1, 0});
    EXPECT_EQ(p.cell, TREE);
    EXPECT_EQ(p.kind, "tree");
    EXPECT_EQ(p.ids, std::vector<std::string>{"axe"});
    // Facing away: below, above, right, left -> the rock on the right.
    p = f.ctx().context_pick({4, 2}, {0, -1});
    EXPECT_EQ(p.cell, ROCK);
    // A regrowing node offers nothing; the other neighbours are tried.
    f.timers["test:5,2"] = 12.0;
    EXPECT_EQ(f.ctx().context_pick({4, 2}, {1, 0}).cell, TREE);
    f.timers["test:3,2"] = 3.0;
    p = f.ctx().context_pick({4, 2}, {1, 0});
    EXPECT_EQ(p.cell, Cell(-1, -1));
    EXPECT_EQ(p.kind, "");
    // Water with a bucket; without the rules hook nothing is offered at all.
    f.bag["bucket"] = 1;
    EXPECT_EQ(f.ctx().context_pick({3, 5}, {-1, 0}).kind, "water");
    // An empty hook has to be noticed before it is called; the result is an empty pick, even with
    // the bucket in the bag.
    f.w.for_cell = nullptr;
    EXPECT_EQ(f.ctx().context_pick({3, 5}, {-1, 0}).kind, "");
}

TEST(CellContext, TapCellDecisions) {
    CellFixture f;
    f.stand(4, 3);
    f.wilds[{6, 3}] = {"Blob", 2, "blob"};
    f.bots[{1, 1}] = "Tam";
    f.bots[{5, 4}] = "Ivo";
    const CellContext c = f.ctx();
    TapCase world;
    world.bots_part = true;
    world.reach = 2;
    // Each variant is a copy of the finished world case with one aspect changed, so a differing
    // result can be traced to that aspect.
    TapCase fight = world;
    fight.fight_active = true;
    fight.fight_target = {6, 3};
    TapCase pets = world;
    pets.combat_player = false;
    TapCase battle = world;
    battle.battle = true;
    struct Case {
        Cell cell;
        const TapCase& tc;
        TapAct act;
        bool face;
        const char* why;
    };
    // The player is on (4, 3), so (5, 2) and (5, 4) are diagonal neighbours and the monster on (6,
    // 3) is exactly at the reach of 2. The fire on (6, 4) is as far away but gets no action, so
    // reach does not extend to stations.
    for (const Case& k : {
             Case{ROCK, world, TapAct::interact, true, "an adjacent node"},
             Case{{4, 4}, world, TapAct::none, false, "plain floor"},
             Case{{4, 3}, world, TapAct::none, false, "the own cell"},
             Case{FARMER, world, TapAct::none, false, "a character two cells off"},
             Case{{5, 4}, world, TapAct::chat_bot, false, "a bot within 2"},
             Case{{1, 1}, world, TapAct::none, false, "a far bot: the walker takes it"},
             Case{{6, 3}, world, TapAct::fight_wild, true, "a wild monster within reach"},
             Case{{6, 3}, pets, TapAct::none, false, "the same without the world fight"},
             Case{{4, 4}, fight, TapAct::swing, false, "bare ground during a fight"},
             Case{{6, 3}, fight, TapAct::fight_wild, true, "the target itself"},
             Case{ROCK, fight, TapAct::interact, true, "an adjacent node during a fight"},
             Case{FIRE, fight, TapAct::none, false, "a far station during a fight is not bare"},
             Case{{5, 4}, battle, TapAct::interact, true, "a battle skips bots and fights"},
         }) {
        const TapDecision d = c.tap_cell(k.cell, k.tc);
        EXPECT_EQ(d.act, k.act) << k.why;
        EXPECT_EQ(d.face, k.face) << k.why;
    }
    // Here the water at (2, 5) is next to the player, so the bucket alone makes the difference
    // between the two results.
    f.stand(3, 5);
    EXPECT_EQ(c.tap_cell(WATER, world).act, TapAct::none);
    f.bag["bucket"] = 1;
    EXPECT_EQ(c.tap_cell(WATER, world).act, TapAct::interact);
}

TEST(CellContext, ActKeyTargets) {
    CellFixture f;
    TapCase world;
    world.reach = 2;
    TapCase fight = world;
    fight.fight_active = true;
    fight.fight_target = {8, 5};
    f.stand(4, 3, {0, 1});
    InteractChoice ch = f.ctx().interact_target(world, {}, "");
    EXPECT_EQ(ch.target, ROCK);
    EXPECT_TRUE(ch.face);
    // It sits on the rock's cell, which would otherwise be chosen. The key falls back to the faced
    // cell, (4, 3) + (0, 1) = (4, 4), and needs no turn.
    f.wilds[{5, 2}] = {"Blob", 1, "blob"};  // a wild monster on the best neighbour, not the target
    ch = f.ctx().interact_target(fight, {}, "");
    EXPECT_EQ(ch.target, Cell(4, 4));
    EXPECT_FALSE(ch.face);
    f.wilds.clear();
    f.stand(1, 1, {0, -1});
    // The marked cell is two columns off, within reach, and is taken before the faced one. During
    // a fight the marker is passed over and the target is (1, 1) + (0, -1) = (1, 0).
    ch = f.ctx().interact_target(world, {3, 1}, "wild");
    EXPECT_TRUE(ch.tap_marker);
    EXPECT_EQ(ch.target, Cell(3, 1));
    ch = f.ctx().interact_target(fight, {3, 1}, "wild");
    EXPECT_FALSE(ch.tap_marker);
    EXPECT_EQ(ch.target, Cell(1, 0));
    // Enter: the faced cell, else the best neighbour; in a fight always the faced cell.
    f.stand(4, 3, {0, 1});
    EXPECT_EQ(f.ctx().enter_target(world), ROCK);
    EXPECT_EQ(f.ctx().enter_target(fight), Cell(4, 4));
}

TEST(CellContext, CanActOnAndRetileTargets) {
    CellFixture f;
    f.stand(4, 3);
    f.wilds[{6, 3}] = {"Blob", 2, "blob"};
    TapCase world;
    world.reach = 2;
    const CellContext c = f.ctx();
    EXPECT_FALSE(c.can_act_on({4, 3}, world));
    // A monster two cells off can be acted on while the player fights in person; with
    // combat_player off the same cell is refused below.
    EXPECT_TRUE(c.can_act_on({6, 3}, world));
    EXPECT_TRUE(c.can_act_on(ROCK, world));
    EXPECT_FALSE(c.can_act_on({4, 4}, world));
    EXPECT_FALSE(c.can_act_on(FIRE, world));
    TapCase pets = world;
    pets.combat_player = false;
    EXPECT_FALSE(c.can_act_on({6, 3}, pets));

    // The answer is a pair of section and key. Player and monster are looked for before the map
    // letter, or the floor under them would be returned; a cell off the map gives an empty array.
    EXPECT_EQ(c.resolve_retile({4, 3}), Json::parse(R"(["player", ""])"));
    EXPECT_EQ(c.resolve_retile({6, 3}), Json::parse(R"(["monsters", "blob"])"));
    EXPECT_EQ(c.resolve_retile({4, 4}), Json::parse(R"(["legend", "."])"));
    EXPECT_EQ(c.resolve_retile(TREE), Json::parse(R"(["legend", "T"])"));
    EXPECT_EQ(c.resolve_retile({-1, 2}), Json::array());
    // A letter the legend does not know.
    CellFixture g;
    // The ? is on the map but has no legend entry, and gives the same empty array as a cell
    // outside.
    g.map = MapLoader::parse("#?#\n#@#\n", test::cell_legend());
    g.stand(1, 1);
    EXPECT_EQ(g.ctx().resolve_retile({1, 0}), Json::array());
}

TEST(CellContext, ThrottleSearchesEveryQuarterSecondOrOnAChange) {
    ContextThrottle t;
    // The first call has no earlier search to wait for and is due at once. After that, time adds
    // up over the refused calls: 0.1 + 0.1 + 0.06 passes 0.25.
    EXPECT_TRUE(t.due({4, 3}, {0, 1}, 0.016f));
    EXPECT_FALSE(t.due({4, 3}, {0, 1}, 0.1f));
    EXPECT_FALSE(t.due({4, 3}, {0, 1}, 0.1f));
    EXPECT_TRUE(t.due({4, 3}, {0, 1}, 0.06f));  // 0.26 s since the last search
    EXPECT_TRUE(t.due({4, 3}, {-1, 0}, 0.01f));  // a turn skips the wait
    EXPECT_TRUE(t.due({5, 3}, {-1, 0}, 0.01f));  // so does a step
    EXPECT_FALSE(t.due({5, 3}, {-1, 0}, 0.01f));
    // Makes the next call due although cell and facing are the same and hardly any time has
    // passed.
    t.force();
    EXPECT_TRUE(t.due({5, 3}, {-1, 0}, 0.01f));
}

TEST(CellContext, UsingAContextItem) {
    const Json crops = Json::parse(R"({"wheat": {"seed": "wheat_seed"}})");
    // wheat_seed is a plain material and counts as a seed because a crop names it. The bucket has
    // no tool entry and still acts, while the axe has one and does not.
    const Json items = Json::parse(R"({"hoe": {"kind": "tool", "tool": "hoe"}, "bucket": {"kind": "tool", "uses": 10},
                                       "axe": {"kind": "tool", "tool": "axe"}, "wheat_seed": {"kind": "material"}})");
    const Cell pc{4, 3};
    ContextUseCase plot{{4, 4}, "plot_empty"};
    ContextUseCase visit = plot;
    visit.read_only = true;
    ContextUseCase battle = plot;
    battle.battle = true;
    ContextUseCase far = plot;
    far.cell = {4, 5};
    ContextUseCase own = plot;
    own.cell = pc;
    ContextUseCase thirsty = plot;
    thirsty.kind = "plot_thirsty";
    ContextUseCase none;
    struct Case {
        const char* id;
        const ContextUseCase& uc;
        bool ok, face, plant;
        const char* why;
    };
    // ok tells that the use goes ahead, face that the player turns to the cell, plant that a seed
    // is sown. On a visit the first two hold without the third. Standing on the plot leaves no
    // direction to turn. The plot on (4, 5) is two rows from (4, 3) and is refused.
    for (const Case& k : {
             Case{"wheat_seed", plot, true, true, true, "a seed on an empty plot"},
             Case{"wheat_seed", visit, true, true, false, "a friend's island: the driver answers"},
             Case{"wheat_seed", thirsty, false, false, false, "a seed needs an empty plot"},
             Case{"bucket", thirsty, true, true, false, "the bucket acts"},
             Case{"hoe", own, true, false, false, "standing on it: no turn"},
             Case{"axe", plot, false, false, false, "neither seed nor acting tool"},
             Case{"hoe", far, false, false, false, "two cells away"},
             Case{"hoe", battle, false, false, false, "in a battle"},
             Case{"hoe", none, false, false, false, "no context"},
         }) {
        const ContextUse u = use_context_item(k.id, k.uc, pc, crops, items);
        EXPECT_EQ(u.ok, k.ok) << k.why;
        EXPECT_EQ(u.face, k.face) << k.why;
        EXPECT_EQ(u.plant, k.plant) << k.why;
    }
}
