// The spell bar's button states, tooltips, key labels and visibility.
#include <gtest/gtest.h>

#include "core/state/state_fixture.hpp"
#include "core/xp_curve.hpp"
#include "ui/spell_bar.hpp"

namespace {

using eng::Json;

// Only the parsed value is kept and no error is looked at, so a slip in one of the literals shows
// up later as a failed expectation.
Json parse(const char* text) { return eng::parse_json(text, "t").value; }

TEST(SpellBar, ButtonLookFirstMatchWins) {
    const Json spell = parse(R"({"id": "s", "name": "S", "level": 3, "mp": 4})");
    using S = SpellBar::State;
    // The spell needs level 3 and 4 mana, and the rows overlap on purpose. Level 2 with no mana
    // and 5 seconds left gives three reasons to refuse, and locked must win with the needed level
    // as its label. At level 3 with no mana, cooling beats short_mp, and 3.9 mana is short while
    // exactly 4 is ready.
    const struct {
        int level;
        double mp, cooldown;
        S state;
        const char* label;
    } cases[] = {
        {2, 0, 5, S::locked, "3"},       // the level before all else
        {3, 0, 1.2, S::cooling, "2"},    // seconds raised to the next whole one
        {3, 3.9, 0, S::short_mp, ""},
        {3, 4, 0, S::ready, ""},
        {9, 99, 0, S::ready, ""},
    };
    for (const auto& c : cases) {
        const SpellBar::Look l = SpellBar::look_of(spell, c.level, c.mp, c.cooldown);
        EXPECT_EQ(l.state, c.state) << c.level << " " << c.mp << " " << c.cooldown;
        EXPECT_EQ(l.label, c.label);
    }
    EXPECT_FLOAT_EQ(SpellBar::look_of(spell, 1, 9, 0).tint.a, SpellBar::LOCKED_ALPHA);
    // One second left and enough mana, so the tint can only come from the cooldown.
    EXPECT_EQ(SpellBar::look_of(spell, 3, 9, 1).tint, SpellBar::COOLING);
    EXPECT_EQ(SpellBar::look_of(spell, 3, 0, 0).tint, SpellBar::SHORT);
}

TEST(SpellBar, TooltipNamesTheKeyOnlyWhenConfigured) {
    // The cost of 3.6 is cut to 3 in the text; rounding would give 4.
    const Json spell = parse(R"({"name": "Spark", "level": 1, "mp": 3.6})");
    EXPECT_EQ(SpellBar::tooltip_of(spell, "Z"), "Spark  (Magic 1, 3 mana)  [Z]");
    EXPECT_EQ(SpellBar::tooltip_of(spell, ""), "Spark  (Magic 1, 3 mana)");
}

// The callbacks capture this and Env points at members, so a rig must stay where it was built. The
// bar is declared last and is therefore destroyed before the state and table it was given.
struct BarRig {
    test::StateFixture st;
    Json spells;
    bool hidden = false;
    std::vector<std::string> cast;
    std::unique_ptr<SpellBar> bar;

    BarRig(const char* table, bool phone) : spells(parse(table)) {
        st.gs().new_game();
        SpellBar::Env e;
        e.state = &st.gs();
        e.spells = &spells;
        // Only "b" is ever cooling, with a steady 1.5 seconds left.
        e.cooldown = [](const std::string& id) { return id == "b" ? 1.5 : 0.0; };
        e.cast = [this](const std::string& id) { cast.push_back(id); };
        e.hidden = [this] { return hidden; };
        e.phone = phone;
        bar = std::make_unique<SpellBar>(std::move(e));
    }
};

const char* TWO = R"({"keys": ["Z"], "spells": [
  {"id": "a", "name": "A", "level": 1, "mp": 1}, {"id": "b", "name": "B", "level": 1, "mp": 1}]})";

TEST(SpellBar, ButtonsKeysAndPresses) {
    BarRig r(TWO, false);
    ASSERT_EQ(r.bar->count(), 2u);
    ASSERT_NE(r.bar->key_label(0), nullptr);
    EXPECT_EQ(r.bar->key_label(0)->text(), "Z");
    EXPECT_EQ(r.bar->key_label(1), nullptr) << "no configured key for the second slot";
    EXPECT_EQ(r.bar->button(1)->tooltip_text, "B  (Magic 1, 1 mana)");
    EXPECT_EQ(r.bar->button(0)->focus_mode, eng::FocusMode::none);
    // The labels are read after a process step: 1.5 seconds becomes "2", and a ready spell has no
    // text.
    r.bar->process(0.1);
    EXPECT_EQ(r.bar->label(1)->text(), "2");
    EXPECT_EQ(r.bar->label(0)->text(), "");
    // "b" is still cooling, yet the press reaches the cast callback; the bar itself does not hold
    // it back.
    r.bar->button(1)->pressed.emit();
    EXPECT_EQ(r.cast, std::vector<std::string>{"b"});

    BarRig phone(TWO, true);
    EXPECT_EQ(phone.bar->key_label(0), nullptr) << "no key labels on phones";
}

TEST(SpellBar, HiddenInABattleOrTheEditorAndWithoutSpells) {
    BarRig r(TWO, false);
    r.bar->process(0.1);
    EXPECT_TRUE(r.bar->visible());
    EXPECT_TRUE(r.bar->spell_bar_rect().has_value());
    // The flag is asked for through the callback, so one more step is run before the bar is
    // checked. The rect goes away together with the visibility.
    r.hidden = true;
    r.bar->process(0.1);
    EXPECT_FALSE(r.bar->visible());
    EXPECT_FALSE(r.bar->spell_bar_rect().has_value());

    // Neither "keys" nor "spells" exists here. The bar must take that as no buttons and stay out
    // of sight even though hidden is false.
    BarRig empty(R"({})", false);
    empty.bar->process(0.1);
    EXPECT_EQ(empty.bar->count(), 0u);
    EXPECT_FALSE(empty.bar->visible());
}

}  // namespace
