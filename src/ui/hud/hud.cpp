/*
 * Builds the overlay of status lines, messages, hint, gathering bar, hot bar, experience drops and
 * tutorial arrow, and keeps it in step with the game state and the world. Data arrives in three
 * ways: GameState signals update the parts they concern at once, physics_process() polls the
 * clock, tasks, tutorial and goal at a fixed interval, and process() moves the hint, arrow, timers
 * and drops. The nodes must be built before the signals are connected or anything is refreshed, as
 * the handlers write straight into them. The world is reached through _world(), which gives a
 * do-nothing view when there is none. Positions come from the settings, are clamped to the screen
 * and then applied by _place().
 */
#include "ui/hud/hud.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/art.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/settings.hpp"
#include "core/sound_sink.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/util/strings.hpp"
#include "ui/hud/hotbar.hpp"
#include "ui/hud/hud_arrow.hpp"
#include "ui/hud/hud_line.hpp"
#include "ui/hud/hud_lines.hpp"
#include "ui/hud/hud_look.hpp"
#include "ui/hud/xp_drops.hpp"
#include "core/hardcore.hpp"

using HudLayout::Piece;

namespace {

// The look shared by the HUD's plain labels. The black outline keeps the text readable over the
// game picture, and ignoring the mouse lets clicks through.
eng::Label* make_label(eng::Control* parent, const char* name, eng::HAlign align) {
    auto* l = parent->add<eng::Label>("", name);
    l->mouse_filter = eng::MouseFilter::ignore;
    l->set_font_size(HudLook::FONT);
    l->color = HudLook::TEXT;
    l->outline_size = 1;
    l->outline_color = eng::Color::black();
    l->h_align = align;
    l->v_align = eng::VAlign::center;
    return l;
}

// The minimum size together with the shrink flag keeps the bar at the given width inside a
// container instead of stretching to the column.
eng::ProgressBar* make_bar(eng::Control* parent, const char* name, eng::Vec2 size, eng::Color fill) {
    auto* b = parent->add<eng::ProgressBar>(name);
    b->mouse_filter = eng::MouseFilter::ignore;
    b->set_custom_minimum_size(size);
    b->set_size_flags_h(eng::SIZE_SHRINK_BEGIN);
    b->add_theme_style_override("background", eng::StyleBox::flat(HudLook::BAR_BACK).set_margin(1));
    b->add_theme_style_override("fill", eng::StyleBox::flat(fill));
    return b;
}

}  // namespace

namespace {

// No world: no player, no fight, no camera, nothing pointed at.
struct NoWorld final : HudView {
    // Without a position _place_hint() returns early and leaves the hint where it was.
    std::optional<eng::Vec2> faced_centre() const override { return std::nullopt; }
    eng::Vec2 cell_centre(Cell c) const override { return {c.x * Hud::TILE + Hud::TILE / 2, c.y * Hud::TILE + Hud::TILE / 2}; }
    eng::Vec2 to_screen(eng::Vec2 p) const override { return p; }
    bool fight_active() const override { return false; }
    bool battle_open() const override { return false; }
    bool editing() const override { return false; }
    std::optional<int> magic_max_mp() const override { return std::nullopt; }
    // A negative cell means no target; _place_arrow() tests for it.
    Cell tutorial_target_cell(const eng::Json&) const override { return {-1, -1}; }
    bool use_context_item(const std::string&) override { return false; }
    void use_trap(const std::string&) override {}
    // With no inventory screen, a press on a hot bar slot does no more than select it.
    bool has_inventory_screen() const override { return false; }
    void use_item(const std::string&) override {}
    void open_bag() override {}
    void update_weapon() override {}
};

}  // namespace

HudView& Hud::_world() const {
    static NoWorld none;
    if (_env.world) return *_env.world;
    return none;
}

