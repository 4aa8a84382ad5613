// The character screen on a tree of its own over the shipped character table: its rows and
// buttons, the sprite reset's file and the editor it hands over to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/char_look.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/overrides.hpp"
#include "core/save_load.hpp"
#include "engine/ui/widgets.hpp"
#include "game/ui/screen_fixture.hpp"
#include "ui/character_screen.hpp"
#include "world/ports/editor_port.hpp"

using eng::Json;
using Lines = std::vector<std::string>;

namespace {

// Notes each request as "kind/key" and answers with accept, so a test can play an editor that is
// busy. The cell is ignored.
struct FakeEditor : EditorPort {
    bool accept = true;
    Lines calls;
    bool open_retile(const std::string& kind, const std::string& key, Cell) override {
        calls.push_back(kind + "/" + key);
        return accept;
    }
};

struct FakeCharWorld : CharacterWorld {
    FakeEditor editor_part;
    bool has_editor = true;
    int reloads = 0;
    // Null stands for a world without an editor, which pick_sprite() has to handle.
    EditorPort* editor() override { return has_editor ? &editor_part : nullptr; }
    void reload_look() override { ++reloads; }
};

// The game state is filled before the screen is made: an empty look, a chosen hero and one-sprite
// mode. The fixture shares the world with the screen, so tests can change its answers and count
// its calls. The tests reach rows, buttons and labels through the screen and compare them with the
// game state.
struct CharFixture : test::ScreenFixture {
    std::shared_ptr<FakeCharWorld> world = std::make_shared<FakeCharWorld>();
    CharacterScreen* screen = nullptr;
    CharFixture() {
        gs().look = Json::object();
        gs().hero = "adventurer";
        gs().single_sprite = true;
        CharacterScreen::Env e;
        e.state = &gs();
        e.world = world;
        // A fixed seed makes the Random button repeatable, so a test can work out the same look
        // with a generator of its own.
        e.reseed = [](eng::Rng& r) { r.set_seed(99); };
        screen = static_cast<CharacterScreen*>(tree.root()->add_child(std::make_unique<CharacterScreen>(std::move(e))));
        listen();
    }
    // Throws on an unknown id, so a missing row ends the test with its name. The result refers to
    // the screen's own row, not a copy.
    const CharacterScreen::LayerRow& row(const std::string& id) const {
        for (const auto& r : screen->layer_rows())
            if (r.id == id) return r;
        throw std::runtime_error("no row " + id);
    }
    // Nothing is drawn in these tests, so before_draw is emitted by hand ahead of the step.
    void frame() {
        tree.before_draw.emit();
        tree.step(1.0 / 60);
    }
    // Press and release each get a frame of their own, so the screen deals with the press before
    // the release comes.
    void click(float x, float y) {
        for (bool down : {true, false}) {
            eng::InputEvent e;
            e.kind = eng::InputKind::mouse_button;
            e.button = 1;
            e.pressed = down;
            e.x = x;
            e.y = y;
            tree.push_input(e);
            frame();
        }
    }
};

}  // namespace

