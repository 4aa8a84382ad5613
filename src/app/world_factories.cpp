/*
 * Builds the table of named factories that a World takes its parts from, and registers the world
 * scene that uses the table. Each factory gets the world as a plain node, casts it back, and gives
 * the new part its pointers and callbacks, often through a small environment or an adapter. Most
 * callbacks look up the other part only when they run, so two parts can talk without a fixed order
 * of creation. The factories and many callbacks hold the services by reference, so the services
 * must outlive the table and the parts made from it.
 */
#include "app/world_factories.hpp"

#include "app/scenes.hpp"
#include "battle/battle_scene.hpp"
#include "core/account.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/pets.hpp"
#include "core/save_load.hpp"
#include "core/secrets.hpp"
#include "core/services.hpp"
#include "core/settings_keys.hpp"
#include "core/tasks.hpp"
#include "core/tutorial.hpp"
#include "core/unlocks.hpp"
#include "engine/app/os.hpp"
#include "ui/book_bar.hpp"
#include "ui/catch_ring.hpp"
#include "ui/character_screen.hpp"
#include "ui/areas_screen.hpp"
#include "ui/craft_screen.hpp"
#include "ui/drops_screen.hpp"
#include "ui/death_screen.hpp"
#include "ui/perk_picker.hpp"
#include "ui/quest_log.hpp"
#include "ui/talk_box.hpp"
#include "ui/skills_screen.hpp"
#include "ui/ui_theme.hpp"
#include "ui/hud/hud.hpp"
#include "ui/inventory_screen.hpp"
#include "ui/map_screen.hpp"
#include "ui/awards_screen.hpp"
#include "ui/board_screen.hpp"
#include "ui/nest_screen.hpp"
#include "ui/party_screen.hpp"
#include "ui/shop_screen.hpp"
#include "ui/spell_bar.hpp"
#include "ui/seed_picker/seed_picker.hpp"
#include "world/ambient.hpp"
#include "world/fight.hpp"
#include "world/fx.hpp"
#include "world/trap_throws.hpp"
#include "world/hc_mark.hpp"
#include "world/fx.hpp"
#include "world/interact.hpp"
#include "world/player.hpp"
#include "world/avatar_look.hpp"
#include "world/player_look.hpp"
#include "world/level_tags.hpp"
#include "world/magic.hpp"
#include "world/pet.hpp"
#include "world/readout.hpp"
#include "world/wild_part.hpp"
#include "world/plots/plots_world.hpp"
#include "world/world.hpp"
#include "world/world_craft.hpp"
#include "world/world_hooks.hpp"
#include "world/world_play.hpp"
#include "world/world_views.hpp"

