/*
 * Checks where GameState puts a new monster and what it marks as caught, then how its signals
 * behave when slots change the state, disconnect or vanish during an emit. The fixture's recorder
 * turns signals into text lines, so the order of messages, sounds and changes is compared as one
 * list. The signal tests add their own slots beside that recorder or, in the last test, work
 * without it and count calls.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/game_state.hpp"
#include "core/state/state_fixture.hpp"

using eng::Json;
using Lines = std::vector<std::string>;
using test::StateFixture;

namespace {

MonsterPtr mon(const std::string& species, const std::string& name, const std::string& variant = "") {
    auto m = std::make_shared<MonsterRecord>();
    m->id = species;
    m->name = name;
    // The variant is left at the record's default when none is given, so that add_monster sees a
    // plain monster.
    if (!variant.empty()) m->variant = variant;
    return m;
}

}  // namespace

TEST(AddMonster, SixInThePartyThenTheBox) {
    StateFixture f;
    GameState& g = f.gs();
    g.new_game();
    // Removes the starter that new_game adds; otherwise the sixth monster below would already go
    // to the box.
    g.party.clear();
    f.record();
    for (int i = 1; i <= 6; ++i) g.add_monster(mon("sprigg", "S" + std::to_string(i)));
    f.log.clear();
    MonsterPtr seventh = mon("puddlet", "Pud");
    g.add_monster(seventh);
    EXPECT_EQ(g.party.size(), 6u);
    ASSERT_EQ(g.box.size(), 1u);
    EXPECT_EQ(g.box[0], seventh);  // the record itself, not a copy
    EXPECT_EQ(f.log.lines, (Lines{"message Pud was sent to the box.", "sound monster_join", "party_changed"}));
    // Being sent to the box counts as caught just like joining the party, and six of one species
    // leave a single mark.
    EXPECT_EQ(g.caught_ids, (Json{{"sprigg", true}, {"puddlet", true}}));

    // Drops the sixth monster to free one place. The next one goes to the party again although the
    // box is already in use.
    g.party.resize(5);
    f.log.clear();
    g.add_monster(mon("cindra", "Cin"));
    EXPECT_EQ(g.party.back()->name, "Cin");
    EXPECT_EQ(f.log.lines, (Lines{"message Cin joins you!", "sound monster_join", "party_changed"}));

    g.add_monster(nullptr);  // nothing to add
    EXPECT_EQ(g.party.size(), 6u);
}

TEST(AddMonster, UnknownSpeciesJoinsUnmarkedAndVariantsAreMarked) {
    StateFixture f;
    GameState& g = f.gs();
    g.new_game();
    g.add_monster(mon("nobody", "Ghost"));
    EXPECT_EQ(g.party.back()->id, "nobody");
    // Neither the unknown species nor the starter from new_game is marked as caught.
    EXPECT_EQ(g.caught_ids, Json::object());
    g.add_monster(mon("sprigg", "Gold Sprigg", "golden"));
    // The two tables follow different rules: an unknown species gets no species mark, but its
    // variant is still noted under species:variant.
    g.add_monster(mon("nobody", "Odd", "golden"));
    EXPECT_EQ(g.caught_ids, (Json{{"sprigg", true}}));
    EXPECT_EQ(g.caught_variants, (Json{{"sprigg:golden", true}, {"nobody:golden", true}}));
}

TEST(StateSignals, SlotsMayReenterTheStateAndLeave) {
    StateFixture f;
    GameState& g = f.gs();
    g.new_game();
    f.record();
    // A slot that adds more experience from inside a level-up, and one that leaves after one call.
    eng::Connection chain = g.skill_changed.connect([&](const std::string& skill, int, bool up) {
        if (skill == "mining" && up) g.add_xp("smithing", 83);
    });
    int once = 0;
    // Declared before it is assigned because the slot captures it by reference to disconnect
    // itself. It leaves during the mining gain, so the nested smithing gain no longer reaches it
    // and the count stays at 1.
    eng::Connection self;
    self = g.xp_gained.connect([&](const std::string&, int64_t) {
        ++once;
        self.disconnect();
    });
    g.add_xp("mining", 83);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(self.connected());
    EXPECT_EQ(g.skill_level("smithing"), 2);
    // The state is whole when each slot runs: the mining level message still follows the nested gain.
    EXPECT_EQ(f.log.lines, (Lines{"xp_gained mining 83", "skill_changed mining 2 up", "xp_gained smithing 83",
                                  "skill_changed smithing 2 up", "message Smithing level 2!", "sound level_up",
                                  "message Mining level 2!", "sound level_up"}));
}

TEST(StateSignals, AnObserverDestroyedWhileConnectedIsNeverCalledAgain) {
    struct Hud {
        std::vector<std::string> shown;
        // Points to a counter outside the object, so the calls can still be read after the Hud is
        // gone.
        int* calls;
        // Ends the subscription when the Hud is destroyed. The slot holds a raw this, so without
        // that the next message would write into freed memory.
        eng::Connection c;
        Hud(GameState& g, int* n) : calls(n) {
            c = g.message.connect([this](const std::string& t) {
                shown.push_back(t);
                ++*calls;
            });
        }
    };
    StateFixture f;
    GameState& g = f.gs();
    int calls = 0;
    auto hud = std::make_unique<Hud>(g, &calls);
    g.say("one");
    EXPECT_EQ(hud->shown, (Lines{"one"}));
    hud.reset();  // a world part freed on a map change
    g.say("two");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(g.message.slot_count(), 0u);

    // A part freed by an earlier observer of the same line is skipped in that very emit.
    std::unique_ptr<Hud> part;
    // Connected before the part exists so that it runs first in the emit. The part is then still
    // subscribed when "three" starts but destroyed before its turn, and the count must stay at 1.
    eng::Connection killer = g.message.connect([&](const std::string&) { part.reset(); });
    part = std::make_unique<Hud>(g, &calls);
    g.say("three");
    g.say("four");
    EXPECT_FALSE(part);
    EXPECT_EQ(calls, 1);
}
