// The skills page and the perk picker on a tree of their own over a new character.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/game_state.hpp"
#include "core/perks.hpp"
#include "core/prestige.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "game/ui/screen_fixture.hpp"
#include "ui/perk_picker.hpp"
#include "ui/skills_screen.hpp"

using eng::Json;

namespace {

// Experience totals for levels 99, 25 and 50. Mining perks come due at 25 and 50, and the prestige
// test uses 99.
constexpr int64_t XP_99 = 13034431, XP_25 = 7842, XP_50 = 101333;

// The picker is built first and the screen reaches it only through open_perks, which also notes
// the skill asked for. Both work on the same game state, so a perk picked in one shows in the
// other.
struct SkillsFixture : test::ScreenFixture {
    SkillsScreen* screen = nullptr;
    PerkPicker* picker = nullptr;
    std::vector<std::string> perk_asks;
    SkillsFixture() {
        PerkPicker::Env pe;
        pe.state = &gs();
        picker = static_cast<PerkPicker*>(tree.root()->add_child(std::make_unique<PerkPicker>(pe)));
        SkillsScreen::Env e;
        e.state = &gs();
        e.open_perks = [this](const std::string& s) {
            perk_asks.push_back(s);
            return picker->open(s);
        };
        screen = static_cast<SkillsScreen*>(tree.root()->add_child(std::make_unique<SkillsScreen>(e)));
    }
    // Follows the pointer unchecked, so the skill must have a row.
    const SkillsScreen::Row& row(const char* s) { return *screen->row(s); }
};

}  // namespace

// Names are padded so that stars start in the same column, and the level is set to two characters.
// At level 99 there is no next goal, so the row repeats its own total: 13034431 + 7 = 13034438 on
// both sides.
TEST(SkillsScreenText, RowLabels) {
    const Json pt = Json::parse(R"({"star": "*"})");
    struct Case { const char* skill; int64_t xp; int stars; const char* want; } cases[] = {
        {"woodcutting", 0, 0, "Woodcutting   Lv  1    0 / 83 xp"},
        {"hitpoints", 1154, 0, "Hitpoints     Lv 10    1154 / 1358 xp"},
        {"mining", XP_99 + 7, 2, "Mining       **  Lv 99    13034438 / 13034438 xp"},
        {"cooking", 90, 1, "Cooking      *  Lv  2    90 / 174 xp"},
    };
    for (const auto& c : cases) EXPECT_EQ(SkillsScreen::row_label(c.skill, c.xp, c.stars, pt), c.want) << c.skill;
}

TEST(SkillsScreenText, NotesAndStats) {
    test::ScreenFixture f;
    GameState& gs = f.gs();
    gs.skills_xp["mining"] = XP_50;
    EXPECT_EQ(SkillsScreen::skill_note(gs, "mining", 50).substr(0, 4), "[x] ");
    // Level 50 passes the milestones at 25 and 50, so two picks wait. Each choice lowers the
    // number, and at zero the bracket disappears.
    EXPECT_NE(SkillsScreen::skill_note(gs, "mining", 50).find("\nPerks: none yet  (2 to pick)"), std::string::npos);
    // An empty string means the choice was accepted.
    ASSERT_EQ(gs.choose_perk("mining", "mi_gem_eye"), "");
    EXPECT_NE(SkillsScreen::skill_note(gs, "mining", 50).find("\nPerks: Gem Eye  (1 to pick)"), std::string::npos);
    ASSERT_EQ(gs.choose_perk("mining", "mi_lucky_ore"), "");
    const std::string both = SkillsScreen::skill_note(gs, "mining", 50);
    // Compares everything from the line break on, so a leftover "to pick" at the end would fail.
    EXPECT_EQ(both.substr(both.find('\n')), "\nPerks: Gem Eye, Lucky Ore");
    EXPECT_EQ(SkillsScreen::skill_note(gs, "magic", 1).find("Perks"), std::string::npos);  // no picks, none waiting

    // Only two counters are set; the missing ones must read as 0 in the text.
    gs.stats = Json::object();
    gs.stats["kills"] = 12;
    gs.stats["coins_earned"] = 3400;
    // 3725 whole seconds are one hour and 125 seconds, of which two full minutes count, hence "1h
    // 02m".
    gs.play_seconds = 3725.9;
    gs.day_count = 4;
    const std::string s = SkillsScreen::stats_text(gs);
    EXPECT_NE(s.find("\nBeaten 12   Caught 0   Gathered 0   Crafted 0\n"), std::string::npos) << s;
    EXPECT_NE(s.find("\nCoins earned 3400   Played 1h 02m   Day 4"), std::string::npos) << s;
    // Finding the text at position 0 means that the string starts with it.
    EXPECT_EQ(s.rfind("Total level ", 0), 0u);
    EXPECT_NE(s.find("%"), std::string::npos);
}

