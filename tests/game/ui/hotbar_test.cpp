// The hot bar on a scene tree over the shipped items: what it shows, when it rebuilds, selecting
// and pressing, and where it sits.
#include <gtest/gtest.h>

#include "core/state/state_fixture.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "support/offscreen.hpp"
#include "ui/hud/hotbar.hpp"

using eng::Json;
using Ids = std::vector<std::string>;

namespace {

struct FakeHost : HotbarHost {
    bool inventory = true;
    bool accept_context = true;
    std::vector<std::string> calls;
    std::string last_hint = "(none)";
    bool has_inventory_screen() override { return inventory; }
    void use_item(const std::string& id) override { calls.push_back("use_item " + id); }
    bool use_context_item(const std::string& id) override {
        calls.push_back("use_context_item " + id);
        return accept_context;
    }
    void use_trap(const std::string& id) override { calls.push_back("use_trap " + id); }
    void open_bag() override { calls.push_back("open_bag"); }
    void update_weapon() override { calls.push_back("update_weapon"); }
    void hint(const std::string& t) override { last_hint = t; }
};

struct BarFixture {
    test::StateFixture state;
    test::UiFixture ui{640, 360};
    FakeHost host;
    bool touch = false;
    Hotbar* bar = nullptr;
    eng::Control* screen = nullptr;

    explicit BarFixture(const char* bag = R"({"axe": 1, "pickaxe": 1, "rod": 1, "hoe": 1})") {
        state.gs().new_game();
        state.gs().inventory = Json::parse(bag);
        state.log.clear();
        screen = ui.add<eng::Control>("screen");
        screen->mouse_filter = eng::MouseFilter::ignore;
        screen->set_full_rect();
        bar = screen->add<Hotbar>(HotbarEnv{&state.gs(), &state.log, &host, [this] { return touch; }});
        ui.layout();
    }
    GameState& gs() { return state.gs(); }
    Ids shown() const {
        Ids out;
        for (const HotbarSlot* s : bar->slots()) out.push_back(s->id);
        return out;
    }
    const HotbarSlot* slot(const std::string& id) const {
        for (const HotbarSlot* s : bar->slots())
            if (s->id == id) return s;
        return nullptr;
    }
    std::vector<std::string> sounds() const { return state.log.lines; }
};

}  // namespace

TEST(Hotbar, ShowsTheKitAndTheBagButtonAtTheBottomCentre) {
    BarFixture f;
    EXPECT_EQ(f.shown(), (Ids{"axe", "hoe", "pickaxe", "rod"}));
    ASSERT_NE(f.bar->bag_button(), nullptr);
    EXPECT_EQ(f.bar->bag_button()->text(), "Bag  [I]");
    EXPECT_EQ(f.bar->bag_button()->tooltip_text, Hotbar::BAG_TIP);
    // The Bag button is the row's last child.
    eng::Node* row = f.bar->bag_button()->parent();
    EXPECT_EQ(row->child(row->child_count() - 1), f.bar->bag_button());

    const eng::Rect2 r = f.bar->global_rect();
    EXPECT_EQ(r.h, 36 + 4);
    EXPECT_EQ(r.y + r.h, 360 - 30);
    EXPECT_NEAR(r.x + r.w / 2, 320, 1);
    // Four slots of 36, the Bag button at least 6 wider and as high, 3 px apart, 2 px of padding.
    const eng::Vec2 bag = f.bar->bag_button()->size();
    EXPECT_GE(bag.x, 42);
    EXPECT_EQ(bag.y, 36);
    EXPECT_EQ(r.w, 4 * 36 + bag.x + 4 * 3 + 4);
    ASSERT_TRUE(f.bar->screen_rect());
    EXPECT_EQ(*f.bar->screen_rect(), r);
    for (const HotbarSlot* s : f.bar->slots()) {
        EXPECT_EQ(s->focus_mode, eng::FocusMode::none);
        EXPECT_EQ(s->size(), (eng::Vec2{36, 36}));
        const eng::Rect2 icon = s->icon_rect()->rect();
        EXPECT_EQ(icon, (eng::Rect2{5, 5, 26, 26})) << s->id;
    }
    EXPECT_EQ(f.bar->bag_button()->focus_mode, eng::FocusMode::none);
    // The first slot is selected.
    EXPECT_TRUE(f.slot("axe")->selected);
    EXPECT_EQ(f.bar->selected_id(), "axe");
}