TEST(CharacterScreen, OpensOnTheCharacterWithItsRows) {
    CharFixture f;
    f.screen->open();
    EXPECT_TRUE(f.screen->shown());
    EXPECT_TRUE(f.tree.paused());
    // The fixture left the look empty, so it is open() that writes the default into the game
    // state.
    EXPECT_EQ(f.gs().look, CharLook::default_look(f.state.data().character)) << "an empty look gets the default";
    EXPECT_EQ(f.screen->random_button()->has_focus(), true);
    EXPECT_EQ(f.screen->name_field()->text(), f.gs().player_name);
    EXPECT_EQ(f.screen->hero_label()->text(), "adventurer");
    EXPECT_EQ(f.screen->outfit_button()->text(), "Outfit: one sprite");
    EXPECT_TRUE(f.screen->pick_button()->visible());
    EXPECT_TRUE(f.screen->reset_button()->visible());
    EXPECT_EQ(f.screen->armor_label()->text(), "Armor: 0% (\u2014, \u2014, \u2014)");
    EXPECT_EQ(f.screen->title_button()->text(), "Title: none");
    EXPECT_TRUE(f.screen->title_button()->disabled()) << "no title earned";
    EXPECT_EQ(f.row("hair").label->text(), "Hair 1/3");
    EXPECT_NE(f.row("hair").none, nullptr);
    EXPECT_EQ(f.row("skin").none, nullptr) << "skin must show";
    EXPECT_TRUE(f.screen->preview_plan().layers.empty()) << "one sprite, no art: no layers";

    // Esc closes and keeps the key from the pause menu; a click well outside the card too.
    EXPECT_TRUE(f.screen->input(test::pressed_action("ui_cancel")));
    EXPECT_FALSE(f.screen->shown());
    EXPECT_FALSE(f.tree.paused());
    f.screen->open();
    // A frame passes before the card is measured, because the clicks below are placed from its
    // rectangle.
    f.frame();
    const eng::Rect2 card = f.screen->card()->global_rect();
    // The second click lands 12 px left of the card, so that point must still be on the screen.
    ASSERT_GT(card.x, 12) << "room beside the card at 640 x 360";
    f.click(card.x - 4, card.y + card.h / 2);
    EXPECT_TRUE(f.screen->shown()) << "within 8 px of the card still counts as on it";
    // 12 px is past the 8 px margin, so this one closes the screen.
    f.click(card.x - 12, card.y + card.h / 2);
    EXPECT_FALSE(f.screen->shown());
    EXPECT_LE(card.bottom(), 360);

    // No character table: said, and it stays closed.
    f.state.data().character = Json::object();
    f.screen->open();
    EXPECT_FALSE(f.screen->shown());
    // heard() gives the lines with that start and cuts it off, so the text alone is compared. It
    // is also the only message so far: opening and closing normally say nothing.
    EXPECT_EQ(f.heard("message "), Lines{CharacterScreen::NO_DATA});
}

TEST(CharacterScreen, LayerButtonsNoneAndSwatches) {
    CharFixture f;
    f.screen->open();
    // This reference is used again after the screen is closed and reopened, so the test relies on
    // the rows staying the same objects.
    const auto& hair = f.row("hair");
    int changes = 0;
    auto c = f.gs().look_changed.connect([&] { ++changes; });
    // Past the last option comes none, then the first.
    for (const char* want : {"Hair 2/3", "Hair 3/3", "Hair none", "Hair 1/3"}) {
        hair.next->pressed.emit();
        EXPECT_EQ(hair.label->text(), want);
        EXPECT_EQ(hair.none->button_pressed(), std::string(want) == "Hair none") << "the toggle follows the index";
    }
    // Exactly one signal per step. The none toggle moves with the index, and if that counted as a
    // press of its own there would be more than four.
    EXPECT_EQ(changes, 4) << "each step hands the look over";
    // Moves on to "Hair 2/3", so that coming back from none can be told apart from falling back to
    // the first option.
    hair.next->pressed.emit();
    // Setting the toggle from code runs the same handler as a press, which is why the label and
    // the look change.
    hair.none->set_pressed(true);
    EXPECT_EQ(hair.label->text(), "Hair none");
    EXPECT_EQ(f.gs().look["hair"], -1);
    hair.none->set_pressed(false);
    EXPECT_EQ(hair.label->text(), "Hair 2/3") << "back to the option it had";
    // The memory outlives a closing.
    hair.none->set_pressed(true);
    f.screen->close();
    f.screen->open();
    hair.none->set_pressed(false);
    EXPECT_EQ(hair.label->text(), "Hair 2/3");

    // The steps below use the second swatch, which shares its index with the second entry in
    // colors.
    ASSERT_GE(hair.swatches.size(), 2u);
    hair.swatches[1]->pressed.emit();
    EXPECT_EQ(f.gs().look["colors"]["hair"], hair.colors[1]);
    EXPECT_TRUE(CharacterScreen::swatch_on(hair.swatches[1]));
    EXPECT_FALSE(CharacterScreen::swatch_on(hair.swatches[0]));
    EXPECT_EQ(hair.swatches[1]->tooltip_text, hair.colors[1]);

    // Layers mode without a hero: the preview takes the chosen layers and the picked colour.
    f.screen->outfit_button()->pressed.emit();
    EXPECT_EQ(f.screen->outfit_button()->text(), "Outfit: layers");
    EXPECT_FALSE(f.screen->pick_button()->visible());
    // A hero hides the layers in both modes, so it has to go before the preview can show any.
    f.gs().set_hero("");
    EXPECT_EQ(f.screen->hero_label()->text(), "None (outfit)") << "look_changed refreshes while shown";
    const CharModel::Preview& p = f.screen->preview_plan();
    ASSERT_FALSE(p.layers.empty());
    // Hair is the last piece, so it is drawn over the others.
    EXPECT_EQ(p.layers.back().layer, "hair");
    EXPECT_EQ(p.layers.back().tint, eng::parse_html_color(hair.colors[1]).value());

    // Random: its own seeded draw, the whole look handed over.
    eng::Rng same(99);
    f.screen->random_button()->pressed.emit();
    // The same seed on the same table gives the same draw. The expected look also goes through
    // sanitize(), as the screen's does before it is stored.
    EXPECT_EQ(f.gs().look, CharLook::sanitize(CharLook::randomize_look(f.state.data().character, same),
                                              f.state.data().character));
}