namespace {

// The left name is the book's tab, the right one the key the screen is plugged under in
// game_world_factories. The two need not match: "quests" opens "quest_log" and "awards" opens
// "achievements_screen". The bag is absent because make_book finds it by its port type instead.
constexpr std::pair<std::string_view, std::string_view> BOOK_SCREENS[] = {
    {"skills", "skills_screen"},     {"party", "party_screen"}, {"quests", "quest_log"},
    {"character", "character_screen"}, {"drops", "drops_screen"}, {"areas", "areas_screen"},
    {"map", "map_screen"},           {"awards", "achievements_screen"},
};

// The cast is unchecked, so the factories below may only be run with a node that really is a
// World.
World& world_of(eng::Node& n) { return static_cast<World&>(n); }

// The state, settings, sound and art pointers are read once, when the hud is made. If the services
// were given a new object in one of those places, this hud would still point at the old one.
std::unique_ptr<eng::Node> make_hud(Services& s, World& w) {
    HudEnv e;
    e.state = s.game_state.get();
    e.settings = s.settings.get();
    e.sound = s.sfx.get();
    // The setting is read on each call, so switching touch mode reaches the hud without making it
    // again. Missing settings count as no touch.
    e.is_touch = [&s] { return s.settings && s.settings->get(SettingKeys::touch()); };
    e.world = &w.views();
    e.art = s.art.get();
    e.rules.task_done = [](const eng::Json& t) { return Tasks::done(t); };
    e.rules.task_text = [&s](const eng::Json& t) { return Tasks::text(t, s.data->items, s.data->monsters); };
    e.rules.hardcore_mark_name = [&s](const GameState& gs) { return HcMark::mark_of(gs, s.data->hardcore).name; };
    e.rules.goal_text = [&s](const GameState& gs) {
        return NextGoal::text(gs.quests, s.data->quests, gs.inventory, gs.skills_xp, Unlocks::list(s.data->unlocks));
    };
    HudTutorial& t = e.tutorial;
    t.load_data = [&s] { return Tutorial::load_data(s.data->folders().data); };
    t.advance = &Tutorial::advance;
    t.line = &Tutorial::line;
    t.text = &Tutorial::text;
    t.target = [](const eng::Json& data, int index) { return Tutorial::target(data, index); };
    // Copies the tutorial's place into the hud's own type; the leading flag is true on every call.
    t.arrow_place = [](eng::Vec2 target, eng::Rect2 visible, float margin) {
        const Tutorial::Place p = Tutorial::arrow_place(target, visible, margin);
        return ArrowPlacement{true, p.pos, p.dir, p.edge};
    };
    e.vibrate = [&s](const eng::Json& pattern) {
        if (s.sfx) s.sfx->vibrate(pattern);
    };
    return std::make_unique<Hud>(std::move(e));
}

// The book's tabs: the bag is the inventory screen part, the rest are lazy screens.
std::unique_ptr<eng::Node> make_book(Services& s, World& w) {
    auto book = std::make_unique<BookBar>(
        BookBar::Env{s.sfx.get(), [&s] { return s.settings && s.settings->get(SettingKeys::touch()); }});
    // The lambdas capture this pointer by value. Capturing the parameter w by reference would work
    // too, but the pointer makes it plain that they depend on the world itself and not on this
    // function's locals.
    World* wp = &w;
    BookBar::Screens screens;
    screens["bag"] = [wp] { return dynamic_cast<BookScreen*>(wp->parts.find<InventoryPort>()); };
    // Each entry is a lookup that runs when the book asks for the tab, not a finished screen. It
    // gives null if the part found is not a BookScreen. The capture copies the key's view, which
    // stays valid after the loop because the text behind it is a string literal.
    for (const auto& [tab, key] : BOOK_SCREENS)
        screens[std::string(tab)] = [wp, key = key] { return dynamic_cast<BookScreen*>(wp->screen(key)); };
    book->set_screens(std::move(screens));
    return book;
}

// What the bag reaches of the world.
struct BagWorld : InventoryWorld {
    explicit BagWorld(World& w) : w(w) {}
    void ate() override { w.parts.fight().ate(); }
    void use_trap(const std::string& id) override { w.parts.traps().use_trap(id); }
    // The equipped weapon shows in two places, the hud's hotbar and the world's views, and both
    // have to be told. Without a hud only the views are updated.
    void weapon_changed() override {
        if (auto* hud = w.parts.as<Hud>("hud")) hud->refresh_hotbar();
        w.views().update_weapon();
    }
    // Answers false when no editor is there to ask, or when the node under that name is not an
    // EditorPort.
    bool picker_open() const override {
        auto* e = dynamic_cast<EditorPort*>(w.peek("edit_mode"));
        return e && e->picker_open();
    }
    // The editor has no closing signal for it yet: the bag refreshes when next opened.
    bool open_retile(const std::string& id, std::function<void()>) override {
        return w.editor(true).open_retile("items", id, {-1, -1});
    }
    World& w;
};

std::unique_ptr<eng::Node> make_bag(Services& s, World& w) {
    InventoryScreen::Env e;
    e.state = s.game_state.get();
    e.sound = s.sfx.get();
    e.art = s.art.get();
    // The bag shares ownership of the adapter, but the adapter only refers to the world. The bag
    // must therefore not call it once the world is gone; the same goes for the map, character and
    // death adapters below.
    e.world = std::make_shared<BagWorld>(w);
    return std::make_unique<InventoryScreen>(std::move(e));
}

std::unique_ptr<eng::Node> make_shop(Services& s, World& w) {
    ShopScreen::Env e;
    e.state = s.game_state.get();
    e.sound = s.sfx.get();
    e.art = s.art.get();
    e.pets_enabled = [&s] { return s.data && Pets::enabled(s.data->combat); };
    World* wp = &w;
    // The events part is looked up when a quest event is sent, so it need not exist yet when the
    // shop is made.
    e.quest_event = [wp](const eng::Json& ev) { wp->parts.events().on_quest_event(ev); };
    return std::make_unique<ShopScreen>(std::move(e));
}

std::unique_ptr<eng::Node> make_craft(Services& s, World& w) {
    CraftScreen::Env e;
    e.state = s.game_state.get();
    e.sound = s.sfx.get();
    e.is_touch = [&s] { return s.settings && s.settings->get(SettingKeys::touch()); };
    // Without art the hook stays an empty std::function, which throws when called, so the screen
    // has to test it first. The same holds for the other hooks here that are set behind an if.
    if (s.art) e.icon = [&s](const std::string& id) { return s.art->texture("items", id); };
    e.stage = WorldCraft::stage(w);
    // The root is dereferenced straight away, so the screen must pass a real control, never null.
    if (s.sfx) e.hook_buttons = [&s](eng::Control* root) { s.sfx->hook_buttons(*root); };
    return std::make_unique<CraftScreen>(std::move(e));
}

// The party and the nest: the state, the error sound and the shared button sounds.
template <class Screen>
std::unique_ptr<eng::Node> make_monster_screen(Services& s) {
    // Any screen fits this template if its Env has state, sound and a hook_buttons that accepts a
    // control pointer; a screen without them fails to compile. Neither user needs the world, so
    // none is passed in.
    typename Screen::Env e;
    e.state = s.game_state.get();
    e.sound = s.sfx.get();
    if (s.sfx) e.hook_buttons = [&s](eng::Control* root) { s.sfx->hook_buttons(*root); };
    return std::make_unique<Screen>(std::move(e));
}

// The bar reads the magic part's table and cooldowns; without magic it has no buttons.
std::unique_ptr<eng::Node> make_spell_bar(Services& s, World& w) {
    SpellBar::Env e;
    e.state = s.game_state.get();
    World* wp = &w;
    // Unlike the battle lookup further down, this one happens once. If magic is not found now,
    // this bar stays without spells, cooldowns and casting for its whole life.
    Magic* magic = w.parts.as<Magic>("magic");
    e.spells = magic ? &magic->data() : nullptr;
    // The life token goes with the bare pointer. Both callbacks below test it before they touch
    // magic, so if that part is destroyed while the bar remains, cooldown reads 0.0 and cast does
    // nothing.
    eng::Life life = magic ? magic->life() : eng::Life{};
    e.cooldown = [magic, life](const std::string& id) { return magic && !life.expired() ? magic->cooldown(id) : 0.0; };
    e.cast = [magic, life](const std::string& id) {
        if (magic && !life.expired()) magic->cast(id);
    };
    // Worked out afresh on each call: the bar is hidden while a battle part exists or the editor
    // is open, and needs no signal when either ends.
    e.hidden = [wp] { return wp->parts.get("battle") != nullptr || wp->editor(false).editor_open(); };
    e.phone = eng::os::is_phone();
    if (s.art) e.icon = [&s](const std::string& path) { return s.art->picture(path); };
    return std::make_unique<SpellBar>(std::move(e));
}

std::unique_ptr<eng::Node> make_skills(Services& s, World& w) {
    SkillsScreen::Env e;
    e.state = s.game_state.get();
    e.is_touch = [&s] { return s.settings && s.settings->get(SettingKeys::touch()); };
    World* wp = &w;
    // False means either that there is no perk picker or that the picker itself declined, so the
    // caller cannot tell the two apart.
    e.open_perks = [wp](const std::string& skill) {
        auto* picker = dynamic_cast<PerkPort*>(wp->screen("perk_picker"));
        return picker && picker->open_perks(skill);
    };
    // The picture's path is built from the skill's id: "fishing" would load
    // assets/sprites/skills/fishing.png. A new skill therefore needs a file of exactly that name.
    // The region's second field is left at its default.
    if (s.art)
        e.icon = [&s](const std::string& skill) {
            return eng::TextureRegion{s.art->picture("assets/sprites/skills/" + skill + ".png"), {}};
        };
    if (s.sfx) e.hook_buttons = [&s](eng::Control& root) { s.sfx->hook_buttons(root); };
    e.mono = UiTheme::mono_font();
    return std::make_unique<SkillsScreen>(std::move(e));
}

std::unique_ptr<eng::Node> make_areas(Services& s) {
    AreasScreen::Env e;
    e.state = s.game_state.get();
    if (s.art) e.icon = [&s](const std::string& species) { return s.art->texture("monsters", species); };
    return std::make_unique<AreasScreen>(std::move(e));
}

// What the map page reaches of the world: its map, the player's cell, the walker and the book.
struct MapOfWorld final : MapWorld {
    explicit MapOfWorld(World& w) : w(w) {}
    // Hands out the address of the world's own record, not a copy, so the page must not keep it
    // beyond the world's life.
    const MapRecord* map() const override { return &w.map; }
    Cell player_cell() const override { return w.player_cell(); }
    bool walk(Cell c) override { return w.walker_go(c); }
    void close_book() override { w.parts.book().close_book(); }
    World& w;
};

std::unique_ptr<eng::Node> make_map(Services& s, World& w) {
    return std::make_unique<MapScreen>(MapScreen::Env{s.game_state.get(), s.paths.data, std::make_shared<MapOfWorld>(w)});
}

// What the character screen reaches of the world: its editor and the looks drawn anew.
struct CharacterOfWorld final : CharacterWorld {
    explicit CharacterOfWorld(World& w) : w(w) {}
    EditorPort* editor() override { return dynamic_cast<EditorPort*>(w.screen("edit_mode")); }
    void reload_look() override { w.edit_reload_look(false); }
    World& w;
};

std::unique_ptr<eng::Node> make_character(Services& s, World& w) {
    CharacterScreen::Env e;
    e.state = s.game_state.get();
    e.art = s.art.get();
    e.world = std::make_shared<CharacterOfWorld>(w);
    if (s.sfx) e.hook_buttons = [&s](eng::Node& root) { s.sfx->hook_buttons(root); };
    // A seeded run draws its random looks from one seed; a normal one from the clock each press.
    if (s.seed) e.reseed = [](eng::Rng&) {};
    auto screen = std::make_unique<CharacterScreen>(std::move(e));
    // The generator is a member of the screen, so it can only be seeded once the screen exists.
    // The empty reseed set above then keeps later presses drawing on from this one sequence.
    if (s.seed) s.seed_rng(screen->rng, "character");
    return screen;
}

std::unique_ptr<eng::Node> make_perks(Services& s, World&) {
    PerkPicker::Env e;
    e.state = s.game_state.get();
    if (s.sfx) e.hook_buttons = [&s](eng::Control& root) { s.sfx->hook_buttons(root); };
    return std::make_unique<PerkPicker>(std::move(e));
}

// What the death screen does to the world: the player's sprite, the camera's shake, the scene.
struct DeathOfWorld final : DeathWorld {
    DeathOfWorld(Services& s, World& w) : s(s), w(w) {}
    bool has_display() const override { return s.has_display(); }
    void respawn() override { w.respawn(); }
    void go_menu() override {
        // The world's go hook is set by register_world_scene; a world made without it simply stays
        // where it is.
        if (w.go) w.go("main_menu");
    }
    void vibrate(const eng::Json& pattern) override {
        if (s.sfx) s.sfx->vibrate(pattern);
    }
    void shake(float px, double seconds) override {
        // The effects part is looked up for each shake, and without one the request is dropped.
        if (auto* fx = w.parts.as<Fx>(World::FX)) fx->shake(w.camera(), px, seconds);
    }
    // Cast again on each call, so the screen follows whatever player the world holds at that
    // moment. The methods below all accept null here: no sprite, zero frames, and nothing to show
    // or clear.
    Player* player() const { return dynamic_cast<Player*>(w.player.get()); }
    eng::Node2D* player_sprite() override { return player() ? player()->body() : nullptr; }
    int death_frames() override {
        AvatarLook* look = player() ? player()->look() : nullptr;
        return look ? PlayerLook::anim_frames(look->death_anim()) : 0;
    }
    void show_death_frame(int i) override {
        if (AvatarLook* look = player() ? player()->look() : nullptr) look->show_death_frame(i);
    }
    void clear_death() override {
        Player* p = player();
        if (AvatarLook* look = p ? p->look() : nullptr) {
            look->clear_death();
            p->redraw_player();  // the death frame gives way to the standing one
        }
    }
    Services& s;
    World& w;
};

std::unique_ptr<eng::Node> make_death(Services& s, World& w) {
    // The feel table is passed by address, so the data must be loaded before this runs and stay in
    // place while the screen lives.
    return std::make_unique<DeathScreen>(std::make_shared<DeathOfWorld>(s, w), &s.data->feel);
}

}  // namespace

