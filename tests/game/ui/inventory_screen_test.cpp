#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/widgets.hpp"
#include "game/ui/screen_fixture.hpp"
#include "ui/inventory_screen.hpp"

using eng::Json;

namespace {

// The world as the bag sees it: every call written down.
struct RecordingWorld : InventoryWorld {
    // Kept in call order and compared whole, so an extra or repeated call fails a test just as a
    // missing one does.
    std::vector<std::string> calls;
    // The answers the world gives. Tests flip them between steps, while the screen stays open or
    // is reopened.
    bool picker = false, opens = true;
    void ate() override { calls.push_back("ate"); }
    void use_trap(const std::string& id) override { calls.push_back("trap " + id); }
    void weapon_changed() override { calls.push_back("weapon_changed"); }
    bool picker_open() const override { return picker; }
    // The id is written down even when the answer is false, so a refused request can still be
    // seen. The callback is dropped and never runs.
    bool open_retile(const std::string& id, std::function<void()>) override {
        calls.push_back("retile " + id);
        return opens;
    }
};

// The world is shared with the screen's Env, so a test can change its answers after the screen was
// built. The screen pointer is the one the tree's add returned; the fixture never deletes it.
struct BagFixture : test::ScreenFixture {
    std::shared_ptr<RecordingWorld> world = std::make_shared<RecordingWorld>();
    InventoryScreen* screen = nullptr;

    BagFixture() {
        InventoryScreen::Env e;
        // Points at the fixture's own state, so what a test writes through gs() is what the screen
        // works on.
        e.state = &gs();
        e.sound = &state.log;
        e.world = world;
        e.seed = 5;
        screen = tree.root()->add<InventoryScreen>(std::move(e));
        listen();
    }
    Json& items() { return state.data().items; }
    // Replaces the whole bag and also empties the weapon slot. A test that wants a held weapon
    // must set it after this call, or it is lost.
    void set_bag(const char* bag) {
        gs().inventory = Json::parse(bag);
        gs().weapon.clear();
    }
    // An id that is not in the bag counts as 0, so a used-up item compares the same whether its
    // entry is gone or left at zero.
    int64_t count(const char* id) { return eng::jint64(gs().inventory, id, 0); }
    // The texts as listed, placeholder and egg rows included, so a row index here is also the
    // index that select takes.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < screen->list()->item_count(); ++i) out.push_back(screen->list()->item(i).text);
        return out;
    }
    // Emits before_draw by hand and then steps the tree. With the default step, 20 calls are about
    // 0.33 s and 40 about 0.67 s, which the long press test relies on.
    void frame(double dt = 1.0 / 60) {
        tree.before_draw.emit();
        tree.step(dt);
    }
};

}  // namespace

TEST(InventoryPure, SortedByKindOrderThenNameThenIdAndTabsByKind) {
    const Json items = Json::parse(R"({
        "b_ore": {"name": "Ore", "kind": "material"}, "a_ore": {"name": "Ore", "kind": "material"},
        "snare": {"name": "Snare", "kind": "trap"}, "pie": {"name": "Pie", "kind": "food"},
        "tonic": {"name": "Tonic", "kind": "potion"}, "axe": {"name": "Axe", "kind": "tool"},
        "helm": {"name": "Helm", "kind": "armor"}, "blade": {"name": "Zed blade", "kind": "weapon"},
        "club": {"name": "Club", "kind": "weapon"}, "seed": {"name": "Apple seed", "kind": "seed"}
    })");
    const Json bag = Json::parse(R"({"b_ore": 1, "seed": 1, "a_ore": 2, "snare": 1, "pie": 1, "tonic": 1,
                                     "axe": 1, "helm": 1, "blade": 1, "club": 1, "mystery": 3})");
    // As an id "blade" comes before "club", but its name "Zed blade" comes after "Club", so the
    // name decides. The two ores share kind and name, so the id breaks the tie. "mystery" has no
    // item entry and goes last instead of being dropped.
    EXPECT_EQ(InventoryScreen::sorted_ids(bag, items),
              (std::vector<std::string>{"club", "blade", "helm", "axe", "pie", "tonic", "snare", "seed", "a_ore",
                                        "b_ore", "mystery"}));
    // A bag that is an array instead of an object gives an empty list, not an error.
    EXPECT_TRUE(InventoryScreen::sorted_ids(Json::array(), items).empty());
    struct Case {
        const char* id;
        bool gear, food, stuff;
    };
    // Traps count as gear and potions as food. An id without an item entry lands in Stuff, so it
    // can be found on a tab other than All.
    for (const Case& c : {Case{"club", true, false, false}, Case{"helm", true, false, false},
                          Case{"axe", true, false, false}, Case{"snare", true, false, false},
                          Case{"pie", false, true, false}, Case{"tonic", false, true, false},
                          Case{"seed", false, false, true}, Case{"mystery", false, false, true}}) {
        EXPECT_TRUE(InventoryScreen::in_tab(c.id, "All", items)) << c.id;
        EXPECT_EQ(InventoryScreen::in_tab(c.id, "Gear", items), c.gear) << c.id;
        EXPECT_EQ(InventoryScreen::in_tab(c.id, "Food", items), c.food) << c.id;
        EXPECT_EQ(InventoryScreen::in_tab(c.id, "Stuff", items), c.stuff) << c.id;
    }
}