TEST(CharacterScreen, NameHeroTitleAndArmour) {
    CharFixture f;
    f.screen->open();
    eng::LineEdit* name = f.screen->name_field();
    // Typed over the whole field, as a person does.
    name->select_all();
    // The spaces around the name are cut before it is stored.
    name->insert_text("  Bryn  ");
    EXPECT_EQ(f.gs().player_name, "Bryn");
    name->select_all();
    // Inserting nothing over a selection deletes it, which leaves the field empty.
    name->insert_text("");
    EXPECT_EQ(f.gs().player_name, CharLook::default_name(f.state.data().character));
    // The default goes to the game state only. Writing it into the field would put text back while
    // the player is still clearing it.
    EXPECT_EQ(name->text(), "") << "the field stays as typed";
    EXPECT_EQ(name->max_length, CharLook::NAME_MAX);

    // Heroes: "" then the list; an unknown one stands before the first.
    f.gs().hero = "retired_one";
    // The hero was set directly, without a signal, so the screen has to be told to read it again.
    f.screen->refresh();
    f.screen->step_hero(1);
    EXPECT_EQ(f.gs().hero, "");
    EXPECT_EQ(f.screen->hero_label()->text(), "None (outfit)");
    f.screen->step_hero(1);
    EXPECT_EQ(f.gs().hero, "adventurer");

    Data& d = f.state.data();
    d.achievements = Json::parse(R"({"list": [
      {"id": "a", "name": "A", "check": {"kind": "stat", "key": "gathered", "n": 1}, "reward": {"title": "Forager"}},
      {"id": "b", "name": "B", "check": {"kind": "stat", "key": "gathered", "n": 9}, "reward": {"title": "Hoarder"}}
    ]})");
    // Only "a" is held, so Forager is the one title on offer and Hoarder must not turn up in the
    // cycle.
    f.gs().achievements = Json{{"a", 10}};
    f.screen->refresh();
    EXPECT_FALSE(f.screen->title_button()->disabled());
    // One title and "none" make a ring of two, so the third press is back at the first.
    for (const char* want : {"Title: Forager", "Title: none", "Title: Forager"}) {
        f.screen->title_button()->pressed.emit();
        EXPECT_EQ(f.screen->title_button()->text(), want);
    }

    for (const char* id : {"iron_helm", "iron_plate", "iron_legs"}) {
        f.gs().add_item(id, 1);
        // The item has to be in the bag before it can be worn. If one piece failed, the full set
        // checked below could not come about, so the test stops here.
        ASSERT_TRUE(f.gs().wear(id, true)) << id;
    }
    f.screen->refresh();
    EXPECT_EQ(f.screen->armor_label()->text(), f.screen->armor_line());
    // Only the set is checked, because the percentage follows from the item data.
    EXPECT_NE(f.screen->armor_line().find("(full iron set)"), std::string::npos) << f.screen->armor_line();
}