// The names plugged here are the keys that the lookups by name use elsewhere, such as "hud" in the
// bag and "magic" in the spell bar. Renaming one means changing those strings too, because a
// mismatch shows up as a missing part at run time, not as a compile error.
WorldFactories game_world_factories(Services& s) {
    WorldFactories f;
    f.plug("hud", [&s](eng::Node& w) { return make_hud(s, world_of(w)); });
    f.plug("interact", [&s](eng::Node& w) {
        auto in = std::make_unique<Interact>(s, world_of(w).views());
        // Each part that draws random numbers has its own generator, seeded under its own name.
        // Extra draws in one part therefore do not shift the results of another, which keeps
        // seeded runs comparable.
        s.seed_rng(in->rng, "interact");
        return in;
    });
    f.plug("walker", [](eng::Node& w) { return std::make_unique<WalkerPart>(world_of(w)); });
    f.plug("focus", [](eng::Node& w) { return std::make_unique<FocusPart>(world_of(w)); });
    f.plug("wild", [&s](eng::Node& w) {
        auto wild = std::make_unique<WildPart>(s, world_wild_host(world_of(w)));
        s.seed_rng(wild->rng(), "wild");
        return wild;
    });
    f.plug("fight", [&s](eng::Node& w) {
        // The inner f is the new Fight and hides the table of the same name. The state and the
        // data are dereferenced here, so both must exist before the part is made; the two options
        // go in as pointers.
        auto f = std::make_unique<Fight>(*s.game_state, *s.data, world_fight_host(world_of(w)),
                                         FightOptions{s.settings.get(), s.monster_rules.get()});
        s.seed_rng(f->rng, "fight");
        return f;
    });
    f.plug("readout", [](eng::Node& w) { return std::make_unique<Readout>(world_of(w)); });
    f.plug("level_tags", [](eng::Node& w) { return std::make_unique<LevelTags>(world_of(w)); });
    f.plug("ambient", [&s](eng::Node& w) {
        return std::make_unique<Ambient>(Ambient::Env{s.settings.get(), s.has_display(), &world_of(w).views()});
    });
    f.plug("target_marker", [](eng::Node& w) { return std::make_unique<TargetPart>(world_of(w)); });
    f.plug("inventory_screen", [&s](eng::Node& w) { return make_bag(s, world_of(w)); });
    f.plug("shop_screen", [&s](eng::Node& w) { return make_shop(s, world_of(w)); });
    f.plug("craft_screen", [&s](eng::Node& w) { return make_craft(s, world_of(w)); });
    f.plug("party_screen", [&s](eng::Node&) { return make_monster_screen<PartyScreen>(s); });
    f.plug("nest_screen", [&s](eng::Node&) { return make_monster_screen<NestScreen>(s); });
    f.plug("achievements_screen", [&s](eng::Node&) {
        AwardsScreen::Env e;
        e.state = s.game_state.get();
        e.art = s.art.get();
        if (s.monster_rules) {
            // Both are addresses inside the monster rules, which must live as long as the screen.
            // Without rules the two fields keep their defaults.
            e.variants = &s.monster_rules->variants();
            e.traits = &s.monster_rules->traits();
        }
        e.account_path = Account::path_in(s.data->folders().user);
        e.secrets = [&s](const GameState& gs) {
            // With no secrets in the data the result is a default Json, without heading or rows.
            // Otherwise it is one object: the counter text as heading, and one entry in rows for
            // each Secrets::Row, in the order they come. With two rows, for example, the array
            // holds two objects of found, name and hint.
            if (Secrets::total(s.data->secrets) == 0) return eng::Json();
            eng::Json rows = eng::Json::array();
            for (const Secrets::Row& r : Secrets::rows(s.data->secrets, gs.secrets))
                rows.push_back({{"found", r.found}, {"name", r.name}, {"hint", r.hint}});
            return eng::Json{{"heading", Secrets::counter_text(s.data->secrets, gs.secrets)}, {"rows", std::move(rows)}};
        };
        // Here the sound test sits inside the lambda, so the hook is always set and just does
        // nothing without sound.
        e.hook_buttons = [&s](eng::Node& root) {
            if (s.sfx) s.sfx->hook_buttons(root);
        };
        return std::make_unique<AwardsScreen>(std::move(e));
    });
    f.plug("board_screen", [&s](eng::Node&) {
        BoardScreen::Env e{s.game_state.get(), s.sfx.get(), [&s](eng::Node& root) {
                               if (s.sfx) s.sfx->hook_buttons(root);
                           }};
        return std::make_unique<BoardScreen>(std::move(e));
    });
    f.plug("plots", [&s](eng::Node& w) { return std::make_unique<FarmPlots>(s, plots_world_of(world_of(w))); });
    f.plug("seed_picker", [&s](eng::Node& w) {
        World* wp = &world_of(w);
        // The picker only chooses; the planting is done by the plots part, looked up at that
        // moment, and its answer goes back to the picker.
        return std::make_unique<SeedPicker>(s, [wp](Cell c, const std::string& seed) { return wp->parts.plots().plant(c, seed); });
    });
    f.plug("drops_screen", [&s](eng::Node&) {
        return std::make_unique<DropsScreen>(DropsScreen::Env{s.game_state.get(), s.data.get(), s.art.get()});
    });
    f.plug("traps", [](eng::Node& w) {
        World* wp = &world_of(w);
        return make_trap_throws(*wp, [wp] {
            if (auto* hud = wp->parts.as<Hud>("hud")) hud->refresh_hotbar();
        });
    });
    f.plug("catch_ring", [&s](eng::Node&) { return std::make_unique<CatchRing>(&s.data->combat, s.game_state.get()); });
    // The presence of this part is itself the sign of a battle: the pause menu's in_battle only
    // checks whether the world has one.
    f.plug(WorldFactories::BATTLE, [&s](eng::Node& w) { return make_battle_scene(s, world_of(w)); });
    f.plug(WorldFactories::EVENTS, [](eng::Node& w) { return WorldHooks::make(world_of(w)); });
    f.plug("magic", [&s](eng::Node& w) {
        // Missing data is passed on as null spell and combat tables.
        Magic::Env e{s.game_state.get(), s.data ? &s.data->spells : nullptr, s.data ? &s.data->combat : nullptr,
                     s.sfx.get(), world_magic_host(world_of(w))};
        return std::make_unique<Magic>(std::move(e));
    });
    f.plug("pet", [&s](eng::Node& w) { return std::make_unique<Pet>(s, world_pet_host(world_of(w))); });
    f.plug("spell_bar", [&s](eng::Node& w) { return make_spell_bar(s, world_of(w)); });
    f.plug("skills_screen", [&s](eng::Node& w) { return make_skills(s, world_of(w)); });
    f.plug("areas_screen", [&s](eng::Node&) { return make_areas(s); });
    f.plug("character_screen", [&s](eng::Node& w) { return make_character(s, world_of(w)); });
    f.plug("map_screen", [&s](eng::Node& w) { return make_map(s, world_of(w)); });
    f.plug("perk_picker", [&s](eng::Node& w) { return make_perks(s, world_of(w)); });
    f.plug("quest_log", [&s](eng::Node&) {
        QuestLog::Env e;
        e.state = s.game_state.get();
        e.is_touch = [&s] { return s.settings && s.settings->get(SettingKeys::touch()); };
        if (s.sfx) e.hook_buttons = [&s](eng::Control& root) { s.sfx->hook_buttons(root); };
        return std::make_unique<QuestLog>(std::move(e));
    });
    f.plug("talk_box", [&s](eng::Node&) {
        return std::make_unique<TalkBox>([&s](const std::string& sound) {
            if (s.sfx) s.sfx->play(sound);
        });
    });
    f.plug("death_screen", [&s](eng::Node& w) { return make_death(s, world_of(w)); });
    f.plug(WorldFactories::BOOK, [&s](eng::Node& w) { return make_book(s, world_of(w)); });
    return f;
}