// What the hot bar hands on: the hint is the HUD's own, the rest goes to the world.
struct Hud::BarHost final : HotbarHost {
    // Holds a plain reference, as the Hud owns this object. The world is looked up on each call
    // rather than stored.
    Hud& hud;
    explicit BarHost(Hud& h) : hud(h) {}
    bool has_inventory_screen() override { return hud._world().has_inventory_screen(); }
    void use_item(const std::string& id) override { hud._world().use_item(id); }
    bool use_context_item(const std::string& id) override { return hud._world().use_context_item(id); }
    void use_trap(const std::string& id) override { hud._world().use_trap(id); }
    void open_bag() override { hud._world().open_bag(); }
    void update_weapon() override { hud._world().update_weapon(); }
    void hint(const std::string& text) override { hud.hint(text); }
    eng::TextureRegion icon(const std::string& id) override {
        return hud._env.art ? hud._env.art->texture("items", id) : eng::TextureRegion{};
    }
};

Hud::Hud(HudEnv env) : eng::CanvasLayer(LAYER, "Hud"), _env(std::move(env)) {
    set_process_mode(eng::ProcessMode::pausable);
    _build();
    _connect();
    if (_env.tutorial.load_data) {
        _tutorial = _env.tutorial.load_data();
        // Anything but an object becomes an empty one, which tutorial_tick() takes as no tutorial.
        if (!_tutorial.is_object()) _tutorial = eng::Json::object();
    }
    // Taken before any HP change arrives, so the first low-HP check compares with the HP at the
    // start and not with zero.
    _last_hp = _env.state ? _env.state->hp : 0;
    refresh_hp();
    refresh_hotbar();
    _refresh_pet();
    _refresh_coins();
    // Outside a tree this works with the fallback screen size; enter_tree() lays everything out
    // again with the real one.
    apply_layout();
}

// Defaulted here because BarHost is a complete type only in this file, and the smart pointer needs
// that to delete it.
Hud::~Hud() = default;

void Hud::_build() {
    _root = add<eng::Control>("hud_root");
    // The root covers the whole screen, so it has to let the mouse through or the world below
    // would get no clicks.
    _root->mouse_filter = eng::MouseFilter::ignore;
    _root->set_full_rect();

    auto* column = _root->add<eng::VBox>("status");
    column->mouse_filter = eng::MouseFilter::ignore;
    column->set_position({6, 6});
    column->add_theme_constant_override("separation", 2);

    auto* hp_row = column->add<eng::HBox>("hp_row");
    hp_row->mouse_filter = eng::MouseFilter::ignore;
    hp_row->add_theme_constant_override("separation", 6);
    auto* bars = hp_row->add<eng::VBox>("bars");
    bars->mouse_filter = eng::MouseFilter::ignore;
    bars->set_size_flags_v(eng::SIZE_SHRINK_CENTER);
    bars->add_theme_constant_override("separation", 1);
    _hp_bar = make_bar(bars, "hp_bar", {100, 8}, HudLook::HP_FILL);
    _mp_bar = make_bar(bars, "mp_bar", {100, 4}, HudLook::MP_FILL);
    _hp_label = make_label(hp_row, "hp_text", eng::HAlign::left);

    const eng::Color back = HudLook::backing();
    _pet = column->add<HudLine>("pet_line", back);
    _coins = column->add<HudLine>("coins_line", back);
    _clock = column->add<HudLine>("clock_line", back);
    _board = column->add<HudLine>("board_line", back);
    // The tutorial and the goal line share one place; at most one of them has text.
    auto* shared = column->add<eng::Margin>("goal_place");
    shared->mouse_filter = eng::MouseFilter::ignore;
    _tut = shared->add<HudLine>("tutorial_line", back, HudLook::WRAP_PX);
    _goal = shared->add<HudLine>("goal_line", back, HudLook::WRAP_PX);
    // The lines start hidden; a refresh or the status tick shows them once they have text.
    for (HudLine* l : {_pet, _coins, _clock, _board, _tut, _goal}) l->set_shown(false);

    _msg = make_label(_root, "message", eng::HAlign::center);
    _bar = make_bar(_root, "progress", {HudLayout::BAR_W, HudLayout::BAR_H}, HudLook::GATHER_FILL);
    _bar->set_visible(false);
    _toast = make_label(_root, "toast", eng::HAlign::right);
    // The toast is tied to the right edge, so a longer text grows to the left and stays on the
    // screen.
    _toast->grow_h = eng::Grow::begin;
    _banner = make_label(_root, "banner", eng::HAlign::center);
    _banner->color = HudLook::GOLD;
    _banner->grow_h = eng::Grow::both;
    // Both anchors sit at the middle and the offsets give no width; growing both ways keeps a text
    // of any length centred.
    _banner->set_anchors(0.5f, 0, 0.5f, 0);
    _banner->set_offsets(0, BANNER_TOP, 0, BANNER_TOP + HudLayout::MSG_H);
    _hint = make_label(_root, "hint", eng::HAlign::center);
    _hint->set_visible(false);
    _drop_root = _root->add<eng::Control>("xp_drops");
    _drop_root->mouse_filter = eng::MouseFilter::ignore;
    _drop_root->set_full_rect();
    auto* tracker = _root->add<eng::Panel>("xp_tracker");
    tracker->mouse_filter = eng::MouseFilter::ignore;
    tracker->add_theme_style_override("panel", eng::StyleBox::flat(HudLook::backing()).set_margin(3));
    tracker->set_anchors(0.5f, 0, 0.5f, 0);
    tracker->grow_h = eng::Grow::both;
    tracker->set_offsets(-TRACKER_W / 2, TRACKER_TOP, TRACKER_W / 2, TRACKER_TOP);
    auto* tcol = tracker->add<eng::VBox>("col");
    tcol->mouse_filter = eng::MouseFilter::ignore;
    tcol->add_theme_constant_override("separation", 1);
    _tracker_label = make_label(tcol, "xp_tracker_text", eng::HAlign::center);
    // The panel has a margin of 3 on each side, hence 6 less than its width.
    _tracker_bar = make_bar(tcol, "xp_tracker_bar", {TRACKER_W - 6, 4}, HudLook::GATHER_FILL);
    _tracker_bar->set_size_flags_h(eng::SIZE_FILL);
    tracker->set_visible(false);
    _tracker = tracker;
    _pulse = _root->add<LowHpPulse>();
    // The host must exist before the bar: the Hotbar constructor refreshes at once and already
    // asks it for icons.
    _bar_host = std::make_unique<BarHost>(*this);
    _hotbar = _root->add<Hotbar>(HotbarEnv{_env.state, _env.sound, _bar_host.get(), [this] { return _touch(); }});
    _arrow = add<HudArrow>();  // last: drawn above the HUD's other items
}

