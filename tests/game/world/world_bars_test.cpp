// The hot bar and the book bar in the world scene, wired as the game wires them: the new
// character's kit, the context item for the faced rock, keys and the wheel, and two book screens
// the world makes on first use.
#include <gtest/gtest.h>

#include "core/state/state_fixture.hpp"
#include "game/world/world_rig.hpp"
#include "ui/book_bar.hpp"
#include "ui/hud/hotbar.hpp"
#include "ui/hud/hud.hpp"
#include "world/player.hpp"

using Ids = std::vector<std::string>;

namespace {

struct GameWorld : test::WorldRig {
    GameWorld() { factories = game_world_factories(*services); }
};

Ids shown(const Hud& hud) {
    Ids out;
    for (const HotbarSlot* s : hud.hotbar()->slots()) out.push_back(s->id);
    return out;
}

const HotbarSlot* slot(const Hud& hud, const std::string& id) {
    for (const HotbarSlot* s : hud.hotbar()->slots())
        if (s->id == id) return s;
    return nullptr;
}

eng::InputEvent key(int code) {
    eng::InputEvent e;
    e.kind = eng::InputKind::key;
    e.key = code;
    e.pressed = true;
    return e;
}

eng::InputEvent wheel(float y) {
    eng::InputEvent e;
    e.kind = eng::InputKind::mouse_wheel;
    e.wheel_y = y;
    return e;
}

}  // namespace

TEST(WorldHotbar, TheKitAndThePickaxeForTheFacedRock) {
    GameWorld rig;
    World& w = *rig.enter();
    Hud* hud = w.parts.as<Hud>("hud");
    ASSERT_NE(hud, nullptr);
    // The start kit and the one-time hoe, then the Bag button.
    EXPECT_EQ(shown(*hud), (Ids{"axe", "hoe", "pickaxe", "rod", "copper_snare"}));
    EXPECT_EQ(hud->hotbar()->bag_button()->text(), "Bag  [I]");
    ASSERT_TRUE(hud->hotbar_rect());

    Cell rock{-1, -1};
    for (const MapNode& n : w.map.nodes)
        if (n.id == "copper_rock" && !w.is_solid({n.pos.x, n.pos.y + 1}) && !w.is_solid({n.pos.x, n.pos.y + 2}) &&
            !w.is_solid({n.pos.x, n.pos.y + 3})) {
            rock = n.pos;
            break;
        }
    ASSERT_TRUE(rock.valid());
    auto* p = dynamic_cast<Player*>(w.player.get());
    ASSERT_NE(p, nullptr);
    rig.step_on({rock.x, rock.y + 1});
    p->face({0, -1});
    rig.run(0.25);
    ASSERT_FALSE(shown(*hud).empty());
    EXPECT_EQ(shown(*hud).front(), "pickaxe");
    EXPECT_TRUE(slot(*hud, "pickaxe")->context);
    EXPECT_EQ(hud->context(), Ids{"pickaxe"});

    // Two cells away the rock is no context any more.
    rig.step_on({rock.x, rock.y + 3});
    rig.run(0.3);
    EXPECT_EQ(shown(*hud).front(), "axe");
    EXPECT_FALSE(slot(*hud, "pickaxe")->context);

    // A pickup that changes nothing shown rebuilds nothing.
    const int rebuilds = hud->hotbar()->rebuilds();
    rig.gs().add_item("logs", 2);
    EXPECT_EQ(hud->hotbar()->rebuilds(), rebuilds);
}

TEST(WorldHotbar, KeysAndTheWheelSelect) {
    GameWorld rig;
    World& w = *rig.enter();
    Hud* hud = w.parts.as<Hud>("hud");
    ASSERT_EQ(shown(*hud).size(), 5u);
    // Key 9 past the last slot: the last; a slot's tooltip is the hint.
    EXPECT_TRUE(w.unhandled_input(key('9')));
    EXPECT_EQ(hud->selected_id(), "copper_snare");
    EXPECT_TRUE(w.unhandled_input(key('4')));
    EXPECT_EQ(hud->selected_id(), "rod");
    EXPECT_EQ(hud->hint_text(), "Fishing rod  (used when you fish)");
    EXPECT_TRUE(w.unhandled_input(key('2')));
    EXPECT_EQ(hud->selected_id(), "hoe");
    // The wheel wraps.
    EXPECT_TRUE(w.unhandled_input(wheel(-1)));
    EXPECT_TRUE(w.unhandled_input(wheel(-1)));
    EXPECT_EQ(hud->selected_id(), "rod");
    EXPECT_TRUE(w.unhandled_input(wheel(-1)));
    EXPECT_TRUE(w.unhandled_input(wheel(-1)));
    EXPECT_EQ(hud->selected_id(), "axe");
}

