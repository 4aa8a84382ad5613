/*
 * Draws a turn-based battle and passes input on to a BattlePlayback, which decides what happens.
 * The constructor wires the playback's three hooks: shown events become text and picture effects,
 * menu changes rebuild the buttons, and the end emits the result. Control goes back through button
 * presses, which pick rows, and through process, which feeds it frame time. setup has to succeed
 * before the scene enters the tree, because ready begins the battle. The tree stays paused from
 * ready until _closed, so the nodes and tweens here are set to run through the pause.
 */
#include "battle/battle_scene.hpp"

#include <algorithm>
#include <cmath>

#include "core/art.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/hero_sheet.hpp"
#include "core/rule_table.hpp"
#include "core/services.hpp"
#include "core/settings.hpp"
#include "core/settings_keys.hpp"
#include "core/sfx.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/scene/tween.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "world/fx.hpp"

namespace {

constexpr eng::Color BACKGROUND{0.09f, 0.11f, 0.1f, 1};
// Indexes into the per-side arrays. With these values 1 - side is the opponent, and the header's
// picture getters rely on the same 0 and 1.
constexpr int PLAYER = 0, ENEMY = 1;
// The drawn part of a 64 px cell of a tall sheet.
constexpr eng::Recti TALL_PART{16, 8, 32, 48};
constexpr int TALL_CELL = 64;

int side_of(BattlePlayback::Side s) { return s == BattlePlayback::Side::player ? PLAYER : ENEMY; }

// The shrink flag keeps the bar at its minimum width of 160 instead of stretching it across its
// box.
eng::ProgressBar* hp_bar(eng::Control* parent, const char* name) {
    auto* bar = parent->add<eng::ProgressBar>(name);
    bar->set_custom_minimum_size({160, 10});
    bar->show_percentage = false;
    bar->set_size_flags_h(eng::SIZE_SHRINK_BEGIN);
    return bar;
}

}  // namespace

BattleScene::BattleScene(Services& services, Env env)
    : eng::CanvasLayer(LAYER, "BattleScene"), _s(services), _env(std::move(env)) {
    // ready pauses the tree this scene runs in, so without this mode process would stop and the
    // battle with it.
    set_process_mode(eng::ProcessMode::always);
    BattlePlayback::Env pe;
    pe.state = _s.game_state.get();
    if (const Data* d = _s.data.get()) {
        pe.types = &d->types;
        pe.moves = &d->moves;
        pe.items = &d->items;
        pe.combat = &d->combat;
        pe.monsters = &d->monsters;
    }
    // Tables whose service is absent stay null in pe; the playback reads a null table as an empty
    // object.
    if (MonsterRules* r = _s.monster_rules.get()) {
        pe.traits = &r->traits();
        pe.variants = &r->variants();
    }
    Settings* settings = _s.settings.get();
    // Captures the settings pointer rather than the value, so each call reads the setting as it is
    // then.
    pe.text_speed = [settings] { return settings ? settings->get(SettingKeys::TEXT_SPEED) : 2; };
    pe.sound = _s.sfx.get();
    pe.quest_event = _env.quest_event;
    pe.seed = _env.seed;
    _pb = std::make_unique<BattlePlayback>(std::move(pe));
    // The hooks write to widgets that _build creates, so nothing may drive the playback before
    // this constructor has finished.
    _pb->on_show = [this](const BattlePlayback::Show& s) { _show(s); };
    _pb->on_menu = [this] { _rebuild_menu(); };
    _pb->on_closed = [this](const std::string& r) { _closed(r); };
    _build();
}

BattleScene::~BattleScene() = default;

bool BattleScene::_display() const { return _s.has_display && _s.has_display(); }

// The provider is asked at each use and the pointer is not kept, so callers have to handle null
// each time.
Fx* BattleScene::_fx() const { return _env.fx ? _env.fx() : nullptr; }

bool BattleScene::_fx_on() const {
    const Fx* fx = _fx();
    return fx && fx->on();
}

// The enemy is moved into the playback, so its id is read back from there. On refusal no picture
// is touched.
bool BattleScene::setup(MonsterPtr enemy) {
    if (!_pb->setup(std::move(enemy))) return false;
    _set_picture(ENEMY, _pb->enemy()->id);
    _set_picture(PLAYER, _pb->active()->id);
    return true;
}