TEST(InventoryPure, PotionMessageJoinsThePartsThatApply) {
    struct Case {
        const char* item;
        const char* text;
    };
    // An accuracy of 0.125 is 12.5 percent and shows as 13. A boost without "acc" prints +0%, and
    // one without "s" lasts 60 s. A heal of -4 and an empty boost add no part, which leaves just
    // the first sentence.
    for (const Case& c : {
             Case{R"({"name": "Health potion", "heal": 10})", "You drink the Health potion. +10 HP."},
             Case{R"({"name": "Brew", "heal": 5, "mp": 8, "boost": {"hit": 2, "acc": 0.125, "s": 30}})",
                  "You drink the Brew. +5 HP, +8 mana, +2 max hit, +13% hit chance for 30 s."},
             Case{R"({"name": "Grit", "boost": {"hit": 1}})", "You drink the Grit. +1 max hit, +0% hit chance for 60 s."},
             Case{R"({"name": "Water", "heal": -4, "boost": {}})", "You drink the Water."},
         })
        EXPECT_EQ(InventoryScreen::potion_message(Json::parse(c.item)), c.text);
}

TEST(InventoryScreenRows, TagsEquipmentAndPlaceholders) {
    BagFixture f;
    f.set_bag(R"({"copper_sword": 2, "copper_helm": 1, "axe": 1, "bucket": 1, "cooked_fish": 3,
                  "copper_snare": 1, "logs": 7})");
    // Has to follow set_bag, which clears the weapon.
    f.gs().weapon = "copper_sword";
    f.gs().armor["head"] = "copper_helm";
    // The 2 is the water left in the bucket and the "uses" below is its capacity; together they
    // give the row "water 2/5".
    f.gs().tools["bucket"] = 2;
    f.items()["bucket"]["uses"] = 5;
    f.screen->open();
    EXPECT_EQ(f.rows(), (std::vector<std::string>{
                            "Copper sword x2  [weapon T1]  (equipped)", "Copper helm x1  [head T1]  (worn)",
                            "Axe x1  [axe T1]", "Bucket x1  water 2/5", "Cooked fish x3  heals 4",
                            "Copper snare x1  [trap T1]", "Logs x7"}));
    // Opening selects the first row by itself, so the description is filled without a click.
    EXPECT_EQ(f.screen->list()->selected(), 0);
    EXPECT_FALSE(f.screen->description()->text().empty());
    // rfind from position 0 can match only at the start of the text, so this is a prefix check.
    // The max hit number that follows is left open.
    EXPECT_EQ(f.screen->weapon_label()->text().rfind("Copper sword   tier 1   max hit ", 0), 0u);
    EXPECT_TRUE(f.screen->unequip_button()->visible());

    f.screen->set_tab("Gear");
    // Sword, helm, axe, bucket and snare stay; the fish and the logs are filtered out.
    EXPECT_EQ(f.rows().size(), 5u);
    // Emptying the slot must also tell the world, once, and refresh the label and the button
    // without reopening the screen.
    f.screen->unequip();
    EXPECT_EQ(f.gs().weapon, "");
    EXPECT_EQ(f.world->calls, (std::vector<std::string>{"weapon_changed"}));
    EXPECT_EQ(f.screen->weapon_label()->text(), "nothing  (pick a sword below, then Use / Equip)");
    EXPECT_FALSE(f.screen->unequip_button()->visible());

    // Eggs: after the placeholder on All and on Stuff, never on Gear; they do nothing when used.
    f.set_bag("{}");
    // The second egg has no fields, so it falls back to progress 0 and need 1 and still gets a
    // row.
    f.gs().eggs = Json::parse(R"([{"progress": 3, "need": 10}, {}])");
    f.screen->set_tab("All");
    EXPECT_EQ(f.rows(), (std::vector<std::string>{"(empty)  chop a tree, mine a rock, fish the lake",
                                                  "Egg 3/10 steps", "Egg 0/1 steps"}));
    EXPECT_EQ(f.screen->description()->text(), "");
    f.screen->set_tab("Gear");
    EXPECT_EQ(f.rows(), (std::vector<std::string>{"(nothing here)  try the All tab"}));
    f.screen->set_tab("Stuff");
    EXPECT_EQ(f.rows().size(), 3u);
    f.state.log.clear();
    // Row 0 is the placeholder, so row 1 is the first egg. The log must stay empty: no message and
    // no sound.
    f.screen->list()->select(1);
    f.screen->use_selected();
    EXPECT_TRUE(f.state.log.lines.empty());
    // The tab lasts while the screen does.
    f.screen->close();
    f.screen->open();
    EXPECT_EQ(f.screen->tab(), "Stuff");
}

