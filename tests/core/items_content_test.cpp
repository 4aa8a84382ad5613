// The shipped items, recipes, shop, quests and board hang together: every item has a use, every
// station and equipment ladder climbs, every quest can be reached and finished.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/data.hpp"
#include "core/quests.hpp"
#include "core/tool_kinds.hpp"
#include "support/progression_tables.hpp"

using eng::Json;

namespace {

struct Shipped {
    Json items = test::shipped_table("items.json");
    Json recipes = test::shipped_table("recipes.json");
    Json nodes = test::shipped_table("nodes.json");
    Json crops = test::shipped_table("crops.json");
    Json drops = test::shipped_table("drops.json");
    Json shop = test::shipped_table("shop.json");
    Json quests = test::shipped_table("quests.json");
    Json npcs = test::shipped_table("npcs.json");
    Json tasks = test::shipped_table("tasks.json");
    Json unlocks = test::shipped_table("unlocks.json");
    Json traits = test::shipped_table("traits.json");
    Json breeding = test::shipped_table("breeding.json");
    Json encounters = test::shipped_table("encounters.json");
    Json start = test::shipped_table("start.json");
};

// Rows without an item are passed over, and so are coins, which would otherwise need an item row
// and a use of their own.
void add_item(std::set<std::string>& out, const Json& row) {
    const std::string id = eng::jstr(row, "item");
    if (!id.empty() && id != "coins") out.insert(id);
}

// What the world hands out for work: node yields, monster drops, harvests, gems and nest finds.
std::set<std::string> gathered(const Shipped& s) {
    std::set<std::string> out;
    for (auto& [id, n] : s.nodes.items()) {
        add_item(out, n);
        add_item(out, eng::jobj(n, "bonus"));
    }
    for (auto& [id, rows] : eng::jobj(s.drops, "monsters").items())
        if (rows.is_array())
            for (const Json& r : rows) add_item(out, r);
    for (const Json& r : eng::jarr(eng::jobj(s.drops, "rare_table"), "items")) add_item(out, r);
    // A crop's key is also the id of the item it yields; its seed is a separate field and isn't
    // added here.
    for (auto& [id, c] : s.crops.items()) out.insert(id);
    for (const Json& r : eng::jarr(s.unlocks, "gems")) add_item(out, r);
    for (const Json& r : eng::jarr(eng::jobj(s.unlocks, "bird_nests"), "nest")) add_item(out, r);
    return out;
}

// Where an item can come from at all: gathering, a recipe (or burning one), the shop.
std::set<std::string> obtainable(const Shipped& s) {
    std::set<std::string> out = gathered(s);
    for (const Json& r : s.recipes) {
        out.insert(eng::jstr(r, "output"));
        if (eng::jbool(r, "can_burn")) out.insert(eng::jstr(s.start, "burnt_output"));
    }
    for (const Json& r : eng::jarr(s.shop, "buy")) add_item(out, r);
    return out;
}

// The ways an item is spent or put to work, by item.
std::map<std::string, std::set<std::string>> uses(const Shipped& s) {
    // The labels say how an item is used, though the test only asks whether the set is empty. Kind
    // material earns no label by itself, so such an item needs a recipe, quest, crop, breeding
    // cost, the lens or a nest flag.
    std::map<std::string, std::set<std::string>> out;
    for (const Json& r : s.recipes)
        for (auto& [in, n] : eng::jobj(r, "inputs").items()) out[in].insert("recipe");
    for (auto& [id, q] : s.quests.items()) {
        const Json& need = eng::jobj(q, "need");
        if (eng::jstr(need, "kind") == "bring") out[eng::jstr(need, "item")].insert("quest");
    }
    for (auto& [id, it] : s.items.items()) {
        const std::string k = eng::jstr(it, "kind");
        if (k == "food" || k == "potion") out[id].insert("eaten");
        if (k == "weapon" || k == "armor" || k == "tool" || k == "trap") out[id].insert("equipped");
        if (eng::jbool(it, "nest")) out[id].insert("opened");
    }
    for (auto& [id, c] : s.crops.items()) out[eng::jstr(c, "seed")].insert("planted");
    out[eng::jstr(s.traits, "lens_item")].insert("lens");
    for (auto& [id, n] : eng::jobj(s.breeding, "cost").items()) out[id].insert("breeding");
    return out;
}

TEST(ItemsContent, EveryItemHasAUseAndEveryGatheredGoodIsSpentSomewhere) {
    Shipped s;
    // Stops when a table has the wrong type, since a loop over nothing would pass without checking
    // anything.
    ASSERT_TRUE(s.items.is_object() && s.recipes.is_array() && s.quests.is_object());
    // Not const, because use[id] adds an empty set for an item that has no entry.
    auto use = uses(s);
    // Being on the shelf is enough for the first loop only; a gathered good has to be spent
    // somewhere even if the shop also sells it.
    std::set<std::string> shelf;
    for (const Json& r : eng::jarr(s.shop, "buy")) add_item(shelf, r);
    // Drawn by the code, never carried: the egg picture in the bag's egg list.
    const std::set<std::string> pictures = {"golden_egg"};
    for (auto& [id, it] : s.items.items())
        EXPECT_TRUE(!use[id].empty() || shelf.count(id) || pictures.count(id)) << id << " has no use";
    // Selling is not a use: whatever the world hands out is worth keeping for something.
    for (const std::string& id : gathered(s)) {
        ASSERT_TRUE(s.items.contains(id)) << id;
        EXPECT_FALSE(use[id].empty()) << id << " is gathered but nothing spends it";
    }
}

TEST(ItemsContent, StationsHaveRecipesAtSeveralLevels) {
    Shipped s;
    for (std::string_view station : Data::STATIONS) {
        // A set, so only distinct levels count: recipes at 1, 1 and 5 make two levels and fail. A
        // recipe without a level counts as level 0.
        std::set<int> levels;
        for (const Json& r : s.recipes)
            if (eng::jstr(r, "station") == station) levels.insert(eng::jint(r, "level", 0));
        EXPECT_GE(levels.size(), 3u) << station;
    }
}

// Each ladder (a tool kind, the weapons, one armour slot) holds tiers 1 to 5, each made at a
// higher smithing level than the one below it.
TEST(ItemsContent, ToolsWeaponsAndArmourClimbFiveTiersAtRisingLevels) {
    Shipped s;
    std::map<std::string, int> made_at;
    for (const Json& r : s.recipes) made_at[eng::jstr(r, "output")] = eng::jint(r, "level", 0);
    // Ladder name, then tier, then the ids on that tier. An item without a tier lands on 0, which
    // the check from 1 to 5 never reads.
    std::map<std::string, std::map<int, std::vector<std::string>>> ladders;
    for (auto& [id, it] : s.items.items()) {
        const std::string k = eng::jstr(it, "kind");
        std::string ladder;
        if (k == "tool" && it.contains("tool")) ladder = "tool " + eng::jstr(it, "tool");
        else if (k == "weapon") ladder = "weapon";
        else if (k == "armor") ladder = "armor " + eng::jstr(it, "slot");
        if (!ladder.empty()) ladders[ladder][eng::jint(it, "tier", 0)].push_back(id);
    }
    std::vector<std::string> want = {"weapon", "armor head", "armor body", "armor legs"};
    // The names must be spelled as in the loop above, "tool " plus the kind. Since they come from
    // TOOL_KINDS, a kind added there needs a full ladder.
    for (std::string_view t : TOOL_KINDS) want.push_back("tool " + std::string(t));
    for (const std::string& name : want) {
        const auto& tiers = ladders[name];
        // Starting at 0 means that tier 1 needs at least level 1.
        int below = 0;
        for (int tier = 1; tier <= 5; ++tier) {
            auto at = tiers.find(tier);
            ASSERT_TRUE(at != tiers.end()) << name << " has no tier " << tier;
            int lowest = 100;
            for (const std::string& id : at->second) {
                ASSERT_TRUE(made_at.count(id)) << id << " has no recipe";
                // The lowest level on the tier counts. If tier 2 is made at 12 and 15, it stands
                // at 12, and tier 3 may start at 13 although that is below 15.
                lowest = std::min(lowest, made_at[id]);
            }
            EXPECT_GT(lowest, below) << name << " tier " << tier;
            below = lowest;
        }
    }
}

// Collects each character of the .txt files directly in the maps folder, line breaks included.
// Finding a letter here shows that it occurs on a map, not what it stands for.
std::set<char> letters_on_maps() {
    std::set<char> out;
    for (const auto& e : std::filesystem::directory_iterator(test::data_path("maps"))) {
        if (e.path().extension() != ".txt") continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        for (char c : ss.str()) out.insert(c);
    }
    return out;
}

// The quest field may be absent, one id or a list of ids; all three come back as a list, which is
// empty for a missing field or an empty id.
std::vector<std::string> chain_of(const Json& npc) {
    const Json* q = eng::jget(npc, "quest");
    if (!q) return {};
    if (q->is_string()) return q->get<std::string>().empty() ? std::vector<std::string>{} : std::vector{q->get<std::string>()};
    std::vector<std::string> out;
    for (const Json& id : *q) out.push_back(id.get<std::string>());
    return out;
}

TEST(ItemsContent, EveryQuestSitsInItsGiversChainAndAllChainsCanBeFinished) {
    Shipped s;
    const std::set<char> placed = letters_on_maps();
    std::map<std::string, std::string> listed_by;
    int givers = 0;
    for (auto& [npc, rec] : s.npcs.items()) {
        const auto chain = chain_of(rec);
        if (chain.empty()) continue;
        ++givers;
        const std::string letter = eng::jstr(rec, "letter");
        EXPECT_TRUE(letter.size() == 1 && placed.count(letter[0])) << npc << " gives quests but stands on no map";
        for (const std::string& q : chain) {
            // emplace() refuses an id it already holds, so a quest in two chains, or twice in one,
            // fails here.
            EXPECT_TRUE(listed_by.emplace(q, npc).second) << q << " is in two chains";
            // This also catches a chain that names an unknown quest, as its giver reads as empty.
            EXPECT_EQ(eng::jstr(eng::jobj(s.quests, q), "giver"), npc) << q;
        }
    }
    // A lower bound, so that an npcs table without chains doesn't pass by having nothing to check.
    EXPECT_GE(givers, 4);
    for (auto& [id, q] : s.quests.items()) EXPECT_TRUE(listed_by.count(id)) << id << " is in no chain";

    // Play the chains: talk to everyone, finish what they offer, until nobody offers anything new.
    Json progress = Json::object();
    // Goes round again as long as a pass finished something, because one giver's quest may wait on
    // another's. Each such pass marks at least one new quest done, so the loop ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (auto& [npc, rec] : s.npcs.items()) {
            const std::string q = Quests::next_for_npc(rec, progress, s.quests);
            // The done check keeps a finished quest that is offered again from counting as
            // progress, which would make the loop endless.
            if (q.empty() || Quests::state(progress, q) == "done") continue;
            // Marks the quest done without meeting its need: what is tested here is whether it
            // gets offered, not whether it can be fulfilled.
            progress[q] = Json{{"state", "done"}, {"count", 0}};
            moved = true;
        }
    }
    for (auto& [id, q] : s.quests.items()) EXPECT_EQ(Quests::state(progress, id), "done") << id << " is never offered";
}

