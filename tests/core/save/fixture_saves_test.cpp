// The saves kept in tests/fixtures/saves: one small save per format version, and a late-game
// character that must come back exactly as it was written.
#include <gtest/gtest.h>

#include "core/save/save_fixture.hpp"

using eng::Json;
using test::NOW;

namespace {

// Names are relative to the saves folder. The poorer-data test climbs three levels up from there
// to read the game's real data files.
std::string fixture(const std::string& name) { return test::SaveFixture::read(std::string(QUARROW_FIXTURES) + "/saves/" + name); }

// Filled before main runs, and defined after fixture() because it calls it. Each Late character
// gets these files unless a test passes its own list.
const std::vector<std::pair<std::string, std::string>> LATE_DATA = {{"crops.json", fixture("late_data/crops.json")}};

TEST(FixtureSaves, EveryVersionLoads) {
    struct Row {
        int version;
        const char* name;
        const char* hero;
        int64_t axes;  // the kit tops up saves from before it
        size_t party;
    };
    // The axe count marks where the top-up stops: versions 1 to 5 come back with 2 and version 6
    // with 1. The party is empty in version 1 alone.
    for (const Row& r : {Row{1, "Pickwen", "adventurer", 2, 0}, Row{2, "Pickwen", "adventurer", 2, 1},
                         Row{3, "Pickwen", "adventurer", 2, 1}, Row{4, "Pickwen", "scout", 2, 1},
                         Row{5, "Wren", "scout", 2, 1}, Row{6, "Wren", "scout", 1, 1}}) {
        SCOPED_TRACE(r.version);
        test::SaveFixture f;
        const std::string p = f.user() + "/v.json";
        f.write(p, fixture("v" + std::to_string(r.version) + ".json"));
        // The load runs over a game already in progress, so a field the loader forgot would show
        // the new game's value.
        f.gs().new_game();
        ASSERT_EQ(SaveLoad::load_game(f.s(), p), Json({{"ok", true}, {"error", ""}}));
        const GameState& g = f.gs();
        EXPECT_EQ(g.player_name, r.name);
        EXPECT_EQ(g.hero, r.hero);
        EXPECT_EQ(g.inventory["axe"], r.axes);
        EXPECT_EQ(g.party.size(), r.party);
        EXPECT_EQ(g.node_timers, Json({{"starter:5,5", 30.0}})) << "saved ten seconds ago";
        EXPECT_EQ(g.skills_xp["woodcutting"], 400);
        EXPECT_EQ(g.coins, 12);
        // Saves from before version 6 come back as adventurers; this version 6 save keeps its
        // hardcore mode.
        EXPECT_EQ(g.mode, r.version == 6 ? "hardcore" : "adventurer");
        if (r.version >= 3) {
            EXPECT_EQ(eng::jint(eng::jobj(g.quests, "first_logs"), "count"), 2);
        }
    }
}

// The late-game character in its own file, with the clock at the moment it was saved.
struct Late : test::SaveFixture {
    // The base class sets up the data files first, then the body places the save. Setting the
    // clock to saved_at means no time has passed at load, so timers do not move and the time
    // written back can equal the one in the file. Without it the byte comparison could not hold.
    explicit Late(const std::vector<std::pair<std::string, std::string>>& files = LATE_DATA) : test::SaveFixture(files) {
        text = fixture("late_game.json");
        const Json d = Json::parse(text);
        clock().set_unix(eng::jnum(d, "saved_at"));
        // The file is named after the run_id inside it, because a load takes the id from the file
        // name and a mismatch would change the text on the next save.
        path = ch().path_for(eng::jstr(d, "run_id"));
        eng::make_dirs(ch().dir());
        write(path, text);
    }
    std::string text, path;
};

TEST(FixtureSaves, LateGameWritesBackByteForByte) {
    Late f;
    f.gs().new_game();
    // Else the new game's own finds would reach the loaded character through the account.
    eng::remove_file(SaveLoad::account_path(f.s()));
    // No path is given, so the loader has to find the character by itself, and save_game then has
    // to write to the same file.
    ASSERT_EQ(SaveLoad::load_game(f.s()), Json({{"ok", true}, {"error", ""}}));
    const GameState& g = f.gs();
    // These checks guard the final comparison: a fixture with an empty party, no eggs or no timers
    // would write back unchanged and prove little.
    ASSERT_EQ(g.party.size(), 3u);
    EXPECT_EQ(g.party[0]->variant_id(), "giant");
    EXPECT_EQ(g.eggs.size(), 2u);
    EXPECT_FALSE(g.stars.empty());
    EXPECT_FALSE(g.plots.empty());
    EXPECT_FALSE(g.node_timers.empty());
    ASSERT_TRUE(SaveLoad::save_game(f.s()));
    EXPECT_EQ(f.read(f.path), f.text);
}

TEST(FixtureSaves, LateGameOnPoorerData) {
    // The data folder lost the worn weapon, a party species and a quest.
    Json items = Json::parse(fixture("../../../data/items.json"));
    Json monsters = Json::parse(fixture("../../../data/monsters.json"));
    Json quests = Json::parse(fixture("../../../data/quests.json"));
    items.erase("cobalt_sword");
    monsters.erase("cindra");
    quests.erase("first_logs");
    // A copy, since LATE_DATA is shared and const. The reduced tables are added to the crops file,
    // not put in its place.
    auto files = LATE_DATA;
    files.insert(files.end(), {{"items.json", items.dump()}, {"monsters.json", monsters.dump()}, {"quests.json", quests.dump()}});
    Late f(files);
    // Shows that the sword is in the save, so its absence after the load comes from the loader.
    ASSERT_TRUE(Json::parse(f.text)["inventory"].contains("cobalt_sword"));
    ASSERT_TRUE(SaveLoad::load_game(f.s(), f.path)["ok"].get<bool>());
    const GameState& g = f.gs();
    EXPECT_FALSE(g.inventory.contains("cobalt_sword"));
    EXPECT_FALSE(g.found_items.contains("cobalt_sword"));
    EXPECT_FALSE(g.stars.contains("cobalt_sword"));
    EXPECT_EQ(g.weapon, "iron_sword") << "the best weapon left in the bag";
    // The late-game save holds 3 party members, so exactly one was dropped and the other two
    // survived.
    EXPECT_EQ(g.party.size(), 2u);
    for (const auto& m : g.party) EXPECT_NE(m->id, "cindra");
    EXPECT_FALSE(g.caught_ids.contains("cindra"));
    EXPECT_FALSE(g.quests.contains("first_logs"));
}

}  // namespace