void BattleScene::_build() {
    _root = add<eng::Control>("Root");
    _root->set_full_rect();
    _root->add<eng::ColorBox>(BACKGROUND, "Background")->set_full_rect();

    auto* top = _root->add<eng::VBox>("EnemyInfo");
    top->set_anchors(0, 0, 0, 0);
    top->set_offsets(24, 16, 200, 44);
    _enemy_label = top->add<eng::Label>("", "EnemyName");
    _enemy_bar = hp_bar(top, "EnemyHp");

    auto* mine = _root->add<eng::VBox>("PlayerInfo");
    mine->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
    mine->set_offsets(10, 10, 220, 40);
    _player_label = mine->add<eng::Label>("", "PlayerName");
    _player_bar = hp_bar(mine, "PlayerHp");

    _message = _root->add<eng::Label>("", "Message");
    _message->set_anchors(0, 1, 0.5f, 1);
    _message->set_offsets(16, -84, -8, -12);
    _message->set_autowrap(true);

    auto* menus = _root->add<eng::Control>("Menus");
    menus->set_anchors(0.5f, 1, 1, 1);
    menus->set_offsets(8, -96, -16, -8);
    // Both menus are pinned to the bottom right corner and grow left and up, so extra rows extend
    // into the screen and not past its edge.
    _actions = menus->add<eng::Grid>(2, "Actions");
    _actions->set_anchors(1, 1, 1, 1);
    _actions->grow_h = eng::Grow::begin;
    _actions->grow_v = eng::Grow::begin;
    _sub = menus->add<eng::VBox>("SubList");
    _sub->set_anchors(1, 1, 1, 1);
    _sub->grow_h = eng::Grow::begin;
    _sub->grow_v = eng::Grow::begin;
    _sub->set_visible(false);
    _sub_title = _sub->add<eng::Label>("", "Title");

    for (eng::Sprite*& p : _pictures) {
        p = add<eng::Sprite>("Picture");
        p->set_process_mode(eng::ProcessMode::always);
    }
    if (_s.sfx) _s.sfx->hook_buttons(*_root);
}

// Pictures are placed before begin so that they have positions when the battle opens. The closing
// _refresh is needed because, apart from this call, names and bars are filled only when an event
// is shown.
void BattleScene::ready() {
    if (eng::SceneTree* t = tree()) t->set_paused(true);
    _place();
    _pb->begin();
    _refresh();
}

// Outside a tree a 640 by 360 canvas is assumed, which puts the enemy at (460.8, 80) and the
// player at (160, 180).
void BattleScene::_place() {
    const eng::Vec2 c = tree() ? tree()->canvas_size() : eng::Vec2{640, 360};
    _pictures[ENEMY]->position = {c.x * 0.72f, 80};
    _pictures[PLAYER]->position = {c.x * 0.25f, c.y * 0.5f};
}

// --- menus ---

eng::Button* BattleScene::button(std::string_view label) const {
    // Visibility is tested up the tree, so a button in a hidden menu is not found. Of equal labels
    // the first row wins.
    for (eng::Button* b : _buttons)
        if (b->text() == label && b->is_visible_in_tree()) return b;
    return nullptr;
}

void BattleScene::_rebuild_menu() {
    _message->set_text(_pb->message());
    // A press leads through pick back to here, so an old button may still be inside its own
    // signal. It is hidden at once and freed later, not deleted on the spot.
    for (eng::Button* b : _buttons) {
        b->set_visible(false);
        b->queue_free();
    }
    _buttons.clear();
    // An empty title means the action grid; any other title means the sub-list.
    const bool shown = _pb->menu_shown(), sub = !_pb->menu_title().empty();
    _actions->set_visible(shown && !sub);
    _sub->set_visible(shown && sub);
    if (!shown) return;
    _sub_title->set_text(_pb->menu_title());
    eng::Container* into = sub ? static_cast<eng::Container*>(_sub) : _actions;
    const auto& rows = _pb->rows();
    eng::Button* focus = nullptr;
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* b = into->add<eng::Button>(rows[i].label, "Row");
        b->set_custom_minimum_size({100, sub ? 20.f : 32.f});
        if (sub) b->text_align = eng::HAlign::left;
        b->set_disabled(!rows[i].enabled);
        // The index is captured, not the row's action. It stays right because a change of rows
        // calls this method again and replaces every button.
        b->hold(b->pressed.connect([this, i] { _pb->pick(i); }));
        if (!focus && rows[i].enabled) focus = b;
        _buttons.push_back(b);
    }
    if (_s.sfx) _s.sfx->hook_buttons(*into);
    // The first choice of a list, else its Back; "Fight" on the action menu.
    if (focus) focus->grab_focus();
}