TEST(Hotbar, TouchSlotsAndBareLabel) {
    BarFixture f;
    f.touch = true;
    f.gs().inventory["apple"] = 1;  // a change that rebuilds
    f.bar->refresh();
    f.ui.layout();
    EXPECT_EQ(f.bar->slot_px(), 48);
    EXPECT_EQ(f.bar->bag_button()->text(), "Bag");
    EXPECT_EQ(f.slot("apple")->size(), (eng::Vec2{48, 48}));
    EXPECT_EQ(f.bar->global_rect().h, 52);
}

TEST(Hotbar, EmptyBarHasNoRectAndSelectsNothing) {
    BarFixture f("{}");
    EXPECT_TRUE(f.bar->slots().empty());
    EXPECT_NE(f.bar->bag_button(), nullptr);
    EXPECT_FALSE(f.bar->screen_rect());
    EXPECT_EQ(f.bar->selected_id(), "");
    f.bar->select_slot(3);
    f.bar->select_step(1);
    f.bar->use_selected();
    EXPECT_TRUE(f.host.calls.empty());
    EXPECT_TRUE(f.sounds().empty());
}

TEST(Hotbar, RebuildsOnlyWhenWhatItShowsChanges) {
    BarFixture f(R"({"axe": 1, "bread": 1, "copper_snare": 2, "iron_snare": 1})");
    const int start = f.bar->rebuilds();
    f.bar->refresh();
    f.gs().add_item("logs", 3);  // not shown
    f.bar->refresh();
    f.gs().add_item("copper_snare", 1);  // not the best trap
    f.bar->refresh();
    f.bar->set_context({});
    EXPECT_EQ(f.bar->rebuilds(), start);

    f.gs().add_item("bread", 1);
    f.bar->refresh();
    EXPECT_EQ(f.bar->rebuilds(), start + 1);
    EXPECT_EQ(f.slot("bread")->count_label()->text(), "2");
    // The old slots are out of the row at once.
    EXPECT_EQ(f.bar->bag_button()->parent()->child_count(), f.bar->slots().size() + 1);
}

TEST(Hotbar, SlotMarksCountsAndTheTrapGroup) {
    BarFixture f(R"({"copper_sword": 1, "iron_sword": 1, "bread": 1, "health_potion": 1, "copper_snare": 1, "axe": 1})");
    f.gs().weapon = "copper_sword";
    f.bar->refresh();
    f.bar->set_context({"axe"});
    EXPECT_EQ(f.shown(), (Ids{"axe", "copper_sword", "iron_sword", "bread", "health_potion", "copper_snare"}));
    EXPECT_TRUE(f.slot("axe")->context);
    EXPECT_FALSE(f.slot("axe")->border());
    EXPECT_FALSE(f.slot("bread")->context);
    // Wielded and selected at once: gold wins; selected alone: white.
    EXPECT_TRUE(f.slot("copper_sword")->selected);
    EXPECT_EQ(f.slot("copper_sword")->border(), HotbarSlot::WIELDED);
    f.bar->select_id("iron_sword");
    EXPECT_EQ(f.slot("iron_sword")->border(), HotbarSlot::SELECTED);
    EXPECT_EQ(f.slot("copper_sword")->border(), HotbarSlot::WIELDED);
    // Food and traps always show their count, a potion of one none.
    EXPECT_EQ(f.slot("bread")->count_label()->text(), "1");
    EXPECT_EQ(f.slot("copper_snare")->count_label()->text(), "1");
    EXPECT_EQ(f.slot("health_potion")->count_label()->text(), "");
    EXPECT_EQ(f.slot("copper_sword")->tooltip_text, "Copper sword  (wielded)");
    const auto traps = f.ui.tree.root()->find_in_group(Hotbar::TRAP_GROUP);
    ASSERT_EQ(traps.size(), 1u);
    EXPECT_EQ(traps[0], f.slot("copper_snare"));
}