// hold() ties the connections to this node, whose `this` the lambdas capture. State and settings
// are each optional, and a missing one just leaves its signals unconnected.
void Hud::_connect() {
    if (GameState* gs = _env.state) {
        hold(gs->message.connect([this](const std::string& t) { show_message(t); }));
        hold(gs->item_gained.connect([this](const std::string& id, int64_t n) { toast(id, n); }));
        hold(gs->achievement_earned.connect(
            [this](const std::string&, const std::string& name) { banner("Achievement: " + name); }));
        // The bar is brought up to date first, then the drop is judged against the HP seen last.
        hold(gs->hp_changed.connect([this] {
            refresh_hp();
            _low_hp_warning();
        }));
        // refresh_hp() reads the maxima as well as the current values, so a skill change that
        // moves them shows at once.
        hold(gs->skill_changed.connect([this](const std::string&, int, bool) {
            refresh_hp();
            _refresh_coins();
        }));
        hold(gs->coins_changed.connect([this] { _refresh_coins(); }));
        hold(gs->party_changed.connect([this] { _refresh_pet(); }));
        hold(gs->inventory_changed.connect([this] { refresh_hotbar(); }));
        hold(gs->xp_gained.connect([this](const std::string& s, int64_t n) { _xp_drop(s, n); }));
    }
    if (Settings* s = _env.settings)
        hold(s->changed.connect([this](const std::string& key, const SettingValue&) {
            // Settings outside the "ui." keys don't touch the layout.
            if (eng::starts_with(key, "ui.")) apply_layout();
        }));
}

void Hud::enter_tree() {
    // The connection is kept apart from the held ones because it belongs to the tree: exit_tree()
    // ends it, and entering again makes a new one.
    _resized = tree()->canvas_resized.connect([this](int, int) { apply_layout(); });
    apply_layout();
}

void Hud::exit_tree() { _resized.disconnect(); }

