// The shipped gathering content: nodes, the tool ladder, the tuning, and the starter map's nodes
// as a player meets them (faced from a free cell, fishing spots within a follow).
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <set>

#include "core/map_loader.hpp"
#include "engine/util/color.hpp"
#include "engine/util/files.hpp"
#include "support/progression_tables.hpp"

namespace {

using eng::Json;

const std::vector<std::string> TOOL_KINDS = {"axe", "pickaxe", "rod", "net", "harpoon", "hoe"};
const std::set<std::string> NODE_SKILLS = {"woodcutting", "mining", "fishing", "cooking",
                                           "smithing", "farming", "attack", "hitpoints"};

// Loads the tables afresh for each test that builds one, so the tests share no state.
struct Shipped {
    Json nodes = test::shipped_table("nodes.json");
    Json items = test::shipped_table("items.json");
    Json recipes = test::shipped_table("recipes.json");
    Json legend = test::shipped_legend();
    Json unlocks = test::shipped_table("unlocks.json");
    Json start = test::shipped_table("start.json");
};

// Accepts 5 and 5.0, refuses 5.5 and the text "5"; the number check comes first so that
// get<double>() is not called on another type.
bool whole(const Json& v) { return eng::is_number(v) && std::floor(v.get<double>()) == v.get<double>(); }

TEST(GatherContent, EveryNodeIsWellFormedAndOwnsItsLetter) {
    Shipped s;
    const Json sounds = test::shipped_table("sounds.json");
    // An empty table would run no pass of the loop and so go through unchecked.
    ASSERT_FALSE(s.nodes.empty());
    for (auto it = s.nodes.begin(); it != s.nodes.end(); ++it) {
        const std::string& id = it.key();
        const Json& n = it.value();
        SCOPED_TRACE(id);
        EXPECT_FALSE(eng::jstr(n, "name").empty());
        const std::string skill = eng::jstr(n, "skill");
        EXPECT_TRUE(NODE_SKILLS.count(skill)) << skill;
        EXPECT_TRUE(s.items.contains(eng::jstr(n, "item"))) << eng::jstr(n, "item");
        EXPECT_TRUE(whole(n["hits"]) && eng::jint(n, "hits") >= 1);
        // The default of -1 makes a missing key fail. For tap_s further down the default 0.3 is in
        // range, so that key may be left out.
        EXPECT_GE(eng::jnum(n, "xp", -1), 0);
        EXPECT_GE(eng::jnum(n, "respawn_s", -1), 0);
        ASSERT_TRUE(n.contains("level")) << "every node names its level";
        EXPECT_TRUE(whole(n["level"]) && eng::jint(n, "level") >= 1 && eng::jint(n, "level") <= 99);
        EXPECT_GE(eng::jnum(n, "tap_s", 0.3), 0.05);
        if (n.contains("tool")) {
            EXPECT_NE(std::find(TOOL_KINDS.begin(), TOOL_KINDS.end(), eng::jstr(n, "tool")), TOOL_KINDS.end());
        }
        if (n.contains("catches")) {
            const Json& c = n["catches"];
            // An ordered pair of whole numbers from 1 up: [2, 5] passes, [5, 2] does not. The
            // assert guards the indexing on the next line.
            ASSERT_TRUE(c.is_array() && c.size() == 2 && whole(c[0]) && whole(c[1]));
            EXPECT_TRUE(eng::as_int(c[0]) >= 1 && eng::as_int(c[0]) <= eng::as_int(c[1]));
            EXPECT_GT(eng::jnum(n, "respawn_s"), 0) << "catches run out only where the node regrows";
        }
        if (n.contains("bonus")) {
            const Json& b = n["bonus"];
            EXPECT_TRUE(s.items.contains(eng::jstr(b, "item")));
            EXPECT_TRUE(eng::jnum(b, "chance") > 0 && eng::jnum(b, "chance") <= 1);
        }
        // The node's letter: one character, owned by this node, solid, a tile in every pack.
        const std::string letter = eng::jstr(n, "tile");
        ASSERT_EQ(letter.size(), 1u);
        const Json& e = eng::jobj(s.legend, letter);
        // The legend entry names one node, so two nodes that claim the same letter cannot both
        // pass.
        EXPECT_EQ(eng::jstr(e, "node"), id) << "letter " << letter;
        EXPECT_TRUE(eng::jbool(e, "solid"));
        for (const char* pack : {"vantle", "ruvo", "tiny"}) EXPECT_EQ(eng::jobj(e, "tile")[pack].size(), 2u) << pack;
        // A hit has no fallback sound; the end of a gather falls back to "gather_done".
        EXPECT_TRUE(sounds.contains("gather_hit_" + skill)) << skill;
    }
    for (const char* e : {"swing", "gather_done"}) EXPECT_TRUE(sounds.contains(e)) << e;
}

TEST(GatherContent, EveryToolKindClimbsFiveTiersOfTheSmithingLadder) {
    Shipped s;
    // The tier 1 item of each kind; only the net has an id that differs from its kind.
    const std::map<std::string, std::string> first = {{"axe", "axe"}, {"pickaxe", "pickaxe"}, {"rod", "rod"},
                                                      {"net", "small_net"}, {"harpoon", "harpoon"}, {"hoe", "hoe"}};
    const Json& bars = eng::jobj(eng::jobj(s.unlocks, "reforge"), "bar_for_tier");
    for (const std::string& kind : TOOL_KINDS) {
        SCOPED_TRACE(kind);
        std::map<int, std::string> by_tier;
        for (auto it = s.items.begin(); it != s.items.end(); ++it) {
            const Json& i = it.value();
            if (eng::jstr(i, "kind") != "tool" || eng::jstr(i, "tool") != kind) continue;
            // emplace refuses a key already there, which is how a second item of the same kind and
            // tier shows up.
            EXPECT_TRUE(by_tier.emplace(eng::jint(i, "tier"), it.key()).second) << "two of tier " << eng::jint(i, "tier");
            const double deg = eng::jnum(i, "icon_deg", -1);
            EXPECT_TRUE(deg >= 0 && deg < 90) << it.key();
            EXPECT_TRUE(eng::jnum(i, "grip") > 0 && eng::jnum(i, "grip") <= 8) << it.key();
            EXPECT_GT(eng::jint(i, "value"), 0) << it.key();
        }
        // Five different whole tiers with 1 the lowest and 5 the highest can only be 1, 2, 3, 4
        // and 5, so a gap needs no check of its own.
        ASSERT_EQ(by_tier.size(), 5u);
        EXPECT_EQ(by_tier.begin()->first, 1);
        EXPECT_EQ(by_tier.rbegin()->first, 5);
        EXPECT_EQ(by_tier[1], first.at(kind));
        std::set<std::string> pictures;
        for (const auto& [tier, id] : by_tier) {
            // Smithed from its tier's bar, so the ladder and the reforge bars agree.
            const std::string bar = eng::jstr(bars, std::to_string(tier));
            bool smithed = false;
            // One fitting recipe is enough; others may make the same tool elsewhere or from
            // something else. A bar that is not among the inputs counts as 0 and does not fit.
            for (const Json& r : s.recipes)
                smithed = smithed || (eng::jstr(r, "output") == id && eng::jstr(r, "station") == "anvil" &&
                                      eng::jint(eng::jobj(r, "inputs"), bar) > 0);
            EXPECT_TRUE(smithed) << id << " from " << bar;
            std::string png;
            ASSERT_TRUE(eng::read_file(std::string(QUARROW_SOURCE_DIR) + "/assets/sprites/items/" + id + ".png", png)) << id;
            // The set compares whole files byte for byte, so two tiers sharing one picture leave
            // fewer than five entries.
            pictures.insert(png);
        }
        EXPECT_EQ(pictures.size(), 5u) << "each tier has its own colours";
    }
}

// What a player can come to hold: the start bag and gifts, node yields, unlock finds, then
// whatever a recipe makes from things already in reach.
TEST(GatherContent, EveryToolAndEveryBarCanBeGot) {
    Shipped s;
    std::set<std::string> got;
    for (auto it = eng::jobj(s.start, "items").begin(); it != eng::jobj(s.start, "items").end(); ++it) got.insert(it.key());
    got.insert("hoe");  // the farm gift
    for (const Json& n : s.nodes) {
        got.insert(eng::jstr(n, "item"));
        if (n.contains("bonus")) got.insert(eng::jstr(n["bonus"], "item"));
        if (eng::jstr(n, "tool") == "net") got.insert("small_net");  // given once a net node exists
    }
    for (const Json& g : eng::jarr(eng::jobj(s.unlocks, "gem_veins"), "gems")) got.insert(eng::jstr(g, "item"));
    for (const Json& g : eng::jarr(eng::jobj(s.unlocks, "bird_nests"), "nest")) got.insert(eng::jstr(g, "item"));
    // Passes over the recipes repeat until one adds nothing, since a recipe may stand before the
    // one that makes its input: a tool listed above its bar is reached in the second pass. Only
    // the presence of an item counts; amounts, stations and levels are not looked at. Each output
    // is added once, so the loop ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (const Json& r : s.recipes) {
            const Json& in = eng::jobj(r, "inputs");
            // Without the first test a recipe with no inputs would count as makeable, because all
            // starts out true. Outputs already in reach need no second look.
            if (in.empty() || got.count(eng::jstr(r, "output"))) continue;
            bool all = true;
            for (auto it = in.begin(); it != in.end(); ++it) all = all && got.count(it.key());
            // The insert stands left of the || so that it still runs when grew is already true.
            if (all) grew = got.insert(eng::jstr(r, "output")).second || grew;
        }
    }
    for (auto it = s.items.begin(); it != s.items.end(); ++it)
        if (eng::jstr(it.value(), "kind") == "tool" && it.value().contains("tool")) {
            EXPECT_TRUE(got.count(it.key())) << it.key();
        }
    const Json& bars = eng::jobj(eng::jobj(s.unlocks, "reforge"), "bar_for_tier");
    EXPECT_EQ(bars.size(), 5u);
    for (const Json& b : bars) EXPECT_TRUE(got.count(eng::as_str(b))) << b;
}