TEST(HotbarSelect, KeysWheelAndTheCommonSteps) {
    BarFixture f(R"({"copper_sword": 1, "iron_sword": 1, "axe": 1, "bread": 2})");
    f.gs().weapon = "iron_sword";
    f.bar->refresh();
    ASSERT_EQ(f.shown(), (Ids{"iron_sword", "axe", "bread"}));

    // Past the last slot: the last.
    f.bar->select_slot(8);
    EXPECT_EQ(f.bar->selected_id(), "bread");
    EXPECT_EQ(f.host.last_hint, "Bread  heals 6  (tap to eat)");
    EXPECT_EQ(f.sounds(), Ids{"sound ui_move"});
    EXPECT_EQ(f.host.calls, Ids{"update_weapon"});
    EXPECT_TRUE(f.slot("bread")->selected);

    // The wheel wraps both ways.
    f.bar->select_step(1);
    EXPECT_EQ(f.bar->selected_id(), "iron_sword");
    f.bar->select_step(-1);
    EXPECT_EQ(f.bar->selected_id(), "bread");
    f.bar->select_step(-4);
    EXPECT_EQ(f.bar->selected_id(), "axe");

    // Selecting a weapon not wielded wields it; the weaker sword it put down leaves the bar and
    // the selection stays on the sword just wielded.
    f.gs().weapon = "copper_sword";
    f.bar->refresh();
    ASSERT_EQ(f.shown(), (Ids{"copper_sword", "iron_sword", "axe", "bread"}));
    f.bar->select_slot(1);
    EXPECT_EQ(f.gs().weapon, "iron_sword");
    EXPECT_EQ(f.shown(), (Ids{"iron_sword", "axe", "bread"}));
    EXPECT_EQ(f.bar->selected_id(), "iron_sword");
    EXPECT_EQ(f.slot("iron_sword")->border(), HotbarSlot::WIELDED);
}

TEST(HotbarSelect, SelectIdIsQuiet) {
    BarFixture f;
    const int before = f.bar->rebuilds();
    f.bar->select_id("rod");
    EXPECT_EQ(f.bar->selected_id(), "rod");
    EXPECT_EQ(f.bar->rebuilds(), before + 1);
    EXPECT_TRUE(f.sounds().empty());
    EXPECT_EQ(f.host.last_hint, "(none)");
    EXPECT_TRUE(f.host.calls.empty());
    // Already selected, or not in the bar: nothing.
    f.bar->select_id("rod");
    f.bar->select_id("copper_sword");
    EXPECT_EQ(f.bar->rebuilds(), before + 1);
    EXPECT_EQ(f.bar->selected_id(), "rod");
}

TEST(HotbarSelect, ContextFollowsTheItemAndALeavingItemKeepsTheIndex) {
    BarFixture f(R"({"axe": 1, "pickaxe": 1, "rod": 1, "hoe": 1, "bucket": 1})");
    f.bar->select_id("pickaxe");
    ASSERT_EQ(f.bar->selected_index(), 3);
    f.host.calls.clear();
    f.bar->set_context({"bucket", "rod"});
    EXPECT_EQ(f.shown(), (Ids{"bucket", "rod", "axe", "hoe", "pickaxe"}));
    EXPECT_EQ(f.bar->selected_id(), "pickaxe");
    EXPECT_EQ(f.host.calls, Ids{"update_weapon"});
    EXPECT_TRUE(f.slot("bucket")->context && f.slot("rod")->context);
    // The same list again changes nothing.
    const int n = f.bar->rebuilds();
    f.bar->set_context({"bucket", "rod"});
    EXPECT_EQ(f.bar->rebuilds(), n);

    // The selected item leaves the bag: the index stays, clamped at the next refresh.
    f.gs().add_item("pickaxe", -1);
    f.bar->refresh();
    EXPECT_EQ(f.bar->selected_index(), 3);
    EXPECT_EQ(f.bar->selected_id(), "hoe");
    f.gs().add_item("hoe", -1);
    f.bar->refresh();
    EXPECT_EQ(f.bar->selected_id(), "axe");
}