// Outside a tree there is no canvas to ask, so 640 by 360 stands in and the layout can still be
// worked out.
eng::Vec2 Hud::screen_size() const { return tree() ? tree()->canvas_size() : eng::Vec2{640, 360}; }

bool Hud::_touch() const {
    // A callback, when given, overrides the setting; with neither the answer is no touch.
    if (_env.is_touch) return _env.is_touch();
    return _env.settings && _env.settings->get(SettingKeys::touch());
}

// ---- messages ----------------------------------------------------------------------------

void Hud::show_message(const std::string& text) {
    _msg->set_text(text);
    // A new message replaces the old one and starts the full time again.
    _msg_left = MSG_S;
}

const std::string& Hud::message_text() const { return _msg->text(); }
const std::string& Hud::banner_text() const { return _banner->text(); }
const std::string& Hud::toast_text() const { return _toast->text(); }

void Hud::banner(const std::string& text) {
    _banner->set_text(text);
    _banner_left = BANNER_S;
}

std::string Hud::_item_name(const std::string& id) const {
    if (!_env.state) return id;
    const std::string name = eng::jstr(eng::jobj(_env.state->data().items, id), "name", "");
    return name.empty() ? id : name;  // an id the table lacks shows as itself
}

// Gains of the same item add up while its toast is still showing: 3 and then 2 reads "+5", with
// the time started afresh. Another item replaces the toast and its count.
void Hud::toast(const std::string& item_id, int64_t n) {
    if (_toast_left > 0 && _toast_id == item_id) {
        const int64_t room = INT64_MAX - _toast_count;
        // Stops at the largest value instead of overflowing: with room for 1 more, a gain of 5
        // gives INT64_MAX.
        _toast_count = n > 0 && n > room ? INT64_MAX : _toast_count + n;
    } else {
        _toast_id = item_id;
        _toast_count = n;
    }
    // Coins are named here and not looked up in the items table.
    const std::string what = item_id == "coins" ? "coins" : _item_name(item_id);
    _toast->set_text(eng::strf("+%lld %s", static_cast<long long>(_toast_count), what.c_str()));
    _toast_left = TOAST_S;
    if (_env.sound) _env.sound->play("pickup");
}

void Hud::toast_coins(int64_t n) { toast("coins", n); }

void Hud::hint(const std::string& text) {
    _hint_text = text;
    _hint->set_text(text);
    // An empty text hides the label, and _place_hint() then returns at once.
    _hint->set_visible(!text.empty());
    _place_hint();
}

// Puts the hint above the faced cell and keeps it on the screen. process() calls it each frame,
// since the hero and the camera may move while the text stays the same.
void Hud::_place_hint() {
    if (_hint_text.empty()) return;
    const std::optional<eng::Vec2> centre = _world().faced_centre();
    if (!centre) return;  // no player: the hint stays where it was
    // Raised in world units before the conversion, so the gap goes through the same mapping as the
    // cell.
    const eng::Vec2 raised{centre->x, centre->y - HINT_RAISE * TILE};
    const eng::Vec2 p = _world().to_screen(raised);
    const eng::Vec2 size = _hint->minimum_size();
    const eng::Vec2 screen = screen_size();
    float x = std::round(p.x - size.x / 2), y = std::round(p.y - size.y);
    x = std::min(x, screen.x - EDGE - size.x);
    // Applied after the right-hand limit, so a hint wider than the screen starts at the left edge.
    x = std::max(x, EDGE);
    // The lowest place for the hint's bottom, clear of the hot bar. It uses the current slot size,
    // as touch slots can be larger.
    const float lowest_bottom = screen.y - (HOTBAR_BOTTOM + float(slot_px()) + 8);
    y = std::min(y, lowest_bottom - size.y);
    y = std::max(y, EDGE);  // on a tiny screen the top edge wins
    _hint->set_rect({x, y, size.x, size.y});
}

void Hud::_count_down(double dt) {
    auto tick = [dt](double& left, eng::Label* label) {
        // A timer already at zero returns here, so the text is cleared once on running out and not
        // on each frame.
        if (left <= 0) return;
        left -= dt;
        if (left <= 0) {
            left = 0;
            label->set_text("");
        }
    };
    tick(_msg_left, _msg);
    tick(_toast_left, _toast);
    tick(_banner_left, _banner);
}