// --- playback ---

void BattleScene::process(double dt) {
    // The playback goes first, so an animation started by an event in this frame gets its first
    // frame drawn at once.
    _pb->advance(dt);
    _step_anims(dt);
}

void BattleScene::_refresh() {
    _enemy_label->set_text(_pb->enemy_label());
    _player_label->set_text(_pb->player_label());
    struct B {
        eng::ProgressBar* bar;
        BattlePlayback::Bar to;
    };
    for (const B& b : {B{_enemy_bar, _pb->enemy_bar()}, B{_player_bar, _pb->player_bar()}}) {
        b.bar->max_value = b.to.max;
        // Without a display the bar jumps to its value, so it can be read right away. With one it
        // slides from what it shows now: a drop from 30 to 18 takes BAR_S seconds.
        if (!_display()) {
            b.bar->set_value(b.to.value);
            continue;
        }
        // The tween outlives this loop, so it captures a copy of the widget pointer; a reference
        // to b would dangle.
        eng::ProgressBar* bar = b.bar;
        create_tween()
            ->set_pause_mode(eng::Tween::PauseMode::process)
            .tween([bar](double v) { bar->set_value(v); }, bar->value(), double(b.to.value), BAR_S);
    }
}

// Clears all that an earlier species or effect left behind: the crop, a faded alpha, a shrunken
// scale and a running animation, which would otherwise keep writing regions for the old sheet.
// Position is not reset here.
void BattleScene::_set_picture(int side, const std::string& species) {
    eng::Sprite* p = _pictures[side];
    _species[side] = species;
    _tall[side] = false;
    _anims[side] = {};
    p->texture = {};
    p->region_enabled = false;
    p->hframes = p->vframes = 1;
    p->frame = 0;
    p->modulate = eng::Color{1, 1, 1, 1};
    eng::Vec2 px{PICTURE_PX, PICTURE_PX};
    if (Art* art = _s.art.get()) {
        if (eng::TextureRef sheet = art->tall_monster_sheet(species)) {
            p->texture = sheet;
            p->region_enabled = true;
            _tall[side] = true;
            const int f = HeroSheet::frame("tall", {0, 1}, "idle", 0);
            // Turns the frame index into a cell by remainder and integer division, then crops to
            // the drawn part. Column 2, row 1 starts at x = 2 * 64 + 16 = 144 and y = 64 + 8 = 72.
            p->region = {(f % HeroSheet::TALL_COLS) * TALL_CELL + TALL_PART.x,
                         (f / HeroSheet::TALL_COLS) * TALL_CELL + TALL_PART.y, TALL_PART.w, TALL_PART.h};
            px = {float(TALL_PART.w), float(TALL_PART.h)};
        } else {
            const eng::TextureRegion r = art->texture("monsters", species);
            p->texture = r.texture;
            const eng::Recti rect = r.resolved();
            // Cropping is on only when the art names a sized rect, while the resolved rect also
            // serves to work out the scale.
            p->region_enabled = r.rect.w > 0 && r.rect.h > 0;
            p->region = rect;
            if (rect.w > 0 && rect.h > 0) px = {float(rect.w), float(rect.h)};
        }
    }
    // The smaller ratio wins, so the whole picture fits the square. A 32 by 48 part gives min(3,
    // 2) = 2 and is drawn 64 by 96; with no known size px stays 96 and the scale is 1.
    _fit[side] = std::min(PICTURE_PX / px.x, PICTURE_PX / px.y);
    p->scale = {_fit[side], _fit[side]};
}

// Starts an animation only for a tall sheet on a real display whose data has a row and at least
// one frame. False leaves the picture as it was, and _show goes on with its other effects.
bool BattleScene::_play_anim(int side, const char* name) {
    if (!_tall[side] || !_display() || !_s.data) return false;
    const eng::Json& entry = eng::jobj(eng::jobj(_s.data->monsters_tall, "monsters"), _species[side]);
    const eng::Json& a = eng::jobj(eng::jobj(entry, "anims"), name);
    const int n = eng::jint(a, "n", 0);
    if (!eng::jhas(a, "row") || n <= 0) return false;
    const bool hit = std::string_view(name) == "hit";
    // The step starts at -1 so that step 0 counts as a change and is drawn. A hit runs faster and
    // returns to idle; any other animation holds its last frame, so a death does not stand up
    // again.
    _anims[side] = {true, eng::jint(a, "row", 0), n, -1, 0, hit ? 0.06 : 0.09, !hit};
    return true;
}

