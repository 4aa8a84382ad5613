// The world's event hooks against a recording host over the shipped data.
#include <gtest/gtest.h>

#include "core/game_state.hpp"
#include "core/monster.hpp"
#include "core/quests.hpp"
#include "engine/util/strings.hpp"
#include "core/rule_table.hpp"
#include "core/state/state_fixture.hpp"
#include "support/rng_probe.hpp"
#include "world/world_events.hpp"

namespace {

using eng::Json;
using Texts = std::vector<std::string>;

// Offers whichever quest the test names.
struct PickedQuests : QuestRules {
    // Returned whatever the arguments are, so a test controls the offer without meeting a quest's
    // conditions.
    std::string offer;
    std::string next_for_npc(const Json&, const Json&, const Json&) const override { return offer; }
};

// Stands in for the talk box: it keeps the lines of each talk in order but only the newest close
// callback, which runs when the test calls close().
struct Box : TalkBoxPort {
    std::vector<Texts> shown;
    std::function<void()> closed;
    void talk(const std::string&, const Texts& lines, std::function<void()> on_close) override {
        shown.push_back(lines);
        closed = std::move(on_close);
    }
    void close() {
        // The callback is moved out before it runs. One that opens another talk can then store its
        // own callback without losing it, and a second close() does nothing.
        if (auto c = std::exchange(closed, nullptr)) c();
    }
};

// Records what the events ask of the world as plain lists and counters, so a test can compare
// whole sequences. Calls for stations, the perk picker and the gather and level effects are
// accepted and dropped.
struct Host : EventsHost {
    test::StateFixture& st;
    // A fixed seed makes the drop rolls repeat from run to run; a test that needs a certain roll
    // replaces the generator.
    eng::Rng rng{11};
    PickedQuests q;
    Box box;
    Texts banners, toasts, sounds, said, witnessed;
    int markers = 0, deferred_markers = 0, levels = 0, shops = 0;
    std::string zone_memory;
    CellMap<std::string> zones;
    bool battle = false;
    std::vector<Cell> hints;
    eng::Connection link;