// ---- gathering bar -------------------------------------------------------------------------

void Hud::show_progress(int) {
    // Starts from empty, so the last value of an earlier action doesn't flash up.
    _bar->set_value(0);
    _bar->set_visible(true);
}

void Hud::set_progress(double fraction) {
    // std::clamp doesn't catch NaN, so values that aren't finite are read as 0 first. 0.25 sets
    // the bar to 25.
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    _bar->set_value(f * 100);
    // Reaching 1 ends the action and hides the bar; no call to cancel_progress() is needed.
    if (fraction >= 1) _bar->set_visible(false);
}

void Hud::cancel_progress() { _bar->set_visible(false); }
bool Hud::progress_shown() const { return _bar->visible(); }
double Hud::progress_value() const { return _bar->value(); }

// ---- layout ----------------------------------------------------------------------------------

eng::Vec2 Hud::offset_of(std::string_view what) const {
    const Piece p = HudLayout::piece_of(what);
    const eng::Vec2 stored = _env.settings ? HudLayout::stored(*_env.settings, p)
                             : p == Piece::msg ? eng::Vec2{0, HudLayout::DEF_MSG_DY}
                             : p == Piece::bar ? eng::Vec2{0, HudLayout::DEF_BAR_DY}
                                               : HudLayout::DEF_TOAST_OFF;
    // Clamped on reading only: a small window moves the piece into view, but the stored offset
    // stays and counts again when the window grows.
    return HudLayout::clamp(p, stored, screen_size());
}

void Hud::apply_layout() {
    for (Piece p : {Piece::msg, Piece::toast, Piece::bar}) {
        const char* what = p == Piece::msg ? "msg" : p == Piece::bar ? "bar" : "toast";
        _place(p, offset_of(what));
    }
    // The hint's limits depend on the screen size too, so it is placed again.
    _place_hint();
}

// Message and bar offsets count up from the bottom edge, the toast's from the right and top edges.
// On a screen 360 high, a message offset of 100 puts its top at 260. The resulting edges are kept
// for handle_rect().
void Hud::_place(Piece p, eng::Vec2 off) {
    const eng::Vec2 s = screen_size();
    switch (p) {
        case Piece::msg:
            _msg_top = s.y - off.y;
            // The label spans the full width, and its centred text does the rest.
            _msg->set_anchors(0, 0, 1, 0);
            _msg->set_offsets(0, _msg_top, 0, _msg_top + HudLayout::MSG_H);
            break;
        case Piece::bar:
            _bar_top = s.y - off.y;
            _bar->set_rect({std::floor((s.x - HudLayout::BAR_W) / 2), _bar_top, HudLayout::BAR_W, HudLayout::BAR_H});
            break;
        case Piece::toast:
            _toast_right = s.x - off.x;
            _toast_top = off.y;
            _toast->set_anchors(1, 0, 1, 0);
            // The offsets are measured from the right edge: with off.x = 6 on a width of 640 the
            // toast ends at 634.
            _toast->set_offsets(-off.x - HudLayout::TOAST_W, off.y, -off.x, off.y + HudLayout::MSG_H);
            break;
    }
}

// Moves the piece without storing anything and returns the clamped offset, so the caller knows
// where it really went. commit() is what stores one.
eng::Vec2 Hud::preview(std::string_view what, eng::Vec2 off) {
    const Piece p = HudLayout::piece_of(what);
    const eng::Vec2 c = HudLayout::clamp(p, off, screen_size());
    _place(p, c);
    return c;
}

void Hud::commit(std::string_view what, eng::Vec2 off) {
    if (!_env.settings) return;
    // Message and bar move only up and down, so one number is stored; the toast moves both ways
    // and stores a pair.
    switch (HudLayout::piece_of(what)) {
        case Piece::msg: _env.settings->ui_set(SettingKeys::UI_HUD_MSG_DY, double(off.y)); break;
        case Piece::bar: _env.settings->ui_set(SettingKeys::UI_HUD_BAR_DY, double(off.y)); break;
        case Piece::toast:
            _env.settings->ui_set(SettingKeys::UI_HUD_TOAST_OFFSET, SettingVec2{double(off.x), double(off.y)});
            break;
    }
}