TEST(SkillsScreenUi, OpenRowsAndClose) {
    SkillsFixture f;
    f.screen->open();
    EXPECT_TRUE(f.tree.paused());
    ASSERT_EQ(f.screen->rows().size(), 9u);
    EXPECT_EQ(f.screen->rows().front().skill, "woodcutting");
    EXPECT_EQ(f.screen->rows().back().skill, "hitpoints");
    EXPECT_NE(f.row("hitpoints").label->text().find("Lv 10    1154 /"), std::string::npos);
    EXPECT_EQ(f.screen->title_label()->text(), "SKILLS \u2014 " + f.gs().display_name() + "   (Esc: close)");
    // Two line breaks, so three lines of stats.
    EXPECT_EQ(std::count(f.screen->stats_label()->text().begin(), f.screen->stats_label()->text().end(), '\n'), 2);
    EXPECT_FALSE(f.row("mining").perk->visible());
    EXPECT_FALSE(f.row("mining").prestige->visible());

    // A milestone reached while shown: the button comes with the next change of perks.
    f.gs().skills_xp["mining"] = XP_25;
    // Setting the experience directly sends no signal, so the test emits one itself to make the
    // open screen refresh its rows.
    f.gs().perks_changed.emit();
    EXPECT_TRUE(f.row("mining").perk->visible());
    f.row("mining").perk->pressed.emit();
    EXPECT_EQ(f.perk_asks, std::vector<std::string>{"mining"});
    ASSERT_TRUE(f.picker->shown());
    EXPECT_TRUE(f.picker->pick(0));
    EXPECT_FALSE(f.picker->shown());
    EXPECT_TRUE(f.tree.paused());  // the picker leaves the screen's pause
    EXPECT_FALSE(f.row("mining").perk->visible());

    // The action that opens the page also closes it, and closing lifts the pause.
    eng::InputEvent key;
    key.kind = eng::InputKind::action;
    key.action = "skills";
    key.pressed = true;
    EXPECT_TRUE(f.screen->input(key));
    EXPECT_FALSE(f.screen->shown());
    EXPECT_FALSE(f.tree.paused());
}

TEST(SkillsScreenUi, PrestigeDoublePress) {
    SkillsFixture f;
    GameState& gs = f.gs();
    // Three skills at level 99, so that arming can move from one to another; cooking stays low and
    // serves as the refusal.
    gs.skills_xp["mining"] = XP_99;
    gs.skills_xp["fishing"] = XP_99;
    gs.skills_xp["hitpoints"] = XP_99;
    gs.hp = 99;
    f.screen->open();
    ASSERT_TRUE(f.row("mining").prestige->visible());
    EXPECT_FALSE(f.screen->confirm_label()->visible());

    // The first press only arms the skill and asks; a second press on the same skill carries it
    // out. This guards a step that throws away the skill's levels.
    EXPECT_EQ(f.screen->press_prestige("mining"), "armed");
    EXPECT_EQ(f.row("mining").prestige->text(), "Sure? Press again");
    EXPECT_TRUE(f.screen->confirm_label()->visible());
    EXPECT_EQ(f.screen->confirm_label()->text(), Prestige::confirm_text(gs.data().prestige, "mining", 0));

    // Arming moves; a refusal disarms and shows nothing; closing disarms.
    EXPECT_EQ(f.screen->press_prestige("fishing"), "armed");
    EXPECT_EQ(f.row("mining").prestige->text(), "Prestige");
    EXPECT_EQ(f.row("fishing").prestige->text(), "Sure? Press again");
    EXPECT_NE(f.screen->press_prestige("cooking"), "armed");
    EXPECT_EQ(f.screen->armed(), "");
    EXPECT_FALSE(f.screen->confirm_label()->visible());
    EXPECT_EQ(f.screen->press_prestige("mining"), "armed");
    f.screen->close();
    f.screen->open();
    // Were the skill still armed after closing, the first press on the reopened screen would
    // already go through.
    EXPECT_EQ(f.screen->armed(), "");
    EXPECT_EQ(f.row("mining").prestige->text(), "Prestige");

    EXPECT_EQ(f.screen->press_prestige("hitpoints"), "armed");
    EXPECT_EQ(f.screen->press_prestige("hitpoints"), "done");
    // Hitpoints starts over at level 10, where a new character has it, and not at 1. The skill
    // then shows one star and loses its button, since it is below the level needed.
    EXPECT_EQ(gs.skill_level("hitpoints"), 10);
    EXPECT_EQ(eng::jint(gs.prestige, "hitpoints"), 1);
    EXPECT_NE(f.row("hitpoints").label->text().find("Hitpoints    *  Lv 10"), std::string::npos);
    EXPECT_FALSE(f.row("hitpoints").prestige->visible());
    EXPECT_FALSE(f.screen->confirm_label()->visible());
}