TEST(GatherContent, FeelCarriesTheGatherTuning) {
    const Json feel = test::shipped_table("feel.json");
    EXPECT_GT(eng::jnum(feel, "refuse_repeat_s"), 0);
    const Json& g = eng::jobj(feel, "gather");
    for (const char* k : {"hit_base", "hit_per_level", "hit_per_tier", "hit_min", "hit_max", "moment_window_s",
                          "moment_hits", "moment_xp_bonus"})
        EXPECT_TRUE(eng::is_number(g[k])) << k;
    EXPECT_TRUE(eng::jnum(g, "hit_min") <= eng::jnum(g, "hit_base") && eng::jnum(g, "hit_base") <= eng::jnum(g, "hit_max"));
    EXPECT_LE(eng::jnum(g, "hit_max"), 1.0);
    const Json& every = eng::jarr(g, "moment_every_s");
    ASSERT_EQ(every.size(), 2u);
    EXPECT_TRUE(eng::as_num(every[0]) > 0 && eng::as_num(every[0]) <= eng::as_num(every[1]));
    // A window closes before the next could open.
    EXPECT_TRUE(eng::jnum(g, "moment_window_s") > 0 && eng::jnum(g, "moment_window_s") < eng::as_num(every[0]));
    EXPECT_TRUE(whole(g["moment_hits"]) && eng::jint(g, "moment_hits") >= 1);
    // Skills are taken from the node table and not from a fixed list, so a node with a new skill
    // fails here until that skill has a colour and a word.
    std::set<std::string> skills;
    for (const Json& n : test::shipped_table("nodes.json")) skills.insert(eng::jstr(n, "skill"));
    for (const std::string& skill : skills) {
        SCOPED_TRACE(skill);
        const std::string c = eng::jstr(eng::jobj(g, "colors"), skill);
        // The length is checked as well, so a short form such as #8cf fails while #80c0ff passes.
        EXPECT_TRUE(c.size() == 7 && c[0] == '#' && eng::is_html_color(c)) << c;
        EXPECT_FALSE(eng::jstr(eng::jobj(g, "words"), skill).empty());
    }
    EXPECT_EQ(eng::jstr(eng::jobj(g, "words"), "fishing"), "Bite!");
}