eng::Rect2 Hud::handle_rect(std::string_view what) const {
    const eng::Vec2 s = screen_size();
    const float h = HudLayout::MSG_H;
    switch (HudLayout::piece_of(what)) {
        // The label is as wide as the screen, so the handle is a 220 px piece in the middle: from
        // 210 to 430 on a width of 640.
        case Piece::msg: return {s.x / 2 - 110, _msg_top, 220, h};
        // The bar's handle takes the height of a message line and starts 8 px above the bar.
        case Piece::bar: return {std::floor((s.x - HudLayout::BAR_W) / 2), _bar_top - 8, HudLayout::BAR_W, h};
        case Piece::toast: break;
    }
    return {_toast_right - HudLayout::TOAST_W, _toast_top, HudLayout::TOAST_W, h};
}

// ---- status column -----------------------------------------------------------------------

void Hud::refresh_hp() {
    if (!_env.state) return;
    const GameState& gs = *_env.state;
    // At least 1, so the bar has no empty range.
    const int max_hp = std::max(1, gs.max_hp());
    _hp_bar->max_value = max_hp;
    // Only the bar is clamped; the label below gets the HP as it is.
    _hp_bar->set_value(std::clamp(gs.hp, 0, max_hp));
    // Stays empty without magic, which tells hp_text() that there is no second value to show; the
    // bar then stands at 0.
    std::optional<std::pair<double, int>> mp;
    const std::optional<int> magic = _world().magic_max_mp();
    if (magic) {
        const int max_mp = *magic;
        _mp_bar->max_value = max_mp;
        // The mana is a floating-point value, so NaN and infinity are turned into 0 before they
        // reach the bar.
        _mp_bar->set_value(std::isfinite(gs.mp) ? std::clamp(gs.mp, 0.0, double(std::max(0, max_mp))) : 0.0);
        mp = std::make_pair(gs.mp, max_mp);
    } else {
        _mp_bar->set_value(0);
    }
    _hp_label->set_text(HudLines::hp_text(gs.hp, max_hp, mp));
}

void Hud::_refresh_pet() {
    if (!_env.state) return;
    _pet->set_text(HudLines::pet_text(*_env.state, _env.state->data().combat));
    // The text is set during a fight as well; once the fight is over, the status tick can show the
    // line again.
    _pet->set_shown(!_pet->text().empty() && !in_fight());
}

void Hud::_refresh_coins() {
    if (!_env.state) return;
    const GameState& gs = *_env.state;
    const bool hardcore = gs.mode == "hardcore";
    // The mark's name is asked for only in hardcore mode and when the rules supply the function.
    const std::string mark = hardcore && _env.rules.hardcore_mark_name ? _env.rules.hardcore_mark_name(gs) : "";
    _coins->set_text(HudLines::coins_text(gs.coins, hardcore, mark));
    _coins->set_color(hardcore ? HudLook::RED : HudLook::GOLD);
    _coins->set_shown(!_coins->text().empty() && !in_fight());
}

bool Hud::in_fight() const {
    const HudView& w = _world();
    return w.fight_active() || w.battle_open();
}