TEST(ItemsContent, QuestsAskForWhatTheWorldHoldsAndTeachEverySystem) {
    Shipped s;
    const auto can_get = obtainable(s);
    std::set<std::string> wild;
    for (auto& [zone, z] : s.encounters.items())
        for (const Json& m : eng::jarr(z, "monsters")) wild.insert(m.is_string() ? m.get<std::string>() : "");
    std::set<std::string> crafted;
    for (const Json& r : s.recipes) crafted.insert(eng::jstr(r, "output"));
    std::set<std::string> taught;
    for (auto& [id, q] : s.quests.items()) {
        const Json& need = eng::jobj(q, "need");
        const std::string kind = eng::jstr(need, "kind");
        const std::string item = eng::jstr(need, "item");
        const std::string mon = eng::jstr(need, "monster");
        if (kind == "bring") {
            EXPECT_TRUE(can_get.count(item)) << id << " asks for " << item << " which nothing gives";
            // An item that is both gathered and crafted counts as crafting.
            taught.insert(crafted.count(item) ? "crafting" : "gathering");
        } else if (kind == "catch" || kind == "beat") {
            if (!eng::jbool(need, "any")) {
                EXPECT_TRUE(wild.count(mon)) << id << ": " << mon << " lives in no zone";
            }
            taught.insert(kind == "catch" ? "catching" : "fighting");
        } else if (kind == "plant" || kind == "harvest") {
            taught.insert("farming");
        }
        const Json& reward = eng::jobj(q, "reward");
        // One filled field among items, xp and monster is enough; whatever else the reward holds
        // doesn't count.
        EXPECT_FALSE(eng::jobj(reward, "items").empty() && eng::jobj(reward, "xp").empty() &&
                     eng::jobj(reward, "monster").empty())
            << id << " pays nothing";
    }
    // taught can hold just these five names, so equality means that each system has at least one
    // quest.
    EXPECT_EQ(taught, (std::set<std::string>{"catching", "crafting", "farming", "fighting", "gathering"}));
}