void BattleScene::_step_anims(double dt) {
    for (int side : {PLAYER, ENEMY}) {
        Anim& a = _anims[side];
        if (!a.on) continue;
        // The step is taken before dt is added, so even a long first frame draws step 0. With 4
        // frames of 0.06 s the animation ends once 0.24 s have passed.
        const int step = int(std::floor(a.t / a.per));
        a.t += dt;
        int f;
        if (step >= a.n) {
            if (a.hold) {
                a.on = false;
                continue;  // the last frame stays
            }
            a.on = false;
            f = HeroSheet::frame("tall", {0, 1}, "idle", 0);
        } else {
            // The region is rewritten only when the step changes.
            if (step == a.step) continue;
            a.step = step;
            f = HeroSheet::extra_frame(a.row, {0, 1}, step, a.n);
        }
        _pictures[side]->region = {(f % HeroSheet::TALL_COLS) * TALL_CELL + TALL_PART.x,
                                   (f / HeroSheet::TALL_COLS) * TALL_CELL + TALL_PART.y, TALL_PART.w, TALL_PART.h};
    }
}

void BattleScene::_show(const BattlePlayback::Show& s) {
    using E = BattlePlayback::Effect;
    _message->set_text(_pb->message());
    const int side = side_of(s.side);
    eng::Sprite* pic = _pictures[side];
    // For a hit, side is the one struck, so this is the attacker and it lunges at pic.
    eng::Sprite* other = _pictures[1 - side];
    Fx* fx = _fx();
    const bool fx_on = _fx_on(), own = _display();
    auto tw = [this] {
        auto t = create_tween();
        t->set_pause_mode(eng::Tween::PauseMode::process);
        return t;
    };
    switch (s.effect) {
        case E::hit:
            if (fx) {
                fx->lunge(other, pic->position, 12);
                fx->shake(pic, 3, 0.2);
            }
            // Flashes brighter than normal and settles at the alpha the picture had when the tween
            // was made.
            if (own) tw()->tween([pic](eng::Color c) { pic->modulate = c; }, eng::Color{2, 2, 2, 1},
                                 eng::Color{1, 1, 1, pic->modulate.a}, 0.15);
            _play_anim(side, "hit");
            break;
        case E::faint:
            _play_anim(side, "death");
            // The plain fade stands in when effects are off but there is a display. With neither,
            // the picture stays visible.
            if (fx_on) fx->sink_fade(pic);
            else if (own) tw()->tween([pic](float a) { pic->modulate.a = a; }, pic->modulate.a, 0.f, 0.4);
            break;
        case E::pop:
            if (fx) fx->pop(pic, 1.25f);
            break;
        case E::evolve:
            // The picture is swapped before the pop because _set_picture writes the scale and
            // would undo a pop begun earlier.
            _set_picture(PLAYER, s.picture);
            if (fx) fx->pop(pic, 1.5f);
            break;
        case E::caught:
            if (fx) fx->shake(pic, 2, 0.5);
            if (fx_on) {
                // The target is relative to the fitted scale: a picture at 2 shrinks to 0.2.
                const eng::Vec2 s0 = pic->scale;
                tw()->tween([pic](eng::Vec2 v) { pic->scale = v; }, s0, s0 * 0.1f, 0.3);
            }
            break;
        case E::broke_free:
            if (fx) fx->shake(pic, 2, 0.5);
            break;
        case E::throw_trap:
            if (fx && _s.art) {
                const eng::TextureRef icon = _s.art->texture("items", s.picture).texture;
                fx->arc(icon, _pictures[PLAYER]->position, _pictures[ENEMY]->position, 0.4, this);
            }
            break;
        case E::next_up:
            _set_picture(PLAYER, s.picture);
            // _set_picture leaves the position alone, so this puts the picture back where it
            // belongs if an effect on the previous monster moved it.
            _place();
            break;
        case E::none: break;
    }
    // Runs for every event, also those without a picture effect, so the bars and names follow the
    // playback's state.
    _refresh();
}

void BattleScene::_closed(const std::string& result) {
    if (_closing) return;
    // Set before the signal goes out, so a listener that leads back here cannot emit twice. The
    // tree is unpaused first, so listeners find the game running. queue_free defers deletion: this
    // runs inside a hook of the playback the scene owns, and deleting now would destroy it in
    // mid-call.
    _closing = true;
    if (eng::SceneTree* t = tree()) t->set_paused(false);
    closed.emit(result);
    queue_free();
}