// The cells a player can walk to from the spawn without stepping on a door; a cracked wall
// opens, so one wall may stand behind another.
std::set<std::pair<int, int>> walkable_from_spawn(const MapRecord& m) {
    // Collected first, because the search below has to tell a solid cell that opens from one that
    // stays shut.
    std::set<std::pair<int, int>> opens;
    for (const MapNode& n : m.nodes)
        if (n.id == "cracked_wall") opens.insert({n.pos.x, n.pos.y});
    std::set<std::pair<int, int>> seen;
    std::deque<Cell> todo{m.spawn};
    // The spawn is marked before the search, so no neighbour puts it back in the queue.
    seen.insert({m.spawn.x, m.spawn.y});
    while (!todo.empty()) {
        const Cell c = todo.front();
        todo.pop_front();
        for (Cell d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
            const Cell n{c.x + d.x, c.y + d.y};
            if (n.x < 0 || n.y < 0 || n.x >= m.w || n.y >= m.h || m.doors.contains(n)) continue;
            if (m.solid.contains(n) && !opens.count({n.x, n.y})) continue;
            // insert reports true only the first time, so a cell enters the queue once and the
            // search ends. The cell of a cracked wall counts as reached too, which lets the search
            // carry on to a wall behind it.
            if (seen.insert({n.x, n.y}).second) todo.push_back(n);
        }
    }
    return seen;
}