TEST(HotbarPress, InTheOrderOfTheSteps) {
    const char* bag = R"({"copper_sword": 1, "hoe": 1, "bread": 1, "copper_snare": 1, "bucket": 1})";
    {
        // Without an inventory screen a press only selects.
        BarFixture f(bag);
        f.host.inventory = false;
        f.bar->press("bread");
        EXPECT_EQ(f.bar->selected_id(), "bread");
        EXPECT_TRUE(f.host.calls.empty());
        EXPECT_TRUE(f.sounds().empty());
    }
    BarFixture f(bag);
    f.bar->set_context({"hoe"});
    f.host.calls.clear();
    f.bar->press("hoe");
    EXPECT_EQ(f.host.calls, Ids{"use_context_item hoe"});
    EXPECT_EQ(f.bar->selected_id(), "hoe");

    // Refused on the context cell: the hoe says its tooltip.
    f.host.accept_context = false;
    f.host.calls.clear();
    f.state.record();
    f.bar->press("hoe");
    EXPECT_EQ(f.host.calls, Ids{"use_context_item hoe"});
    EXPECT_EQ(f.state.log.lines, Ids{"message Hoe  (used when you farm)"});

    // A tool that is no context item never asks the world.
    f.host.calls.clear();
    f.bar->press("bucket");
    EXPECT_TRUE(f.host.calls.empty());
    for (const char* id : {"copper_sword", "bread"}) {
        f.host.calls.clear();
        f.bar->press(id);
        EXPECT_EQ(f.host.calls, Ids{std::string("use_item ") + id});
    }
    f.host.calls.clear();
    f.bar->use_selected();
    EXPECT_EQ(f.host.calls, Ids{"use_item bread"});
    f.host.calls.clear();
    f.bar->press("copper_snare");
    EXPECT_EQ(f.host.calls, Ids{"use_trap copper_snare"});
    EXPECT_EQ(f.bar->selected_id(), "copper_snare");
}

TEST(HotbarPress, ClicksReachTheSlotAndTheBagButton) {
    BarFixture f;
    const eng::Rect2 rod = f.slot("rod")->global_rect();
    f.ui.mouse(rod.x + 10, rod.y + 10, true);
    f.ui.mouse(rod.x + 10, rod.y + 10, false);
    EXPECT_EQ(f.bar->selected_id(), "rod");
    EXPECT_EQ(f.host.calls, Ids{});  // a tool: it says its tooltip
    const eng::Rect2 bag = f.bar->bag_button()->global_rect();
    f.ui.mouse(bag.x + 5, bag.y + 5, true);
    f.ui.mouse(bag.x + 5, bag.y + 5, false);
    EXPECT_EQ(f.host.calls, Ids{"open_bag"});
    EXPECT_EQ(f.ui.ui.focused(), nullptr);
}

namespace {

// Every icon a plain blue picture kept on the CPU, as the art service hands them out.
struct BlueIcons : FakeHost {
    eng::TextureRef blue =
        eng::Texture::from_pixels(std::make_shared<eng::Image>(16, 16, eng::Rgba8{20, 40, 230, 255}));
    eng::TextureRegion icon(const std::string&) override { return {blue, {}}; }
};

}  // namespace

TEST(HotbarDraw, IconsInsetBordersAndTheContextStrip) {
    test::StateFixture state;
    state.gs().new_game();
    state.gs().inventory = Json::parse(R"({"axe": 1, "rod": 1})");
    test::UiFixture ui{640, 360};
    BlueIcons host;
    auto* screen = ui.add<eng::Control>("screen");
    screen->set_full_rect();
    screen->mouse_filter = eng::MouseFilter::ignore;
    auto* bar = screen->add<Hotbar>(HotbarEnv{&state.gs(), nullptr, &host, {}});
    bar->set_context({"rod"});  // rod first, selected stays on the axe
    ui.layout();
    test::Offscreen off(640, 360);
    ASSERT_TRUE(off.ok());
    ui.tree.draw(off.canvas);
    const eng::Image img = off.read();
    ASSERT_EQ(bar->slots().size(), 2u);
    const eng::Rect2 rod = bar->slots()[0]->global_rect(), axe = bar->slots()[1]->global_rect();
    ASSERT_EQ(bar->slots()[1]->id, "axe");
    auto at = [&](const eng::Rect2& r, float dx, float dy) { return img.get(int(r.x + dx), int(r.y + dy)); };
    // The picture fills the slot 5 px in from each side.
    EXPECT_TRUE(test::near(at(axe, 18, 18), 20, 40, 230));
    EXPECT_TRUE(test::near(at(axe, 5, 18), 20, 40, 230));
    EXPECT_FALSE(test::near(at(axe, 4, 18), 20, 40, 230));
    // The selected axe has a white border; the rod, a context item, a green strip on top.
    EXPECT_TRUE(test::near(at(axe, 0.5f, 18), 255, 255, 255));
    EXPECT_TRUE(test::near(at(rod, 18, 1), 96, 210, 96));
    EXPECT_FALSE(test::near(at(rod, 0.5f, 18), 255, 255, 255));
    EXPECT_FALSE(test::near(at(axe, 18, 1), 96, 210, 96));
}
