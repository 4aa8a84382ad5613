/*
 * Connects the events and secrets parts to a running world. A single node owns the quest rules and
 * an optional talk box, has both parts as children, and hands them to the world's ports when it
 * enters the tree. From then on the events part calls back through the host interface, and each
 * call is passed to a port, a screen, the effects or the secrets part. Most of these targets are
 * looked up at the moment of the call, so a missing HUD, screen or effects node makes that call do
 * nothing.
 */
#include "world/world_hooks.hpp"

#include "core/game_state.hpp"
#include "core/quests.hpp"
#include "core/services.hpp"
#include "core/effect_sources.hpp"
#include "engine/util/strings.hpp"
#include "ui/hud/hud.hpp"
#include "world/fx.hpp"
#include "world/ports/level_tags_port.hpp"
#include "world/ports/perk_port.hpp"
#include "world/ports/shop_port.hpp"
#include "world/world.hpp"
#include "world/world_craft.hpp"
#include "world/world_secrets.hpp"

namespace WorldHooks {

namespace {

constexpr eng::Color GOLD_FLASH{1, 0.85f, 0.3f}, LEVEL_TEXT{1, 0.9f, 0.4f};

// Owns what the two parts share and answers the events part for the world.
class Hooks : public eng::Node, public EventsHost {
public:
    // Missing quest rules are replaced by a default QuestRules here, while a missing talk box
    // stays null and is resolved in talk_box(). The services must already hold a game state, since
    // _lines keeps a reference to it.
    Hooks(World& w, std::unique_ptr<QuestRules> q, std::unique_ptr<TalkBoxPort> t)
        : eng::Node("Hooks"), _w(w), _quests(q ? std::move(q) : std::make_unique<QuestRules>()), _talk(std::move(t)),
          _lines(*w.services().game_state) {}

    // Plain pointers to this node's children, filled in by make() after construction. Both have to
    // be set before the node enters the tree, because enter_tree hands them over and its listener
    // uses events.
    WorldSecrets* secrets = nullptr;
    WorldEvents* events = nullptr;

    // The parts join the world's ports once they are in its tree.
    void enter_tree() override {
        // Entering the tree a second time must not adopt the parts again or add a second perk
        // listener, which would report each pending perk twice.
        if (_adopted) return;
        _adopted = true;
        _w.parts.adopt("secrets", secrets);
        _w.parts.adopt(WorldFactories::EVENTS, events);
        WorldEvents* e = events;
        listen(_w.services().game_state->perk_pending, [e](const std::string& skill) { e->perk_pending(skill); });
    }