TEST(StarterMap, EveryNodeStandsByAFreeCellTheSpawnReaches) {
    Shipped s;
    std::string text;
    ASSERT_TRUE(eng::read_file(test::data_path("maps/starter.txt"), text));
    const MapRecord m = MapLoader::parse(text, s.legend, true);
    ASSERT_TRUE(m.ok);
    const auto reach = walkable_from_spawn(m);
    std::map<std::string, std::vector<Cell>> by_id;
    for (const MapNode& n : m.nodes) {
        by_id[n.id].push_back(n.pos);
        bool side = false;
        // One of the four direct neighbours is enough; a diagonal one does not count.
        for (Cell d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) side = side || reach.count({n.pos.x + d.x, n.pos.y + d.y});
        EXPECT_TRUE(side) << n.id << " at " << n.pos.x << "," << n.pos.y << " cannot be faced from a free cell";
    }
    // Every kind of node stands on some map.
    std::set<std::string> placed;
    // All maps are read here, since a kind missing from the starter map may stand on another.
    for (const std::string& name : eng::list_dir(test::data_path("maps"), ".txt")) {
        std::string t;
        ASSERT_TRUE(eng::read_file(test::data_path("maps/" + name), t));
        for (const MapNode& n : MapLoader::parse(t, s.legend, false).nodes) placed.insert(n.id);
    }
    for (auto it = s.nodes.begin(); it != s.nodes.end(); ++it) EXPECT_TRUE(placed.count(it.key())) << it.key();
    // A node that runs out after some catches has another of its kind within a follow (10 cells).
    for (auto it = s.nodes.begin(); it != s.nodes.end(); ++it) {
        if (!it.value().contains("catches") || eng::jstr(it.value(), "skill") != "fishing" ||
            eng::jbool(it.value(), "bite_required"))
            continue;
        // operator[] adds an empty list for a kind the starter map lacks: a rod node then fails
        // the count of 3, and one with another tool is skipped.
        const std::vector<Cell>& spots = by_id[it.key()];
        if (eng::jstr(it.value(), "tool") == "rod") {
            EXPECT_GE(spots.size(), 3u) << it.key();
        }
        // With a lone spot, nearest would stay at 1000 and fail.
        if (spots.size() < 2) continue;
        for (Cell a : spots) {
            // The distance is the larger of the two axis differences, so a diagonal step counts as
            // one: (3, 4) to (9, 12) is 8, within the limit.
            int nearest = 1000;
            for (Cell b : spots)
                if (!(a == b)) nearest = std::min(nearest, std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)));
            EXPECT_LE(nearest, 10) << it.key() << " at " << a.x << "," << a.y;
        }
    }
}

}  // namespace