// Effects and events are both looked up on each use. The effects callback can return null, so the
// battle must check what it gets.
std::unique_ptr<BattleScene> make_battle_scene(Services& s, World& w) {
    BattleScene::Env e;
    World* wp = &w;
    e.fx = [wp] { return wp->parts.as<Fx>(World::FX); };
    e.quest_event = [wp](const eng::Json& ev) { wp->parts.events().on_quest_event(ev); };
    return std::make_unique<BattleScene>(s, std::move(e));
}

// The factory table is captured by reference and must stay alive for as long as this scene can be
// made, while make_shot is copied into the lambda.
void register_world_scene(Scenes& scenes, Services& services, const WorldFactories& factories,
                          std::function<std::unique_ptr<eng::Node>()> make_shot) {
    Scenes* sc = &scenes;
    scenes.register_scene("world", [sc, &services, &factories, make_shot]() -> std::unique_ptr<eng::Node> {
        // A fresh World is made on each switch to this scene. Its hooks are assigned after
        // construction, so the World constructor cannot use them.
        auto w = std::make_unique<World>(services, factories);
        // This may be an empty function, since main fills it only in builds with
        // QUARROW_DEV_TOOLS.
        w->make_shot = make_shot;
        // Scenes::go only records the name and defers the switch, so the world can call this from
        // its own methods without being destroyed in the middle of them.
        w->go = [sc](std::string_view name) { sc->go(name); };
        // The state passed in is ignored, because the save is made from the services. The pause
        // menu passes the state held by those same services, so both mean the same game.
        w->save_writer = [&services](GameState&) { return SaveLoad::save_game(services); };
        w->play_music = [&services](const std::string& map_id) {
            if (services.music) services.music->play_for(map_id);
        };
        return w;
    });
}