namespace {

// A book screen the world makes on first use, on the world screens' layer.
class FakeBookScreen : public eng::CanvasLayer, public BookScreen {
public:
    explicit FakeBookScreen(std::string name) : eng::CanvasLayer(20, std::move(name)) {
        set_process_mode(eng::ProcessMode::always);
        set_visible(false);
    }
    void open() override { set_visible(true); }
    void close() override { set_visible(false); }
    bool shown() const override { return visible(); }
    void set_book_offset(eng::Vec2 o) override { offset = o; }
    eng::Node* book_node() override { return this; }
};

struct BookWorld : GameWorld {
    test::EventLog sounds;
    explicit BookWorld(bool touch = false) {
        if (touch) services->settings->set_value("touch", true);
        for (const char* key : {"map_screen", "quest_log"})
            factories.plug(key, [key](eng::Node&) { return std::make_unique<FakeBookScreen>(key); });
        factories.plug("character_screen", {});  // one tab without a screen
    }
    BookBar* book() { return world()->parts.as<BookBar>("book"); }
    FakeBookScreen* screen(const char* key) { return dynamic_cast<FakeBookScreen*>(world()->peek(key)); }
};

}  // namespace

TEST(WorldBook, TwoScreensOpenSwitchAndClose) {
    BookWorld rig;
    World& w = *rig.enter();
    BookBar* book = rig.book();
    ASSERT_NE(book, nullptr);
    book->set_sound(&rig.sounds);
    EXPECT_FALSE(book->has_tab("character"));  // no screen made for it
    EXPECT_FALSE(book->visible());

    // Key M opens the map tab, made on first use and pushed below the strip.
    EXPECT_TRUE(w.unhandled_input(key('m')));
    FakeBookScreen* map = rig.screen("map_screen");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->shown());
    EXPECT_EQ(map->offset, (eng::Vec2{0, 18}));
    EXPECT_TRUE(book->visible());
    EXPECT_EQ(rig.sounds.lines, Ids{"sound book_open"});

    w.parts.book().open_book("quests");
    FakeBookScreen* log = rig.screen("quest_log");
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->shown());
    EXPECT_FALSE(map->shown());
    EXPECT_EQ(map->offset, (eng::Vec2{0, 0}));
    EXPECT_EQ(rig.sounds.lines, (Ids{"sound book_open", "sound book_tab"}));

    // The quest log closes itself: the bar hides the next frame without a sound.
    rig.sounds.clear();
    rig.tree.set_paused(true);
    log->close();
    rig.run(1.0 / 60);
    EXPECT_FALSE(book->visible());
    EXPECT_EQ(book->current(), "");
    EXPECT_EQ(log->offset, (eng::Vec2{0, 0}));
    EXPECT_TRUE(rig.sounds.lines.empty());
    rig.tree.set_paused(false);

    // A tap on the empty strip closes the screen and the bar.
    w.parts.book().open_book("map");
    rig.sounds.clear();
    rig.tree.before_draw.emit();
    eng::InputEvent tap;
    tap.kind = eng::InputKind::touch;
    tap.pressed = true;
    tap.x = 2, tap.y = 4;
    rig.tree.push_input(tap);
    rig.tree.dispatch_input();
    EXPECT_FALSE(map->shown());
    EXPECT_FALSE(book->visible());
    EXPECT_EQ(rig.sounds.lines, Ids{"sound book_close"});
}

TEST(WorldBook, TouchPushesFurtherAndDropsTheKeyHints) {
    BookWorld rig(true);
    World& w = *rig.enter();
    BookBar* book = rig.book();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->tab_button("bag")->text(), "Bag");
    EXPECT_EQ(book->tab_button("map")->text(), "Map");
    w.parts.book().open_book("map");
    EXPECT_EQ(rig.screen("map_screen")->offset, (eng::Vec2{0, 38}));
    // The hot bar's Bag button has no key hint either; the bag tab is the inventory screen.
    Hud* hud = w.parts.as<Hud>("hud");
    EXPECT_EQ(hud->hotbar()->bag_button()->text(), "Bag");
    EXPECT_TRUE(book->has_tab("bag"));
}