// Moves the tutorial on and writes its line. The step is an index into "steps", and a value equal
// to their number means finished. The stored step changes only when `advance` returns another one.
void Hud::tutorial_tick() {
    GameState* gs = _env.state;
    const HudTutorial& t = _env.tutorial;
    const bool on = _env.settings ? _env.settings->get(SettingKeys::TUTORIAL) : SettingKeys::TUTORIAL.def;
    if (!gs || !on || _tutorial.empty() || !t.advance || !t.text) {
        _tut->set_text("");  // switched off: the step stays where it is
        return;
    }
    const eng::Json& steps = eng::jarr(_tutorial, "steps");
    // Limited before the cast so that the number of steps fits an int.
    const int n = int(std::min<size_t>(steps.size(), size_t(INT32_MAX)));
    // The step comes from the save file: anything odd reads as a place inside this tutorial.
    const int cur = std::clamp(eng::jint(gs->stats, "tutorial_step", 0), 0, n);
    const TutorialView view{gs->skills_xp, gs->stats, gs->inventory, gs->quests};
    // The result is clamped as well, so the saved step can't leave the range 0 to n.
    const int next = std::clamp(t.advance(_tutorial, cur, view, gs->data().items), 0, n);
    const bool touch = _touch();
    if (next != cur) {
        gs->stats["tutorial_step"] = next;
        if (next == n) {
            gs->say(eng::jstr(_tutorial, "done_text", DONE_TEXT));
            if (_env.sound) _env.sound->play("level_up");
        } else if (next == cur + 1 && t.line) {
            // Only a move of one step is announced; from 2 straight to 4 is stored without a
            // message. The finished case is handled above, so `next` is a valid index here.
            gs->say("Nice! Next: " + t.line(steps[size_t(next)], touch));
        }
    }
    // Kept for _status_tick(), which asks for the target of this step.
    _step = next;
    _tut->set_text(t.text(_tutorial, next, touch));
}

void Hud::_status_tick() {
    GameState* gs = _env.state;
    if (!gs) return;
    _clock->set_text(HudLines::clock_text(*gs));
    _board->set_text(HudLines::task_text(gs->tasks, _env.rules));
    tutorial_tick();
    // The goal line reads the tutorial line just worked out.
    _goal->set_text(_tut->text().empty() && _env.rules.goal_text ? _env.rules.goal_text(*gs) : "");

    // Cleared on each tick, so the arrow goes away as soon as the step has no target or the
    // tutorial line is empty.
    _target = {-1, -1};
    if (!_tut->text().empty() && _env.tutorial.target) {
        _target = _world().tutorial_target_cell(_env.tutorial.target(_tutorial, _step));
    }

    const bool fight = in_fight();
    // A fight hides the lines but keeps their texts, so they return with the first tick after it.
    for (HudLine* l : {_pet, _coins, _board, _tut, _goal}) l->set_shown(!l->text().empty() && !fight);
    _clock->set_shown(!fight);
    // This also drops the tracker's remaining time, so it doesn't come back after the fight.
    if (fight) _hide_tracker();
}

// Runs each frame while the target cell changes only on the status tick, so the arrow follows the
// camera in between.
void Hud::_place_arrow() {
    const bool off = _target.x < 0 || _target.y < 0 || _tut->text().empty() || in_fight() ||
                     _world().editing() || !_env.tutorial.arrow_place;
    if (off) {
        // An empty placement is passed on when there is nothing to point at.
        _arrow->point({});
        return;
    }
    const eng::Vec2 c = _world().cell_centre(_target);
    const eng::Vec2 p = _world().to_screen(c);
    const eng::Vec2 s = screen_size();
    _arrow->point(_env.tutorial.arrow_place(p, {0, 0, s.x, s.y}, ARROW_MARGIN));
}

void Hud::physics_process(double dt) {
    _status_left -= dt;
    // The tiny tolerance takes up rounding: a sum of frame times that misses zero by a hair
    // doesn't put the tick off by a frame.
    if (_status_left > 1e-9) return;
    // Adding the interval instead of setting it carries a late tick over: one that comes 0.01 s
    // late makes the next wait 0.01 s shorter.
    _status_left += STATUS_EVERY_S;
    if (_status_left <= 0) _status_left = STATUS_EVERY_S;  // a long stall runs the loop once
    _status_tick();
}

void Hud::process(double dt) {
    _place_hint();
    _place_arrow();
    _count_down(dt);
    _advance_drops(dt);
}

// ---- hot bar -------------------------------------------------------------------------------

void Hud::select_id(const std::string& id) { _hotbar->select_id(id); }
void Hud::select_slot(int index) { _hotbar->select_slot(index); }
void Hud::select_step(int by) { _hotbar->select_step(by); }
std::string Hud::selected_id() const { return _hotbar->selected_id(); }
void Hud::set_context(const std::vector<std::string>& ids) { _hotbar->set_context(ids); }
const std::vector<std::string>& Hud::context() const { return _hotbar->context(); }
void Hud::refresh_hotbar() { _hotbar->refresh(); }
void Hud::use_selected() { _hotbar->use_selected(); }
int Hud::slot_px() const { return _hotbar->slot_px(); }
std::optional<eng::Rect2> Hud::hotbar_rect() const { return _hotbar->screen_rect(); }