TEST(CharacterScreen, ResetSpriteWritesTheOverridesOrNothing) {
    CharFixture f;
    Data& d = f.state.data();
    // Starts in layers mode, so a reset that goes through can be told from one that does not.
    f.gs().single_sprite = false;
    f.screen->open();
    f.state.log.clear();
    // A folder where the file should be: the write cannot replace it.
    std::filesystem::create_directories(d.overrides_path());
    const Json before = f.gs().look;
    f.screen->reset_sprite();
    // The whole log is compared, so a failed write must not send look_changed either. The mode,
    // the look and the world stay as they were: nothing changes until the file is written.
    EXPECT_EQ(f.state.log.lines, Lines{"message " + std::string(CharacterScreen::NO_WRITE)});
    EXPECT_FALSE(f.gs().single_sprite);
    EXPECT_EQ(f.gs().look, before);
    EXPECT_EQ(f.world->reloads, 0);
    // Clears the way for the second attempt, which writes to the same path.
    std::filesystem::remove(d.overrides_path());

    // Written: the player's tile gone, the rest kept; one-sprite mode, the looks drawn anew.
    d.overrides = Json::parse(R"({"player": {"vantle": [3, 4]}, "names": {"items": {"logs": "Wood"}}})");
    // Takes the overrides held in memory, drops "player" and writes the rest.
    f.screen->reset_sprite();
    const Json file = Overrides::load_file(d.overrides_path());
    EXPECT_FALSE(file.contains("player"));
    EXPECT_TRUE(file.contains("names"));
    EXPECT_TRUE(f.gs().single_sprite);
    EXPECT_EQ(f.world->reloads, 1);
    // The log still holds the message of the failed attempt, so only the last one is compared.
    EXPECT_EQ(f.heard("message ").back(), CharacterScreen::BACK_TO_HERO);
    // One signal over both attempts: none from the failed one, and a single one from the second
    // although both the mode and the sprite changed.
    EXPECT_EQ(f.heard("look_changed").size(), 1u);
    EXPECT_EQ(f.screen->outfit_button()->text(), "Outfit: one sprite");
}

TEST(CharacterScreen, PickSpriteHandsOverToTheEditor) {
    CharFixture f;
    f.gs().single_sprite = false;
    f.world->has_editor = false;
    f.screen->open();
    // Without an editor there is only a message, and the mode and the screen stay as they are.
    f.screen->pick_sprite();
    EXPECT_EQ(f.heard("message "), Lines{CharacterScreen::NOT_HERE});
    EXPECT_TRUE(f.screen->shown());
    EXPECT_FALSE(f.gs().single_sprite);

    // Busy editor: the mode is switched and the screen closed all the same.
    f.world->has_editor = true;
    f.world->editor_part.accept = false;
    f.state.log.clear();
    f.screen->pick_sprite();
    // The kind is "player" and the key is empty. The attempt without an editor left no call
    // behind.
    EXPECT_EQ(f.world->editor_part.calls, Lines{"player/"});
    EXPECT_TRUE(f.gs().single_sprite);
    EXPECT_FALSE(f.screen->shown());
    EXPECT_FALSE(f.tree.paused());
    // The log was cleared after the first part, so this message comes from the refusal alone.
    EXPECT_EQ(f.heard("message "), Lines{CharacterScreen::BUSY});

    f.world->editor_part.accept = true;
    f.screen->open();
    // Cleared after open(), so an empty list below means that a successful hand-over says nothing.
    f.state.log.clear();
    f.screen->pick_sprite();
    EXPECT_FALSE(f.screen->shown());
    EXPECT_TRUE(f.heard("message ").empty());
}

TEST(CharacterScreen, ChangesReachTheSave) {
    CharFixture f;
    f.gs().autosave = true;  // a real character, not a scratch game
    f.screen->open();
    f.screen->name_field()->select_all();
    // An emptied field stores the default name, and that is the name expected after loading.
    f.screen->name_field()->insert_text("");
    f.row("hair").next->pressed.emit();
    const Json look = f.gs().look;
    ASSERT_TRUE(SaveLoad::save_game(f.state.services()));
    // Both values are overwritten after the save, so they can only match again if load_game()
    // brings them back from the file.
    f.gs().player_name = "Other";
    f.gs().look = Json::object();
    const Json r = SaveLoad::load_game(f.state.services());
    ASSERT_TRUE(eng::jbool(r, "ok")) << r.dump();
    EXPECT_EQ(f.gs().player_name, "Pickwen");
    EXPECT_EQ(f.gs().look, look);
}