// Run with the tree running and already paused: the picker pauses while open and must then restore
// what it found, or it would unpause a screen beneath it.
TEST(PerkPickerUi, ChainThroughMilestonesAndPauseKept) {
    for (bool paused_before : {false, true}) {
        SkillsFixture f;
        f.gs().skills_xp["mining"] = XP_50 + 10;
        f.tree.set_paused(paused_before);
        ASSERT_TRUE(f.picker->open("mining"));
        EXPECT_EQ(f.picker->title_label()->text(), "Mining 25: PICK A PERK");
        EXPECT_EQ(f.picker->option_button(0)->text(), "Steady Pick\n" + eng::jstr(Perks::find(f.gs().data().perks, "mi_steady_pick"), "text"));
        EXPECT_TRUE(f.tree.paused());
        // After the pick at 25 the picker goes straight on to 50 without closing. Only when no
        // milestone is left does it hide, and opening it again returns false.
        EXPECT_TRUE(f.picker->pick(1));
        EXPECT_EQ(f.picker->title_label()->text(), "Mining 50: PICK A PERK");
        EXPECT_TRUE(f.picker->pick(0));
        EXPECT_FALSE(f.picker->shown());
        EXPECT_EQ(f.tree.paused(), paused_before);
        EXPECT_EQ(Perks::chosen_id(f.gs().perks, "mining", 25), "mi_gem_eye");
        EXPECT_EQ(Perks::chosen_id(f.gs().perks, "mining", 50), "mi_hard_hitter");
        EXPECT_FALSE(f.picker->open("mining"));  // nothing left
    }
}

TEST(PerkPickerUi, SingleOptionRefusalAndLater) {
    SkillsFixture f;
    GameState& gs = f.gs();
    Json& list = f.state.data().perks["list"];
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)["id"] == "mi_gem_eye") {
            // Erasing invalidates the iterator, so the loop has to end here. This leaves one
            // choice at level 25.
            list.erase(it);
            break;
        }
    gs.skills_xp["mining"] = XP_25;
    ASSERT_TRUE(f.picker->open("mining"));
    EXPECT_TRUE(f.picker->option_button(0)->visible());
    EXPECT_FALSE(f.picker->option_button(1)->visible());
    // The second button is hidden, and picking its index is refused too.
    EXPECT_FALSE(f.picker->pick(1));

    // The level is gone under the open picker: the pick is refused, said, and the picker stays.
    f.listen();
    gs.skills_xp["mining"] = 0;
    EXPECT_FALSE(f.picker->pick(0));
    EXPECT_TRUE(f.picker->shown());
    EXPECT_FALSE(f.heard("message ").empty());

    gs.skills_xp["mining"] = XP_25;
    f.picker->later_button()->pressed.emit();
    EXPECT_FALSE(f.picker->shown());
    EXPECT_FALSE(f.tree.paused());
    // Putting it off loses nothing: the pick at 25 is still waiting.
    EXPECT_EQ(gs.pending_perks("mining"), std::vector<int>{25});
}
