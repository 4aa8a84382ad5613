// The shipped first steps played through the world: talking, quest events, turn-ins and the
// tutorial line to its done text and the goal line after it.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/services.hpp"
#include "core/tutorial.hpp"
#include "game/world/world_rig.hpp"
#include "ui/hud/hud.hpp"
#include "ui/hud/hud_line.hpp"
#include "ui/talk_box.hpp"

namespace {

using eng::Json;

struct ChainRig : test::WorldRig {
    std::vector<std::string> said;
    eng::Connection link;
    // The message handler captures this, so a rig must stay where it was built; a moved or copied
    // rig would leave the handler filling the old object's list.
    explicit ChainRig(std::vector<std::string> extra) : test::WorldRig({}, std::move(extra)) {
        factories = game_world_factories(*services);
        link = gs().message.connect([this](const std::string& t) { said.push_back(t); });
    }
    World& w() { return *world(); }
    TalkBox& box() { return *w().parts.as<TalkBox>("talk_box"); }
    Hud& hud() { return *w().parts.as<Hud>("hud"); }
    // An empty result means the box didn't open, so comparing with a line of text also checks that
    // the talk began.
    std::string talk(const char* npc) {
        w().parts.talk().talk_to(npc);
        return box().is_open() ? box().text() : "";
    }
    // Searches the whole list since it was last cleared, so an old message can satisfy a later
    // check.
    bool heard(const std::string& prefix) const {
        return std::any_of(said.begin(), said.end(), [&](const std::string& s) { return s.starts_with(prefix); });
    }
    std::string quest_line(const char* id, const char* key) {
        return eng::jstr(eng::jobj(eng::jobj(services->data->quests, id), "text"), key);
    }
};

TEST(QuestChain, ShippedTutorialAndFirstQuestsPlayThrough) {
    ChainRig rig({"--map=town"});
    ASSERT_NE(rig.enter(), nullptr);
    // The bag has to start without logs, or the (0/5) progress and the single log left after the
    // turn-in would not hold.
    rig.gs().inventory.erase("logs");
    rig.run(0.3);
    EXPECT_TRUE(rig.hud().tutorial_line()->text().starts_with("Tutorial 1/6: Chop a tree.")) << rig.hud().tutorial_line()->text();

    // The smith waits for Rue's first quest and only says its lines.
    const std::string smith_before = rig.talk("smith");
    EXPECT_EQ(smith_before, rig.services->data->npcs["smith"]["lines"][0].get<std::string>());
    rig.box().close();
    EXPECT_TRUE(rig.gs().quests.empty());

    // Rue: the offer (after her gift line is said), Esc, and the quest has started.
    rig.talk("farmer");
    EXPECT_EQ(rig.box().speaker(), "Rue");
    EXPECT_EQ(rig.box().text(), rig.quest_line("first_logs", "offer"));
    rig.box().close();
    EXPECT_TRUE(rig.heard("Quest started: First logs"));
    EXPECT_EQ(rig.talk("farmer"), rig.quest_line("first_logs", "progress") + "  (0/5)");
    rig.box().close();

    rig.gs().add_xp("woodcutting", 25);
    // Six logs against a need of five: the one left over shows that the turn-in takes the need and
    // not the whole stack.
    rig.gs().add_item("logs", 6);
    rig.run(0.3);
    EXPECT_TRUE(rig.heard("Nice! Next: Bring Rue 5 logs.")) << "exactly one step on";
    EXPECT_EQ(rig.talk("farmer"), rig.quest_line("first_logs", "done"));
    rig.box().advance();
    EXPECT_TRUE(rig.heard("Quest done: First logs"));
    EXPECT_EQ(eng::jint64(rig.gs().inventory, "logs", 0), 1) << "exactly the need's count leaves the bag";
    EXPECT_EQ(rig.talk("farmer"), rig.quest_line("thin_the_sprouts", "offer"));
    // Closing the offer starts this quest, and the 1/3 count and the goal line further down rely
    // on it.
    rig.box().close();
    // The smith had only plain talk at the start; this offer appears once the first quest is done.
    EXPECT_EQ(rig.talk("smith"), rig.quest_line("copper_for_the_forge", "offer"));
    rig.box().close();

    // The rest of the steps through the game's own counters and events.
    rig.gs().add_xp("fishing", 10);
    rig.gs().add_xp("cooking", 10);
    rig.gs().add_xp("farming", 5);
    rig.w().parts.events().on_quest_event(Json{{"kind", "beat"}, {"monster", "sprigg"}});
    EXPECT_TRUE(rig.heard("Thin the sprouts: 1/3"));
    // The event above moves the quest's count, while the kills counter is raised by hand here; the
    // test has to feed both.
    rig.gs().stat_add("kills");
    // The single step earlier already logged a line starting with "Nice! Next:", so without this
    // clear the check for its absence would fail.
    rig.said.clear();
    rig.run(0.3);
    const std::string done_text = eng::jstr(Tutorial::load_data(rig.services->data->folders().data), "done_text");
    EXPECT_EQ(std::count(rig.said.begin(), rig.said.end(), done_text), 1);
    EXPECT_FALSE(rig.heard("Nice! Next:")) << "a jump of several steps says nothing but the end";
    EXPECT_EQ(rig.hud().tutorial_line()->text(), "");
    EXPECT_EQ(rig.hud().goal_line()->text(), "Goal: Thin the sprouts  1/3");
}

}  // namespace