    explicit Host(test::StateFixture& s) : st(s) {
        // Message lines go into said in the order they are sent, which is why tests can look at
        // back() for the latest one.
        link = st.gs().message.connect([this](const std::string& t) { said.push_back(t); });
    }
    Services& services() override { return st.services(); }
    eng::Rng& drops_rng() override { return rng; }
    QuestRules& quests() override { return q; }
    TalkBoxPort& talk_box() override { return box; }
    void banner(const std::string& t) override { banners.push_back(t); }
    void toast(const std::string& item, int64_t n) override { toasts.push_back(item + " " + std::to_string(n)); }
    void toast_coins(int64_t n) override { toasts.push_back("coins " + std::to_string(n)); }
    void play(const std::string& s) override { sounds.push_back(s); }
    // Hands out a reference, so the zone remembered between two cell_entered calls lives here in
    // the host and not in a copy.
    std::string& last_zone() override { return zone_memory; }
    std::string zone_at(Cell c) override { return zones.get(c, ""); }
    bool battle_open() override { return battle; }
    void secret_hint(Cell c) override { hints.push_back(c); }
    // Immediate and deferred refreshes are counted apart: accepting a quest is expected to use the
    // first, quest progress the second.
    void refresh_markers(bool later) override { ++(later ? deferred_markers : markers); }
    void level_gained() override { ++levels; }
    void open_shop() override { ++shops; }
    void open_station(const std::string&) override {}
    void open_perk_picker(const std::string&) override {}
    void gather_hit_fx(Cell, bool) override {}
    void gather_done_fx(Cell, const std::string&) override {}
    void level_up_fx(const std::string&, int) override {}
    bool visit_ok = false;
    Texts maps;
    bool begin_visit(const Json&, const std::string&) override { return visit_ok; }
    void change_map(const std::string& map, const std::string& digit) override { maps.push_back(map + ":" + digit); }
    void bots_witness(const std::string& kind, const Json& extra) override {
        // The extra data is kept as compact JSON text, so one string comparison covers both the
        // kind and its fields.
        witnessed.push_back(kind + " " + extra.dump());
    }
};

// The members depend on each other in order: host is built from st, and ev from host. Destruction
// runs the other way round, so ev goes before the host it was given.
struct EventsTest : ::testing::Test {
    test::StateFixture st;
    Host host{st};
    std::unique_ptr<WorldEvents> ev;
    GameState& gs() { return st.gs(); }
    Data& data() { return st.data(); }
    int64_t bag(const char* id) { return eng::jint64(gs().inventory, id, 0); }
    void SetUp() override {
        // Two known items and one the data does not list. The gift is written before WorldEvents
        // is built, so it is there from the first talk.
        data().npcs["farmer"]["gift"] = Json{{"logs", 2}, {"copper_ore", 1}, {"nothing_like_it", 3}};
        ev = std::make_unique<WorldEvents>(host);
    }
    // An empty rank or variant leaves the record's own default untouched. The fixed name is what
    // the boss record, banner and witness line are compared with.
    MonsterRecord mon(const char* species, const char* rank = "", const char* variant = "") {
        MonsterRecord m;
        m.id = species;
        m.name = "Old Thorn";
        if (*rank) m.rank = rank;
        if (*variant) m.variant = variant;
        return m;
    }
};

TEST_F(EventsTest, FirstTalkGivesTheGiftThenLinesAlone) {
    const int64_t logs = bag("logs");
    ev->talk_to("farmer");
    EXPECT_EQ(bag("logs"), logs + 2);
    const std::string gift = "Rue gives you 2 logs and 1 copper ore.";
    EXPECT_EQ(host.said, Texts{gift}) << "the unknown gift item is skipped";
    ASSERT_EQ(host.box.shown.size(), 1u);
    // The gift line is put in front of the farmer's two own lines, giving three on the first talk;
    // the second talk shows just the two.
    EXPECT_EQ(host.box.shown[0], (Texts{gift, eng::jarr(data().npcs["farmer"], "lines")[0].get<std::string>(),
                                        eng::jarr(data().npcs["farmer"], "lines")[1].get<std::string>()}));
    ev->talk_to("farmer");
    EXPECT_EQ(bag("logs"), logs + 2);
    EXPECT_EQ(host.box.shown[1].size(), 2u);

    ev->talk_to("keeper");  // the shop keeper: one line, the shop when the box closes
    EXPECT_EQ(host.box.shown[2].size(), 1u);
    // The shop belongs to the close callback: opening the box must not open it, closing the box
    // must.
    EXPECT_EQ(host.shops, 0);
    host.box.close();
    EXPECT_EQ(host.shops, 1);
    // An unknown id shows nothing, so the count stays at the three talks before it.
    ev->talk_to("nobody");
    EXPECT_EQ(host.box.shown.size(), 3u);
}

TEST_F(EventsTest, QuestTalkFollowsItsState) {
    host.q.offer = "first_logs";
    const Json& text = data().quests["first_logs"]["text"];
    // Starting without logs makes the later counts exact: the gift gives 2, add_item makes it 6,
    // and the hand-in takes 5 and leaves 1.
    gs().inventory.erase("logs");

    ev->talk_to("farmer");
    EXPECT_EQ(host.box.shown.back(), Texts{text["offer"]}) << "gift on the message line, only the offer shown";
    EXPECT_EQ(bag("logs"), 2);
    host.box.close();
    // The quest becomes active when the offer is closed, not when it is shown. Its stored count is
    // 0 although two logs are held; the 2/5 shown on the next talk matches the bag.
    EXPECT_EQ(gs().quests["first_logs"], (Json{{"state", "active"}, {"count", 0}}));
    EXPECT_EQ(host.sounds, Texts{"quest_accept"});
    EXPECT_EQ(host.said.back(), "Quest started: First logs");
    EXPECT_EQ(host.markers, 1);

    ev->talk_to("farmer");
    EXPECT_EQ(host.box.shown.back(), Texts{text["progress"].get<std::string>() + "  (2/5)"});
    host.box.close();
    // Closing the box on an unfinished quest must not hand it in.
    EXPECT_EQ(eng::jstr(gs().quests["first_logs"], "state"), "active");

    gs().add_item("logs", 4);
    const int64_t fish = bag("cooked_fish");
    ev->talk_to("farmer");
    EXPECT_EQ(host.box.shown.back(), Texts{text["done"]});
    host.box.close();
    EXPECT_EQ(eng::jstr(gs().quests["first_logs"], "state"), "done");
    EXPECT_EQ(bag("logs"), 1);
    EXPECT_EQ(bag("cooked_fish"), fish + 3);
    EXPECT_EQ(host.said.back(), "Quest done: First logs");
    EXPECT_EQ(host.sounds.back(), "quest_done");

    ev->talk_to("farmer");
    EXPECT_EQ(host.box.shown.back(), Texts{text["after"]});
    EXPECT_FALSE(ev->turn_in("first_logs")) << "a done quest is not handed in again";
}

TEST_F(EventsTest, TurnInSkipsBadRewardsAndStillCompletes) {
    // The reward mixes entries that must give nothing (a count of zero, an unknown item, an
    // unknown skill) with a log and a monster that must still arrive.
    data().quests["hunt"] = Json{{"name", "Hunt"}, {"need", {{"kind", "beat"}, {"monster", "sprigg"}, {"count", 2}}},
                                 {"reward", {{"items", {{"cooked_fish", 0}, {"moonrock", 2}, {"logs", 1}}},
                                             {"xp", {{"juggling", 50}}},
                                             {"monster", {{"id", "puddlet"}, {"level", 4}}}}}};
    // The state is planted at one of two beaten, so the first hand-in is refused and a single
    // matching event brings it to 2/2.
    gs().quests["hunt"] = Json{{"state", "active"}, {"count", 1}};
    EXPECT_FALSE(ev->turn_in("hunt"));
    ev->on_quest_event(Json{{"kind", "beat"}, {"monster", "sprigg"}});
    EXPECT_EQ(host.said.back(), "Hunt: 2/2");
    EXPECT_EQ(host.deferred_markers, 1);
    // A rewarded monster may go to the party or to the box, so the two sizes are added up here,
    // and the new one is looked for in whichever grew.
    const size_t party = gs().party.size() + gs().box.size();
    const int64_t fish = bag("cooked_fish"), logs = bag("logs");
    ASSERT_TRUE(ev->turn_in("hunt"));
    EXPECT_EQ(bag("cooked_fish"), fish);
    EXPECT_EQ(bag("logs"), logs + 1);
    EXPECT_FALSE(gs().inventory.contains("moonrock"));
    ASSERT_EQ(gs().party.size() + gs().box.size(), party + 1);
    const MonsterPtr got = gs().party.size() > party ? gs().party.back() : gs().box.back();
    EXPECT_EQ(got->id, "puddlet");
    EXPECT_EQ(got->level, 4);
    EXPECT_EQ(eng::jstr(gs().quests["hunt"], "state"), "done");

    // Had the event been counted, a new progress line would have followed the completion line.
    ev->on_quest_event(Json{{"kind", "beat"}, {"monster", "sprigg"}});
    EXPECT_EQ(host.said.back(), "Quest done: Hunt") << "a done quest counts nothing";
}

TEST_F(EventsTest, KillRollsTheLargerRollCountAndGrants) {
    // The only entry has no chance and no amount, so a roll gives one stack of logs and the number
    // of log stacks equals the number of rolls.
    data().drops = Json{{"monsters", {{"sprigg", Json::array({{{"item", "logs"}}})}}}};
    const struct {
        const char *rank, *variant;
        // Champion gives 2, and champion with giant still gives 2, so the counts of rank and
        // variant are not added together. Boss with shiny gives 3, mossy alone just 1.
        size_t rolls;
    } cases[] = {{"", "", 1}, {"champion", "", 2}, {"boss", "shiny", 3}, {"champion", "giant", 2}, {"", "mossy", 1}};
    for (const auto& c : cases) {
        const auto loot = ev->kill_loot(mon("sprigg", c.rank, c.variant));
        size_t logs = 0;
        int64_t coins = 0;
        for (const ItemStack& s : loot) {
            if (s.item == "logs") ++logs;
            if (s.item == "coins") coins += s.n;
        }
        EXPECT_EQ(logs, c.rolls) << c.rank << "/" << c.variant;
        // Coins must appear exactly when a rank or a variant is set. Mossy shows the difference
        // from the rolls: it earns coins but no extra roll.
        EXPECT_EQ(coins > 0, *c.rank || *c.variant) << "bonus coins of the rank and variant";
    }

    const int64_t kills = eng::jint64(gs().stats, "kills", 0), purse = gs().coins, logs = bag("logs");
    const Json got = ev->on_monster_killed(mon("sprigg", "boss"));
    EXPECT_EQ(eng::jint64(gs().stats, "kills", 0), kills + 1);
    EXPECT_EQ(eng::jint64(gs().stats, "bosses", 0), 1);
    EXPECT_TRUE(eng::jbool(gs().beaten_bosses, "Old Thorn"));
    EXPECT_EQ(host.witnessed, Texts{R"(boss {"monster":"Old Thorn"})"});
    EXPECT_EQ(host.banners, Texts{"Old Thorn beaten!"});
    // A boss makes three log stacks and one coin stack. The coins come last, which is why the
    // lines below read their amount from index 3.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(bag("logs"), logs + 3);
    EXPECT_EQ(gs().coins, purse + got[3]["n"].get<int64_t>());
    EXPECT_EQ(host.toasts.back(), "coins " + got[3]["n"].dump());
    EXPECT_EQ(host.sounds, Texts{"coins"}) << "nothing rare: no rare sound";
}

TEST_F(EventsTest, RareStacksBannerOnceEachAndSoundOnce) {
    data().drops = Json{{"monsters", {{"sprigg", Json::array({{{"item", "coins"}, {"n", 5}, {"chance", 1}}})}}},
                        {"rare_table", {{"chance", 1}, {"items", Json::array({{{"item", "coins"}, {"n", 7}}})}}}};
    data().drops["monsters"]["sprigg"].push_back(Json{{"item", "ruby"}, {"chance", 0.02}});
    // The generator is replaced by one picked so that a draw falls under 0.02, the ruby's chance.
    // This relies on the ruby's roll being the first draw taken, so an extra draw before it would
    // upset the test.
    host.rng = eng::Rng(test::seed_where([](eng::Rng& r) { return r.randf() < 0.02; }));
    const Json got = ev->on_monster_killed(mon("sprigg"));
    // The stacks are 5 coins, 1 ruby and 7 coins. The certain 5 coins get no banner, while the 7
    // from the rare table do, so being rare depends on the source and the chance, not on the item.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(host.banners, (Texts{"Rare drop: Ruby x1!", "Rare drop: coins x7!"}));
    EXPECT_EQ(std::count(host.sounds.begin(), host.sounds.end(), "rare_drop"), 1);
    EXPECT_EQ(host.sounds.back(), "rare_drop");
}

TEST_F(EventsTest, IslandVisitGoesThroughThePortalOnlyOnceBegun) {
    // begin_visit refuses by default, and then the map must not change. Once it agrees, the same
    // call leads to door 9 of the visit map.
    ev->visit_island(Json::object(), "ABC123");
    EXPECT_TRUE(host.maps.empty());
    host.visit_ok = true;
    ev->visit_island(Json::object(), "ABC123");
    EXPECT_EQ(host.maps, Texts{"visit:9"});
}

TEST_F(EventsTest, ZoneBannerOnEachChangeOnly) {
    data().encounters["meadow"]["levels"] = Json::array({2, 5});
    gs().party.clear();
    host.zones.set({1, 0}, "meadow");
    host.zones.set({2, 0}, "meadow");
    host.zones.set({4, 0}, "unlisted");
    // Cell 1 enters the meadow (first banner), 2 stays in it, 3 has no zone, 2 enters again
    // (second), 4 has a zone without an encounter entry and stays silent, and 1 enters once more
    // (third). The hint check runs on all seven cells.
    for (int x : {0, 1, 2, 3, 2, 4, 1}) ev->cell_entered({x, 0});
    const std::string b = "Tall Grass   Lv 2-5   Hard";
    EXPECT_EQ(host.banners, (Texts{b, b, b}));
    EXPECT_EQ(host.hints.size(), 7u);
    host.battle = true;
    ev->cell_entered({3, 0});
    EXPECT_EQ(host.hints.size(), 7u) << "nothing while a battle is open";
}

TEST_F(EventsTest, LevelUpBannerListsWhatOpenedSinceLastSeen) {
    gs().skills_xp["mining"] = 0;
    // Built again after the experience is reset, so that nothing it remembers about mining dates
    // from before the reset.
    ev = std::make_unique<WorldEvents>(host);
    // The lambda reaches ev through the fixture, not through a copied pointer, so the same
    // connection serves the object built later for fishing.
    auto link = gs().skill_changed.connect([this](const std::string& s, int l, bool up) { ev->level_up(s, l, up); });
    gs().add_xp("mining", 10);  // no new level
    EXPECT_TRUE(host.banners.empty());
    // One award that jumps many levels must give one banner listing everything opened on the way,
    // and one level_gained call, not one for each level passed.
    gs().add_xp("mining", 2'000'000);
    const int lv = gs().skill_level("mining");
    ASSERT_GE(lv, 30);
    EXPECT_EQ(host.banners, Texts{eng::strf("Mining level %d!  New: Prospecting, Gem veins", lv)});
    EXPECT_EQ(host.levels, 1);
    gs().skills_xp["fishing"] = 0;
    ev = std::make_unique<WorldEvents>(host);
    gs().add_xp("fishing", 500);
    const int fish = gs().skill_level("fishing");
    // The award must gain a level and yet stay below 35, or the banner without a list of new
    // things would not be the one to expect.
    ASSERT_TRUE(fish > 1 && fish < 35);
    EXPECT_EQ(host.banners.back(), eng::strf("Fishing level %d!", fish)) << "nothing opened: nothing after the mark";
}

}  // namespace
