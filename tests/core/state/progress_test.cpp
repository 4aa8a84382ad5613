/*
 * Tests awards, secrets, titles, heroes and the dealings with bots by putting a scripted FakeRules
 * in the place of the real progress rules. GameState asks the rules object for a judgement and
 * then does the rest itself: it pays, stores, logs and emits. A test therefore sets up the fake's
 * answers, often replaces a data table as well, calls the state and compares fields, recorded
 * signals and the fake's own call lists. Rig joins fixture and fake and ties the two lifetimes
 * together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/account.hpp"
#include "core/characters.hpp"
#include "core/game_state.hpp"
#include "core/progress_rules.hpp"
#include "core/state/state_fixture.hpp"
#include "engine/util/files.hpp"
#include "engine/util/strings.hpp"

using eng::Json;
using Lines = std::vector<std::string>;
using test::StateFixture;

namespace {

// Awards judged by a function of the snapshot, bots by a script of tiers, a board and gifts
// that a test sets up; everything else as shipped.
struct FakeRules : ProgressRules {
    std::map<std::string, std::function<bool(const Json&)>> awards;  // id -> met by the snapshot
    // Decides which awards are looked at and in what order they are returned. Each id here needs a
    // function in awards, since calling an empty std::function throws.
    std::vector<std::string> order;
    // Counts how often the state asked for a judgement, so a test can tell "nothing earned" from
    // "never asked".
    int judged = 0;
    std::vector<std::string> tiers;  // tier after each recorded event
    // Only the order of the numbers matters: rival lies below stranger, so the announcements can
    // tell a rise from a fall.
    std::map<std::string, int> ranks{{"stranger", 0}, {"friend", 1}, {"best", 2}, {"rival", -1}};
    std::string tier = "stranger";
    Json gifts = Json::object();  // item -> {"points", "kind"}
    Json camp = Json::object();
    std::vector<std::string> logged, recorded;
    int pushes = 0;

    // Judges the whole list against one snapshot. An award that depends on another from the same
    // pass is therefore not met yet and has to wait for the caller's next pass with a new
    // snapshot.
    std::vector<std::string> newly_earned(const Json&, const Json& snap, const Json& earned) override {
        ++judged;
        std::vector<std::string> out;
        for (const auto& id : order)
            if (!earned.contains(id) && awards[id](snap)) out.push_back(id);
        return out;
    }
    std::string bot_tier(const Json&, const std::string&) override { return tier; }
    std::string bot_record(Json&, const std::string& bot, const std::string& kind, int, const std::string&,
                           const Json& extra) override {
        recorded.push_back(bot + " " + kind + " " + extra.dump());
        // Each event uses up one scripted tier. Once the script is empty the last tier stays, so
        // tests without a script see no change.
        if (!tiers.empty()) {
            tier = tiers.front();
            tiers.erase(tiers.begin());
        }
        return tier;
    }
    int tier_rank(const std::string& t) override { return ranks[t]; }
    std::string tier_name(const std::string& t) override { return "The " + t; }
    // An empty object means that the bot does not rate the item, which give_gift turns into a
    // refusal.
    Json gift_value(const std::string&, const std::string& item, const Json&) override {
        return gifts.contains(item) ? gifts[item] : Json::object();
    }
    Json camp_gift(const Json&, int64_t, int64_t mark, eng::Rng&, const Json&) override {
        // Without a scripted gift the mark goes back as it came and no bot is named, so a tick
        // changes nothing.
        return camp.empty() ? Json{{"mark", mark}, {"bot", ""}} : camp;
    }
    // Changes the board in place and returns the positions of the tasks that match the item. A
    // count stops at the task's n, so 2 + 2 on a task for 3 gives 3.
    std::vector<size_t> tasks_on_event(Json& board, const Json& ev) override {
        std::vector<size_t> moved;
        Json& list = board["list"];
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]["item"] == ev["item"]) {
                list[i]["count"] = std::min(list[i]["n"].get<int64_t>(), list[i]["count"].get<int64_t>() + ev["n"].get<int64_t>());
                moved.push_back(i);
            }
        return moved;
    }
    std::string task_text(const Json& task, const Json&, const Json&) override {
        return eng::strf("Get %lld %s", static_cast<long long>(task["n"].get<int64_t>()), task["item"].get<std::string>().c_str());
    }
    void play_log(const std::string& kind, const Json& data) override { logged.push_back(kind + " " + data.dump()); }
    void push_account() override { ++pushes; }
};

struct Rig {
    StateFixture f;
    FakeRules rules;
    Rig() {
        gs().new_game();
        // Installed after new_game, so starting the character leaves no entries in the fake's
        // lists.
        gs().set_progress_rules(&rules);
        f.record();
        f.log.clear();
    }
    // The fake is declared after the fixture and so is destroyed before it. Taking the pointer
    // back here keeps the state from holding the address of a dead object while the fixture is
    // torn down.
    ~Rig() { gs().set_progress_rules(nullptr); }
    GameState& gs() { return f.gs(); }
    Data& data() { return f.data(); }
    Lines messages() {
        Lines out;
        for (const auto& l : f.log.lines)
            if (l.rfind("message ", 0) == 0) out.push_back(l.substr(8));
        return out;
    }
    // Unlike messages, this keeps the prefix, so expected lines are written just as the recorder
    // logs them.
    Lines with(const std::string& prefix) {
        Lines out;
        for (const auto& l : f.log.lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

// Awards granted so far as the snapshot sees them, which lets one award depend on the number of
// others.
int earned_count(const Json& snap) { return int(snap["sets"]["earned"].size()); }

TEST(Awards, NothingIsJudgedWithoutAnAwardList) {
    Rig r;
    // The fake would grant its award at once, so the count of 0 shows that an empty table stops
    // the check before the rules are asked, for a stat gain as well as for a direct call.
    r.data().achievements = Json::object();
    r.rules.order = {"any"};
    r.rules.awards["any"] = [](const Json&) { return true; };
    r.gs().stat_add("gathered");
    EXPECT_TRUE(r.gs().check_achievements().empty());
    EXPECT_EQ(r.rules.judged, 0);
}

TEST(Awards, ChainedAwardsAndTheCoinsTheyPayComeInOneCall) {
    Rig r;
    GameState& g = r.gs();
    r.data().achievements = Json::parse(R"({"list": [
        {"id": "first", "name": "First", "reward": {"coins": 500}},
        {"id": "second", "name": "Second"},
        {"id": "three", "name": "Three of them"},
        {"id": "rich", "reward": {"coins": 0}}
    ]})");
    bool first_met = false;
    r.rules.order = {"first", "second", "three", "rich"};
    // It takes three passes. The first grants only "first" and pays 500 coins. The second sees one
    // award and 500 coins earned, so "second" and "rich" follow, but "three" still sees one award.
    // The third pass sees three and grants it, which gives the order first, second, rich, three.
    r.rules.awards = {
        {"first", [&](const Json&) { return first_met; }},
        {"second", [](const Json& s) { return earned_count(s) >= 1; }},
        {"three", [](const Json& s) { return earned_count(s) >= 2; }},
        {"rich", [](const Json& s) { return eng::jint64(s["stats"], "coins_earned", 0) >= 500; }},
    };
    // A handler that asks again while the check runs gets nothing; the outer loop grants all.
    std::vector<size_t> inner;
    eng::Connection c = g.achievement_earned.connect(
        [&](const std::string&, const std::string&) { inner.push_back(g.check_achievements().size()); });

    // Awards are stored with the play time in whole seconds, so 61.7 becomes 61 for all four.
    g.play_seconds = 61.7;
    first_met = true;
    EXPECT_EQ(g.check_achievements(), (std::vector<std::string>{"first", "second", "rich", "three"}));
    // Four grants called the handler four times, and each nested check came back empty. Without
    // that guard the inner call could grant the waiting awards and they would be missing from the
    // outer result.
    EXPECT_EQ(inner, (std::vector<size_t>{0, 0, 0, 0}));
    EXPECT_EQ(g.achievements, (Json{{"first", 61}, {"second", 61}, {"rich", 61}, {"three", 61}}));
    EXPECT_EQ(g.coins, 500);
    EXPECT_EQ(r.with("achievement_earned"), (Lines{"achievement_earned first", "achievement_earned second",
                                                   "achievement_earned rich", "achievement_earned three"}));
    EXPECT_EQ(r.rules.logged.front(), R"(achievement {"id":"first","name":"First"})");
    EXPECT_EQ(r.rules.logged.back(), R"(achievement {"id":"three","name":"Three of them"})");
    EXPECT_EQ(r.with("sound quest_done").size(), 4u);
    // Every condition still holds, so only the stored awards keep them from being granted and paid
    // again.
    EXPECT_TRUE(g.check_achievements().empty());
}

TEST(Awards, TheSnapshotCountsTheCollectionAndRefreshesTraits) {
    Rig r;
    GameState& g = r.gs();
    g.party.clear();
    auto m = std::make_shared<MonsterRecord>();
    m->id = "puddlet";
    m->genes = {"hardy", "forager"};
    // The genes of a seen monster feed the trait set; hardy and forager below come from here, as
    // traits_found does not hold them.
    m->seen = true;
    m->variant = "shiny";
    g.box = {m};
    // One known and one unknown species. The unknown one must not count, and the monster in the
    // box must count although it has no mark here.
    g.caught_ids = Json{{"sprigg", true}, {"nobody", true}};
    g.found_items = Json{{"logs", true}};
    g.traits_found = Json{{"fertile", true}, {"gone", true}};
    g.beaten_bosses = Json{{"Old Oak", true}};
    g.mode = "hardcore";
    const Json s = g.achievement_snapshot();
    const int species = int(r.data().monsters.size()), items = int(r.data().items.size());
    // The 3 is made of sprigg, puddlet and logs. The total is taken from the loaded tables so that
    // new species or items do not break the test.
    EXPECT_EQ(s["log"], Json::array({3, species + items}));
    EXPECT_EQ(s["sets"]["caught"], Json::array({"sprigg", "puddlet"}));
    EXPECT_EQ(s["sets"]["caught_types"], Json::array({"leaf", "water"}));
    EXPECT_EQ(s["sets"]["traits"], Json::array({"fertile", "hardy", "forager"}));
    // Taking a snapshot also writes to the state: the stored traits lose the unknown "gone" and
    // gain the two from the box.
    EXPECT_EQ(g.traits_found, (Json{{"fertile", true}, {"hardy", true}, {"forager", true}}));
    EXPECT_EQ(s["sets"]["variants"], Json::array({"shiny"}));
    EXPECT_EQ(s["sets"]["bosses"], Json::array({"Old Oak"}));
    EXPECT_EQ(s["stats"]["home_placed"], 0);
    EXPECT_EQ(s["stats"]["trophy_full"], 0);
    EXPECT_EQ(s["mode"], "hardcore");
    EXPECT_EQ(s["levels"].size(), 9u);
    EXPECT_EQ(s["total_level"], g.total_level());
}

TEST(SecretHooks, ChestsCountOnceAndAChestsSecretWaitsForItsNumber) {
    Rig r;
    GameState& g = r.gs();
    r.data().secrets = Json::parse(R"({
        "list": [{"id": "hoard", "name": "Hoarder", "check": {"kind": "chests", "n": 3}},
                 {"id": "nameless", "check": {"kind": "item", "value": "ruby"}}],
        "chests": {"town:1,1": {"name": "Old box", "item": "ruby", "n": 2, "coins": 7},
                   "town:2,1": {"name": "Crate", "item": "ghost", "coins": -5},
                   "town:3,1": {"name": "Sack", "item": "logs", "n": -3}}
    })");
    // Later checks compare with this balance, so the 7 coins of the first chest are the only
    // change allowed through all the openings.
    const int64_t coins = g.coins;
    // The ruby meets the second secret as soon as it reaches the bag, which is why that message
    // comes before the one for the chest. The secret has no name, so its id is shown.
    EXPECT_EQ(g.open_chest("town", {1, 1}), (Json{{"ok", true}, {"name", "Old box"}, {"item", "ruby"}, {"n", 2}, {"coins", 7}}));
    EXPECT_EQ(g.inventory["ruby"], 2);
    EXPECT_EQ(g.coins, coins + 7);
    EXPECT_EQ(g.open_chest("town", {1, 1})["why"], "The chest is empty.");
    EXPECT_EQ(g.open_chest("town", {9, 9})["why"], "The chest will not open.");
    EXPECT_EQ(g.inventory["ruby"], 2);
    EXPECT_EQ(g.coins, coins + 7);
    // The crate holds an unknown item and negative coins. It still opens and counts, but gives
    // nothing and takes nothing.
    g.open_chest("town", {2, 1});
    EXPECT_FALSE(g.secrets.contains("hoard"));
    g.open_chest("town", {3, 1});
    EXPECT_EQ(g.inventory["logs"], 1);  // a count below 1 gives one, never takes
    // The repeated try and the cell without a chest do not count; otherwise the secret for 3
    // chests would have come after the first box.
    EXPECT_EQ(g.stats["chests_opened"], 3);
    EXPECT_EQ(g.coins, coins + 7);
    EXPECT_EQ(r.messages(), (Lines{"Secret found: nameless!  (1/2)", "You open the chest: Old box!",
                                   "The chest is empty.", "The chest will not open.", "You open the chest: Crate!",
                                   "You open the chest: Sack!", "Secret found: Hoarder!  (2/2)"}));
    // The news list holds the names for display, while the signal carries the ids.
    EXPECT_EQ(g.secret_news, (std::vector<std::string>{"nameless", "Hoarder"}));
    EXPECT_EQ(r.with("secret_found"), (Lines{"secret_found nameless", "secret_found hoard"}));
    EXPECT_EQ(r.rules.logged, (Lines{R"(secret {"id":"nameless","name":"nameless"})", R"(secret {"id":"hoard","name":"Hoarder"})"}));

    g.open_wall("town", {4, 4});
    // Opening the same wall again changes neither the table nor the count, so a repeated call
    // cannot raise the statistic.
    g.open_wall("town", {4, 4});
    EXPECT_EQ(g.walls_open, (Json{{"town:4,4", true}}));
    EXPECT_EQ(g.stats["walls_cracked"], 1);
}

TEST(Titles, TheDisplayNameCarriesTitleStarsAndTheHardcoreMark) {
    Rig r;
    GameState& g = r.gs();
    r.data().achievements = Json::parse(R"({"list": [
        {"id": "wood", "check": {"kind": "level", "skill": "woodcutting"}, "reward": {"title": "Feller", "cape": "#00ff00"}},
        {"id": "odd", "check": {"kind": "total"}, "reward": {"title": "Odd"}}
    ]})");
    g.player_name = "Rue";
    EXPECT_EQ(g.display_name(), "Rue");
    g.mode = "hardcore";
    EXPECT_EQ(g.display_name(), "Rue  [HC]");
    g.title = "Feller";
    // The stars come from the skill named in the check of the award that gives the title:
    // woodcutting has prestige 2, hence two stars. The title Odd belongs to a total check without
    // a skill and so shows none.
    g.prestige = Json{{"woodcutting", 2}};
    EXPECT_EQ(g.display_name(), "Rue Feller **  [HC]");
    g.mode = "adventurer";
    g.title = "Odd";
    EXPECT_EQ(g.display_name(), "Rue Odd");

    g.achievements = Json{{"wood", 10}};
    // Unlike the direct assignments above, set_title looks at the earned awards. An unearned title
    // does not leave the old one in place but clears it.
    g.set_title("Feller");
    EXPECT_EQ(g.title, "Feller");
    g.set_title("Odd");  // not earned
    EXPECT_EQ(g.title, "");
}

TEST(Heroes, RetiredHeroesMapAndUnknownOnesClear) {
    Rig r;
    GameState& g = r.gs();
    r.data().heroes = Json::parse(R"({"list": ["adventurer", "scout"], "retired": {"ranger": "scout", "old": "gone"}})");
    struct Case {
        const char* given;
        const char* hero;
    };
    // A retired hero is replaced only if its successor is in the list: ranger becomes scout, but
    // old points to "gone" and ends up cleared like an unknown name.
    for (const Case& c : std::vector<Case>{{"scout", "scout"}, {"ranger", "scout"}, {"old", ""}, {"nobody", ""}, {"", ""}}) {
        g.set_hero(c.given);
        EXPECT_EQ(g.hero, c.hero) << c.given;
    }
    // Five calls, five signals: the change is announced even when the hero stays scout or is
    // cleared.
    EXPECT_EQ(r.with("look_changed").size(), 5u);
}

TEST(Bots, TierChangesAreAnnounced) {
    Rig r;
    GameState& g = r.gs();
    // Starting from stranger, the ranks run 1, 1, 0, -1, 2. The second event changes nothing and
    // stays silent, so five events give four messages; falling to rival has a wording of its own.
    r.rules.tiers = {"friend", "friend", "stranger", "rival", "best"};
    for (int i = 0; i < 5; ++i) g.bot_event("Bo", "meet");
    EXPECT_EQ(r.messages(), (Lines{"Friends: Bo is now The friend.", "Uh oh: Bo is now The stranger.",
                                   "Bo is now your Rival.", "Friends: Bo is now The best."}));
    EXPECT_EQ(r.rules.recorded.front(), "Bo meet {}");
}

TEST(Bots, AGiftTheBotDoesNotRateKeepsTheItem) {
    Rig r;
    GameState& g = r.gs();
    g.inventory = Json{{"logs", 2}, {"ruby", 1}};
    r.rules.gifts = Json{{"ruby", {{"points", 3}, {"kind", "gem"}}}, {"apple", {{"points", 1}, {"kind", "food"}}}};
    // A refusal has the same answer whether the bot does not rate the item or the player does not
    // hold it. In both cases nothing is taken and no event reaches bot_record.
    EXPECT_EQ(g.give_gift("Bo", "logs"), (Json{{"ok", false}, {"kind", "refuse"}, {"points", 0}}));
    EXPECT_EQ(g.give_gift("Bo", "apple"), (Json{{"ok", false}, {"kind", "refuse"}, {"points", 0}}));  // rated, not held
    EXPECT_EQ(g.inventory, (Json{{"logs", 2}, {"ruby", 1}}));
    EXPECT_TRUE(r.rules.recorded.empty());
    EXPECT_EQ(g.give_gift("Bo", "ruby"), (Json{{"ok", true}, {"kind", "gem"}, {"points", 3}}));
    EXPECT_EQ(g.inventory, (Json{{"logs", 2}}));
    // Only the accepted gift is recorded, with the item and its points passed on as extra data.
    EXPECT_EQ(r.rules.recorded, (Lines{R"(Bo gift {"item":"ruby","points":3})"}));
}

TEST(Bots, ACampGiftIsNoGatheringForTheBoard) {
    Rig r;
    GameState& g = r.gs();
    g.tasks = Json::parse(R"({"rolls": 1, "list": [{"kind": "gather", "item": "apple", "n": 3, "count": 0}]})");
    r.rules.camp = Json{{"mark", 40}, {"bot", "Bo"}, {"item", "apple"}, {"n", 2}};
    // The apples arrive in the bag like a gathered item, yet the task for 3 apples must stay at 0.
    // The mark of 40 is stored with the gift, as the next tick hands it back to the rules.
    g.bot_gather_tick();
    EXPECT_EQ(g.bot_camp_mark, 40);
    EXPECT_EQ(g.inventory["apple"], 2);
    EXPECT_EQ(g.tasks["list"][0]["count"], 0);
    // Read after the tick to make sure that the flag is not left on, as the gathers below must
    // count again.
    EXPECT_FALSE(g.buying);
    EXPECT_EQ(r.messages(), (Lines{"Bo left 2 Apple at camp for you."}));

    // A gather counts, and a finished task says so once.
    g.add_item("apple", 2);
    g.add_item("apple", 2);
    // The first gather brings the count to 2, the second is held at 3. Only this last step
    // finishes the task, so one message joins the one from camp.
    EXPECT_EQ(g.tasks["list"][0]["count"], 3);
    EXPECT_EQ(r.messages().back(), "Board task done: Get 3 apple. Claim it in town.");
    EXPECT_EQ(r.messages().size(), 2u);
}

}  // namespace