TEST(ItemsContent, BoardTasksAndShelfPricesHoldUp) {
    Shipped s;
    const auto can_get = obtainable(s);
    // The lowest level at which a node, recipe or crop of a skill gives the item: item -> skill -> level.
    std::map<std::string, std::map<std::string, int>> first_level;
    // Keeps the minimum per item and skill: an item noted at 30 and then at 1 under one skill ends
    // at 1. Another skill keeps its own entry.
    auto note = [&](const std::string& item, const std::string& skill, int level) {
        auto [it, fresh] = first_level[item].emplace(skill, level);
        if (!fresh) it->second = std::min(it->second, level);
    };
    for (auto& [id, n] : s.nodes.items()) note(eng::jstr(n, "item"), eng::jstr(n, "skill"), eng::jint(n, "level", 1));
    for (const Json& r : s.recipes) note(eng::jstr(r, "output"), eng::jstr(r, "skill"), eng::jint(r, "level", 1));
    for (auto& [id, c] : s.crops.items()) note(id, "farming", eng::jint(c, "level", 1));
    for (const Json& t : eng::jarr(s.tasks, "pool")) {
        if (eng::jstr(t, "kind") != "gather") continue;
        const std::string item = eng::jstr(t, "item");
        EXPECT_TRUE(can_get.count(item)) << "the board asks for " << item;
        const auto& by_skill = first_level[item];
        auto it = by_skill.find(eng::jstr(t, "skill"));
        // When no node, recipe or crop of the task's skill gives the item, there is no level to
        // compare and only the check above applies.
        if (it != by_skill.end()) {
            EXPECT_GE(eng::jint(t, "level", 1), it->second) << item << " is on the board before it can be made";
        }
    }
    // A shelf price under the shop's own buy-back would print coins.
    const double rate = eng::jnum(s.shop, "sell_rate", 0.5);
    for (const Json& r : eng::jarr(s.shop, "buy")) {
        const std::string id = eng::jstr(r, "item");
        // With a value of 12 and a rate of 0.5 the price has to be 6 or more. Equal is allowed,
        // since buying and selling back then gains nothing.
        EXPECT_GE(eng::jnum(r, "price", 0), eng::jnum(eng::jobj(s.items, id), "value", 0) * rate) << id;
    }
}

}  // namespace