TEST(InventoryScreenUse, EachKindInBothCombatModes) {
    struct Case {
        const char* name;
        const char* mode;
        const char* item;
        int hp;       // the player's, below the maximum by this much
        int lead_hp;  // the lead monster's, below its maximum by this much; -1: no party
        std::vector<std::string> messages;
        std::vector<std::string> world;
        int64_t left;
    };
    // Each case starts with three of the item, so a last column of 2 means one was used up and 3
    // means none was. In "player" mode food heals the player; in "turn" mode it goes to the lead
    // monster. A trap can be thrown only in "player" mode and otherwise gets the same answer as a
    // material.
    const std::vector<Case> cases = {
        {"eat", "player", "cooked_fish", 20, 0, {"You eat the Cooked fish. +4 HP"}, {"ate"}, 2},
        {"eat at full", "player", "cooked_fish", 0, 0, {"You are already at full health."}, {}, 3},
        {"bad food never hurts", "player", "rot", 20, 0, {"You eat the Rot. +0 HP"}, {"ate"}, 2},
        {"feed", "turn", "cooked_fish", 0, 9, {"Sprout eats the Cooked fish."}, {}, 2},
        {"feed full", "turn", "cooked_fish", 0, 0, {"Sprout is already full."}, {}, 3},
        {"feed bad food", "turn", "rot", 0, 9, {"Sprout eats the Rot."}, {}, 2},
        {"no party", "turn", "cooked_fish", 0, -1, {"No monster to feed yet."}, {}, 3},
        {"trap thrown", "player", "copper_snare", 0, 0, {}, {"trap copper_snare"}, 3},
        {"trap in turns", "turn", "copper_snare", 0, 0,
         {"Copper snare: a material. Use it at a fire, furnace or anvil."}, {}, 3},
        {"material", "player", "logs", 0, 0, {"Logs: a material. Use it at a fire, furnace or anvil."}, {}, 3},
        {"wield", "turn", "iron_sword", 0, 0, {"You wield the Iron sword."}, {"weapon_changed"}, 3},
        {"potion", "player", "health_potion", 20, 0, {"You drink the Health potion. +10 HP."}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BagFixture f;
        f.state.data().combat["mode"] = c.mode;
        // Added to the item data for this test. Added as it stands, a heal of -30 would lower the
        // hit points; the cases expect it to count as 0 while the food is still eaten.
        f.items()["rot"] = Json::parse(R"({"name": "Rot", "kind": "food", "heal": -30})");
        f.gs().inventory = Json{{c.item, 3}};
        // Set relative to the maximum, so the table does not depend on what that maximum is.
        f.gs().hp = f.gs().max_hp() - c.hp;
        f.gs().party.clear();
        if (c.lead_hp >= 0) {
            auto m = std::make_shared<MonsterRecord>();
            m->name = "Sprout";
            m->max_hp = 30;
            m->hp = 30 - c.lead_hp;
            f.gs().party.push_back(m);
        }
        const int hp_before = f.gs().hp;
        f.screen->open();
        // Drops whatever opening the screen logged, so the messages below come from use_item
        // alone.
        f.state.log.clear();
        f.screen->use_item(c.item);
        EXPECT_EQ(f.heard("message "), c.messages);
        EXPECT_EQ(f.world->calls, c.world);
        EXPECT_EQ(f.count(c.item), c.left);
        // Checked for every case: using an item from the bag never lowers the player's hit points,
        // nor the lead monster's below.
        EXPECT_GE(f.gs().hp, hp_before);
        if (!f.gs().party.empty()) EXPECT_GE(f.gs().party[0]->hp, 30 - c.lead_hp);
        // "feed full" also begins with "feed" but leaves 3, so it does not count as fed and must
        // not announce a party change.
        const bool fed = std::string(c.name).rfind("feed", 0) == 0 && c.left == 2;
        EXPECT_EQ(f.heard("party_changed").size(), fed ? 1u : 0u);
        // The monster starts at 30 - 9 = 21 and stays there, though the food is gone and
        // party_changed was sent.
        if (std::string(c.item) == "rot" && fed) EXPECT_EQ(f.gs().party[0]->hp, 21);
        // Throwing a trap closes the screen.
        if (std::string(c.name) == "trap thrown") EXPECT_FALSE(f.screen->shown());
        if (std::string(c.name) == "wield") EXPECT_EQ(f.gs().weapon, "iron_sword");
    }
    // An unknown id and a known item that is not in the bag are both ignored without a word, even
    // on a screen that was never opened.
    BagFixture f;
    f.screen->use_item("no_such_item");
    f.screen->use_item("logs");  // not held
    EXPECT_TRUE(f.state.log.lines.empty());
}

TEST(InventoryScreenDrop, KeepsTheHeldWornAndBestTools) {
    struct Case {
        const char* bag;
        const char* weapon;
        const char* item;
        int64_t n, dropped, left;
        const char* message;
        const char* sound;
    };
    // An amount of -1 asks for as many as may go. Of five axes one is kept, as it is the best;
    // with an iron axe in the bag all five go. One copy of the wielded sword stays, so three give
    // 2 dropped. An amount far above the stock is cut to the 9 held.
    for (const Case& c : {
             Case{R"({"axe": 5})", "", "axe", -1, 4, 1, "You drop 4 Axe.", "ui_back"},
             Case{R"({"axe": 5, "iron_axe": 1})", "", "axe", -1, 5, 0, "You drop 5 Axe.", "ui_back"},
             Case{R"({"axe": 1})", "", "axe", -1, 0, 1, "You keep your Axe. You need it to gather.", "error"},
             Case{R"({"copper_sword": 1})", "copper_sword", "copper_sword", 1, 0, 1,
                  "You keep your Copper sword. You are holding it.", "error"},
             Case{R"({"copper_sword": 3})", "copper_sword", "copper_sword", -1, 2, 1, "You drop 2 Copper sword.",
                  "ui_back"},
             Case{R"({"logs": 9})", "", "logs", 4, 4, 5, "You drop 4 Logs.", "ui_back"},
             Case{R"({"logs": 9})", "", "logs", 1000000000000, 9, 0, "You drop 9 Logs.", "ui_back"},
         }) {
        SCOPED_TRACE(c.bag);
        BagFixture f;
        f.set_bag(c.bag);
        f.gs().weapon = c.weapon;
        f.screen->open();
        f.state.log.clear();
        EXPECT_EQ(f.screen->drop(c.item, c.n), c.dropped);
        EXPECT_EQ(f.count(c.item), c.left);
        // One message and one sound for each drop, however many items go. A refusal changes
        // nothing in the bag and plays "error".
        EXPECT_EQ(f.heard("message "), std::vector<std::string>{c.message});
        EXPECT_EQ(f.heard("sound "), std::vector<std::string>{c.sound});
    }
    BagFixture f;
    f.set_bag("{}");
    f.screen->open();
    f.state.log.clear();
    // The empty bag still has a selected row, but it stands for no item, so nothing is dropped and
    // the player is told to pick one.
    EXPECT_EQ(f.screen->drop_selected(-1), 0);  // the placeholder row
    EXPECT_EQ(f.heard("message "), std::vector<std::string>{"Pick an item first."});
}

TEST(InventoryScreenInput, LongPressRunsWhilePausedAndStopsOnMoveOrRelease) {
    BagFixture f;
    f.set_bag(R"({"logs": 2, "axe": 1})");
    f.screen->open();
    // The hold has to run out on a paused tree. If the tree were running, the rest would not prove
    // that.
    ASSERT_TRUE(f.tree.paused());
    f.frame();
    const eng::Rect2 list = f.screen->list()->global_rect();
    const eng::Rect2 row1 = f.screen->list()->row_rect(1);
    // Row 1 is the logs, since tools sort before materials. The row's rect is relative to the
    // list, so both offsets are added; the point is 20 px in and halfway down.
    const eng::Vec2 at{list.x + row1.x + 20, list.y + row1.y + row1.h / 2};
    // Pushes one event and steps one frame, so each press already uses 1/60 s of the hold.
    auto press = [&](eng::InputKind kind, bool down, eng::Vec2 p, bool from_touch = false) {
        eng::InputEvent e;
        e.kind = kind;
        e.pressed = down;
        e.x = p.x;
        e.y = p.y;
        e.button = 1;
        e.from_touch = from_touch;
        f.tree.push_input(e);
        f.frame();
    };
    // A touch and the mouse press made from it: one hold, which runs out on the paused tree.
    press(eng::InputKind::touch, true, at);
    press(eng::InputKind::mouse_button, true, at, true);
    EXPECT_TRUE(f.screen->holding());
    // With the two press frames this makes 42 frames, about 0.7 s, and the hold has run out. The
    // early release below comes after 21 frames, about 0.35 s, so the limit must lie between the
    // two.
    for (int i = 0; i < 40; ++i) f.frame();
    EXPECT_EQ(f.world->calls, (std::vector<std::string>{"retile logs"}));
    EXPECT_EQ(f.screen->list()->selected(), 1);
    // Lifts the finger so that the next part starts with nothing held.
    press(eng::InputKind::touch, false, at);

    // Released early: nothing.
    f.world->calls.clear();
    press(eng::InputKind::mouse_button, true, at);
    for (int i = 0; i < 20; ++i) f.frame();
    press(eng::InputKind::mouse_button, false, at);
    // Long enough for a timer that the release failed to stop to run out and show up in the calls.
    for (int i = 0; i < 40; ++i) f.frame();
    EXPECT_TRUE(f.world->calls.empty());

    // Moved past 12 px: nothing.
    press(eng::InputKind::touch, true, at);
    eng::InputEvent drag;
    drag.kind = eng::InputKind::touch_drag;
    drag.x = at.x + 13;
    drag.y = at.y;
    drag.dx = 13;
    f.tree.push_input(drag);
    for (int i = 0; i < 40; ++i) f.frame();
    EXPECT_TRUE(f.world->calls.empty());
    EXPECT_FALSE(f.screen->holding());
}

TEST(InventoryScreenInput, CloseAndRetileGuards) {
    BagFixture f;
    f.set_bag(R"({"logs": 2})");
    int closed = 0;
    auto c = f.screen->closed.connect([&] { ++closed; });
    f.screen->open();
    eng::InputEvent esc;
    esc.kind = eng::InputKind::action;
    esc.action = "inventory";
    esc.pressed = true;
    f.world->picker = true;  // the picker takes the input
    f.tree.push_input(esc);
    f.frame();
    EXPECT_TRUE(f.screen->shown());
    f.world->picker = false;
    // The same event as before. Only the picker's answer has changed, so the first press was held
    // back by the picker alone.
    f.tree.push_input(esc);
    f.frame();
    EXPECT_FALSE(f.screen->shown());
    EXPECT_FALSE(f.tree.paused());
    // Counted over both presses: the one the picker took must not report a close.
    EXPECT_EQ(closed, 1);

    f.screen->open();
    f.state.log.clear();
    // The world is still asked, but the select sound depends on its answer: silent on a refusal,
    // played once it agrees.
    f.world->opens = false;
    f.screen->retile_selected();
    EXPECT_EQ(f.world->calls, (std::vector<std::string>{"retile logs"}));
    EXPECT_TRUE(f.heard("sound ").empty());
    f.world->opens = true;
    f.screen->retile_selected();
    EXPECT_EQ(f.heard("sound "), std::vector<std::string>{"ui_select"});
}

// The buttons and the list answer for as long as the screen lives, not only while it is built.
TEST(InventoryScreenInput, ButtonsAndTheListStayWired) {
    BagFixture f;
    f.set_bag(R"({"logs": 3})");
    f.screen->open();
    f.frame();
    // Signals are emitted directly, after the screen is built and a frame has run. A handler whose
    // connection ended with the building code would not answer here.
    f.screen->list()->item_selected.emit(0);
    eng::Button* drop = test::find_button(f.screen, "Drop 1");
    ASSERT_NE(drop, nullptr);
    drop->pressed.emit();
    EXPECT_EQ(f.count("logs"), 2);
    eng::Button* back = test::find_button(f.screen, "Back");
    ASSERT_NE(back, nullptr);
    back->pressed.emit();
    EXPECT_FALSE(f.screen->shown());
}