    Services& services() override { return _w.services(); }
    eng::Rng& drops_rng() override { return _w.drops_rng; }
    QuestRules& quests() override { return *_quests; }
    // The given box, else the world's talk box, else the message line.
    TalkBoxPort& talk_box() override {
        if (_talk) return *_talk;
        // Asked for on each call, so a talk box that joins the ports later is still found.
        if (auto* box = dynamic_cast<TalkBoxPort*>(_w.parts.get("talk_box"))) return *box;
        return _lines;
    }
    void banner(const std::string& text) override { _w.parts.hud().banner(text); }
    void toast(const std::string& item, int64_t n) override {
        if (auto* hud = _w.parts.as<Hud>("hud")) hud->toast(item, n);
    }
    void toast_coins(int64_t n) override {
        if (auto* hud = _w.parts.as<Hud>("hud")) hud->toast_coins(n);
    }
    void play(const std::string& sound) override {
        if (_w.services().sfx) _w.services().sfx->play(sound);
    }
    std::string& last_zone() override { return _w.last_zone; }
    std::string zone_at(Cell c) override { return _w.zone_at(c); }
    // A battle counts as open for as long as a part is registered under this key.
    bool battle_open() override { return _w.parts.get("battle") != nullptr; }
    void secret_hint(Cell c) override {
        if (secrets) secrets->secret_hint(c);
    }
    void refresh_markers(bool end_of_frame) override {
        if (!secrets) return;
        // Refreshes at once unless the caller wants to wait for the end of the frame.
        if (!end_of_frame) return secrets->refresh_markers();
        WorldSecrets* s = secrets;
        // The secrets part may be destroyed before the deferred call runs. The life token is taken
        // now and tested then, so the plain pointer isn't used after that.
        eng::Life life = s->life();
        call_deferred([s, life] {
            if (!life.expired()) s->refresh_markers();
        });
    }
    void level_gained() override {
        _w.parts.port<LevelTagsPort>().refresh_level_tags();
        if (secrets) secrets->refresh_hidden_nodes();
    }
    void open_shop() override {
        // The cast gives null both for a screen that can't be had and for one that isn't a
        // ShopPort, so either way nothing opens.
        if (auto* shop = dynamic_cast<ShopPort*>(_w.screen("shop_screen"))) shop->open_shop();
    }
    void open_station(const std::string& kind) override {
        // Kinds without crafting are ignored here. The world's station signal also calls its own
        // _open_station with the same kind.
        if (WorldCraft::crafts_at(kind)) _w.open_craft(kind);
    }
    void open_perk_picker(const std::string& skill) override {
        if (auto* picker = dynamic_cast<PerkPort*>(_w.screen("perk_picker"))) picker->open_perks(skill);
    }
    void gather_hit_fx(Cell c, bool hit) override {
        Fx* fx = _fx();
        // Without effects the whole reaction is skipped, the avatar's swing included.
        if (!fx) return;
        const eng::Vec2 centre = World::cell_centre(c);
        // The shake and burst need a hit and a sprite on the cell. The swing and lunge below also
        // play on a miss.
        if (hit)
            if (ObjectSprite* s = _w._node_sprites.get(c, nullptr)) {
                fx->shake(s, 1.0f, 0.12);
                const eng::Json& entry = eng::jobj(_w.services().data->legend, _w.map.letter_at(c));
                // The burst takes the tint of the node's legend entry, or white when the tint is
                // missing or can't be parsed.
                const auto tint = eng::parse_html_color(eng::jstr(entry, "tint"));
                fx->burst(centre, tint ? eng::Color{tint->r, tint->g, tint->b, tint->a} : eng::Color::white(), 4);
            }
        _w.avatar().swing_anim();
        if (eng::Node2D* p = _w.player.get()) {
            fx->lunge(p, centre, 3.0f, 1.7f);
            fx->nudge(p, centre);
        }
    }
    void gather_done_fx(Cell c, const std::string& item) override {
        Fx* fx = _fx();
        if (!fx) return;
        // The sprite may be absent. The burst and the text use the cell's centre and so still
        // show.
        if (ObjectSprite* s = _w._node_sprites.get(c, nullptr)) fx->pop(s, 1.1f);
        const eng::Vec2 centre = World::cell_centre(c);
        fx->burst(centre, fx->item_color(item), 10);
        // An item without a name entry shows its id instead.
        const std::string name = eng::jstr(eng::jobj(_w.services().data->items, item), "name", item);
        fx->float_text(centre, "+1 " + name, eng::Color::white(), 10);
    }
    void level_up_fx(const std::string& skill, int level) override {
        Fx* fx = _fx();
        if (!fx) return;
        // The flash covers a level gained without a player node; the text needs the player's
        // position and starts 14 above it.
        fx->flash(GOLD_FLASH);
        if (eng::Node2D* p = _w.player.get())
            fx->float_text(p->position + eng::Vec2{0, -14}, eng::strf("%s %d!", skill_title(skill).c_str(), level),
                           LEVEL_TEXT, 12);
    }
    // No island visits yet: nothing to begin.
    bool begin_visit(const eng::Json&, const std::string&) override { return false; }
    void change_map(const std::string& map, const std::string& digit) override { _w.change_map(map, digit); }
    // No villager bots yet.
    void bots_witness(const std::string&, const eng::Json&) override {}

private:
    Fx* _fx() {
        // Null stands for both a missing and a switched-off effects node, so callers need a single
        // check.
        auto* fx = dynamic_cast<Fx*>(_w.parts.get(World::FX));
        return fx && fx->on() ? fx : nullptr;
    }
    World& _w;
    bool _adopted = false;
    std::unique_ptr<QuestRules> _quests;
    std::unique_ptr<TalkBoxPort> _talk;
    LineTalkBox _lines;
};

}  // namespace

void LineTalkBox::talk(const std::string&, const std::vector<std::string>& lines, std::function<void()> closed) {
    // All of this happens inside the call: closed has already run when talk() returns, and with no
    // lines it runs straight away. The caller's state must be ready before it talks.
    for (const std::string& l : lines) gs.say(l);
    if (closed) closed();
}

std::unique_ptr<eng::Node> make(World& w, std::unique_ptr<QuestRules> quests, std::unique_ptr<TalkBoxPort> talk) {
    auto hooks = std::make_unique<Hooks>(w, std::move(quests), std::move(talk));
    // The secrets part takes the quest rules from the finished Hooks, so that must exist first.
    // add_child returns the node it was given, which makes the static casts valid.
    hooks->secrets = static_cast<WorldSecrets*>(hooks->add_child(std::make_unique<WorldSecrets>(w, hooks->quests())));
    hooks->events = static_cast<WorldEvents*>(hooks->add_child(std::make_unique<WorldEvents>(*hooks)));
    return hooks;
}

}  // namespace WorldHooks