// ---- experience drops, tracker and low-HP pulse -------------------------------------------

void Hud::_xp_drop(const std::string& skill, int64_t amount) {
    // Zero and negative amounts show nothing and leave the tracker as it was.
    if (amount <= 0 || !_env.state) return;
    // The number of live drops goes into the start position, so it must be read before the new one
    // is added.
    const eng::Vec2 at = XpDrops::drop_start(tree() ? screen_size().x : 0, _drops.size());
    eng::Label* l = make_label(_drop_root, "xp_drop", eng::HAlign::left);
    l->set_text(XpDrops::drop_text(skill, amount));
    l->set_position(at);
    _drops.push_back({l, 0.0, at});
    // The tracker follows the latest skill, and each gain gives it its full time again.
    _tracker_skill = skill;
    _tracker_left = XpDrops::TRACKER_LIFE;
    const XpDrops::Tracker t = XpDrops::tracker(skill, eng::jint64(_env.state->skills_xp, skill, 0));
    _tracker_label->set_text(t.text);
    _tracker_bar->set_value(t.percent);
    _tracker->set_visible(true);
}

// Judges the last HP change and returns whether it set off the warning.
bool Hud::hp_warning() {
    if (!_env.state) return false;
    const GameState& gs = *_env.state;
    // The stored HP is replaced before the mode is tested, so it stays current in the other modes
    // too. After a fall from 12 to 4 a second call compares 4 with 4, not with 12 again.
    const int prev = std::exchange(_last_hp, gs.hp);
    const eng::Json& table = gs.data().hardcore;
    if (gs.mode != "hardcore" || !Hardcore::warn(prev, gs.hp, gs.max_hp(), table)) return false;
    _pulse->pulse(eng::jnum(table, "warn_pulse_s", WARN_PULSE_S));
    if (_env.vibrate) {
        const eng::Json* pattern = eng::jget(table, "warn_vibrate_ms");
        // The table may set its own vibration pattern; this one is used when it has none.
        _env.vibrate(pattern ? *pattern : eng::Json::array({80, 60, 80}));
    }
    return true;
}

void Hud::_low_hp_warning() { hp_warning(); }

void Hud::_hide_tracker() {
    _tracker_left = 0;
    _tracker->set_visible(false);
}

// Ages the pulse, the tracker and the drops by one frame.
void Hud::_advance_drops(double dt) {
    _pulse->advance(dt);
    if (_tracker_left > 0) {
        _tracker_left -= dt;
        if (_tracker_left <= 0) _hide_tracker();
    }
    size_t gone = 0;
    for (Drop& d : _drops) {
        d.age += dt;
        if (d.age >= XpDrops::DROP_LIFE) {
            d.label->queue_free();
            // A null label marks the drop as finished. The entries are removed after the loop,
            // since erasing inside it would break the iteration.
            d.label = nullptr;
            ++gone;
            continue;
        }
        // Each frame takes its share of the whole rise: after a quarter of its life a drop has
        // moved a quarter of DROP_RISE.
        d.at.y -= XpDrops::DROP_RISE * float(dt / XpDrops::DROP_LIFE);
        d.label->set_position(d.at);
        d.label->modulate = eng::Color::white().with_alpha(XpDrops::drop_alpha(d.age));
    }
    if (gone) std::erase_if(_drops, [](const Drop& d) { return !d.label; });
}

std::vector<std::string> Hud::xp_drops() const {
    std::vector<std::string> out;
    // _advance_drops() removes entries without a label before it returns, so each label here can
    // be read.
    for (const Drop& d : _drops) out.push_back(d.label->text());
    return out;
}

std::vector<eng::Vec2> Hud::drop_positions() const {
    std::vector<eng::Vec2> out;
    for (const Drop& d : _drops) out.push_back(d.at);
    return out;
}

bool Hud::tracker_visible() const { return _tracker->visible(); }
const std::string& Hud::tracker_text() const { return _tracker_label->text(); }
double Hud::tracker_percent() const { return _tracker_bar->value(); }
