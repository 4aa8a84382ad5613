/*
 * Keeps the character screen and the game state in step: a look, hero or title button hands the
 * current value to CharModel, stores the answer in GameState, and refresh() rewrites the widgets
 * from there. The widgets are built once in the constructor, and open() fills in their current
 * values. _refresh_preview() turns the plan from CharModel::preview() into pictures, which
 * CharPreview::draw() scales and paints. open() and close() tie the tree's pause to the screen's
 * visibility.
 */
#include "ui/character_screen.hpp"

#include <algorithm>
#include <cmath>

#include "core/achievements.hpp"
#include "core/art.hpp"
#include "core/char_look.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/overrides.hpp"
#include "engine/render/canvas.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "ui/backdrop.hpp"
#include "ui/ui_theme.hpp"
#include "world/ports/editor_port.hpp"

using eng::Json;

namespace {

constexpr float LABEL_W = 48, NAME_W = 110, HERO_W = 96, STEP_W = 20;
constexpr eng::Color SELECTED = eng::Color::white();
constexpr eng::Color UNSELECTED{0, 0, 0, 0.7f};

eng::Color color_of(eng::Rgba c) { return {c.r, c.g, c.b, c.a}; }

// A colour swatch: filled with its colour, a white border when it is the layer's colour.
class Swatch : public eng::Button {
public:
    Swatch(eng::Color fill, std::string text) : eng::Button("", std::move(text)), fill(fill) {
        set_custom_minimum_size({CharacterScreen::SWATCH, CharacterScreen::SWATCH});
    }
    eng::Color fill;
    bool selected = false;
    void draw(eng::Canvas& c) override {
        const eng::Vec2 s = size();
        // The border is a full rectangle with the fill laid over it 2 pixels in on each side, so a
        // 24 pixel swatch shows 20 pixels of colour. max() keeps a tiny swatch from a negative
        // size.
        c.draw_rect({0, 0, s.x, s.y}, selected ? SELECTED : UNSELECTED);
        c.draw_rect({2, 2, std::max(0.0f, s.x - 4), std::max(0.0f, s.y - 4)}, fill);
    }
};

eng::Button* step_button(eng::Control* row, const char* text) {
    auto* b = row->add<eng::Button>(text);
    b->set_custom_minimum_size({STEP_W, 0});
    return b;
}

}  // namespace

void CharPreview::draw(eng::Canvas& c) {
    const eng::Vec2 s = size();
    c.draw_rect({0, 0, s.x, s.y}, bg);
    for (const Picture& p : pictures) {
        if (!p.region.texture) continue;
        const eng::Recti src = p.region.resolved();
        // The scale below divides by both sizes, so an empty region has to be skipped here.
        if (src.w <= 0 || src.h <= 0) continue;
        // The largest whole scale that fits, centred.
        const float k = std::max(1.0f, std::floor(std::min(s.x / float(src.w), s.y / float(src.h))));
        // In a 96 pixel square a 20x30 region fits 3.2 times, so k is 3 and the 60x90 picture
        // starts at 18, 3. A region larger than the square keeps k at 1 and sticks out evenly on
        // both sides.
        const float w = src.w * k, h = src.h * k;
        c.draw_texture(*p.region.texture, src, {std::floor((s.x - w) / 2), std::floor((s.y - h) / 2), w, h}, p.tint,
                       p.flip_h);
    }
}

CharacterScreen::CharacterScreen(Env env) : eng::CanvasLayer(LAYER, "CharacterScreen"), _env(std::move(env)) {
    set_visible(false);
    set_process_mode(eng::ProcessMode::always);
    // The widgets must exist before the signal is connected, because refresh() writes to them
    // without null checks.
    _build();
    if (_env.state)
        _look_conn = _env.state->look_changed.connect([this] {
            // A change while hidden can be ignored, since open() refreshes when the screen is next
            // shown.
            if (visible()) refresh();
        });
}

eng::Control* CharacterScreen::card() const { return UiTheme::card_of(_content); }

void CharacterScreen::_build() {
    _root = Backdrop::shaded_root(this, SHADE);
    auto* content = UiTheme::card(_root);
    _content = content;
    auto* body = content->add<eng::HBox>("Body");
    auto* left = body->add<eng::VBox>("Left");
    _preview = static_cast<CharPreview*>(left->add_child(std::make_unique<CharPreview>()));
    _preview->set_custom_minimum_size({PREVIEW, PREVIEW});
    auto* rows = body->add<eng::VBox>("Rows");
    // _build_layers() adds its rows to _rows, so this is set before that call. Where the call
    // stands puts the layer rows between the name and the hero.
    _rows = rows;

    auto* name_row = rows->add<eng::HBox>("NameRow");
    name_row->add_child(UiTheme::title("CHARACTER"));
    name_row->add<eng::Label>("Name", "NameLabel");
    _name = name_row->add<eng::LineEdit>("Name");
    _name->max_length = CharLook::NAME_MAX;
    _name->set_custom_minimum_size({NAME_W, 0});
    // Each edit goes straight to the state. Only open() fills the field from there; refresh()
    // leaves it alone, so other changes do not disturb the typing.
    _name->hold(_name->text_changed.connect([this](const std::string& text) {
        if (_env.state) _env.state->set_player_name(text);
    }));

    _build_layers();

    auto* hero_row = rows->add<eng::HBox>("HeroRow");
    hero_row->add<eng::Label>("Hero", "HeroTitle")->set_custom_minimum_size({LABEL_W, 0});
    auto* back = step_button(hero_row, "<");
    back->hold(back->pressed.connect([this] { step_hero(-1); }));
    _hero = hero_row->add<eng::Label>("", "HeroName");
    _hero->set_custom_minimum_size({HERO_W, 0});
    _hero->h_align = eng::HAlign::center;
    auto* on = step_button(hero_row, ">");
    on->hold(on->pressed.connect([this] { step_hero(1); }));

    auto* mode = rows->add<eng::HBox>("ModeRow");
    _outfit = mode->add<eng::Button>("", "Outfit");
    _outfit->hold(_outfit->pressed.connect([this] { flip_outfit(); }));
    _pick = mode->add<eng::Button>("Pick sprite...", "Pick");
    _pick->hold(_pick->pressed.connect([this] { pick_sprite(); }));
    _reset = mode->add<eng::Button>("Reset sprite (hero)", "Reset");
    _reset->hold(_reset->pressed.connect([this] { reset_sprite(); }));
    // A line of its own: the mode row is as wide as the card allows already.
    _armor = rows->add<eng::Label>("", "Armor");

    auto* buttons = rows->add<eng::HBox>("Buttons");
    _title = buttons->add<eng::Button>("", "Title");
    _title->hold(_title->pressed.connect([this] { step_title(1); }));
    _random = buttons->add<eng::Button>("Random", "Random");
    _random->hold(_random->pressed.connect([this] { randomize(); }));
    _done = buttons->add<eng::Button>("Done", "Done");
    _done->hold(_done->pressed.connect([this] { close(); }));

    Backdrop::attach(_root, card(), [this] { close(); });
    // Comes last, so the hook finds all the buttons in place.
    if (_env.hook_buttons) _env.hook_buttons(*_root);
}

void CharacterScreen::_build_layers() {
    if (!_env.state) return;
    const Json layers = CharLook::layers(_env.state->data().character);
    // Every label as wide as the widest text any layer can show, so the swatches line up.
    float label_w = LABEL_W;
    for (const Json& layer : layers) {
        const int n = int(eng::jarr(layer, "options").size());
        // A look standing at the last option, which has the longest number: 12 options give index
        // 11 and the text "12/12". With no options the index is -1 and the text is the none form.
        const Json widest = Json{{eng::jstr(layer, "id"), n - 1}};
        for (const std::string& text : {CharModel::layer_label(widest, layer), eng::jstr(layer, "name") + " none"}) {
            eng::Label probe(text);
            label_w = std::max(label_w, probe.minimum_size().x);
        }
    }
    for (const Json& layer : layers) {
        LayerRow r;
        r.id = eng::jstr(layer, "id");
        // The id is the layer's key in the look, so a layer without one has nothing to step or
        // colour and gets no row.
        if (r.id.empty()) continue;
        auto* row = _rows->add<eng::HBox>(r.id);
        // r is moved into _layers at the end of the pass, so the handlers capture their own copy
        // of the id.
        const std::string id = r.id;
        r.prev = step_button(row, "\xE2\x97\x80");  // ◀
        r.prev->hold(r.prev->pressed.connect([this, id] { step_layer(id, -1); }));
        r.label = row->add<eng::Label>("", "Label");
        r.label->set_custom_minimum_size({label_w, 0});
        r.next = step_button(row, "\xE2\x96\xB6");  // ▶
        r.next->hold(r.next->pressed.connect([this, id] { step_layer(id, 1); }));
        // r.none stays null for a layer that must show, and refresh() tests for that.
        if (eng::jbool(layer, "none")) {
            r.none = row->add<eng::Button>("None", "None");
            r.none->toggle_mode = true;
            r.none->hold(r.none->toggled.connect([this, id](bool on) { set_none(id, on); }));
        } else {
            // The same room as the toggle, so the swatches line up.
            auto probe = std::make_unique<eng::Button>("None");
            auto* gap = row->add<eng::Control>("Gap");
            gap->set_custom_minimum_size({probe->minimum_size().x, 0});
        }
        // r.colors and r.swatches run in parallel: refresh() pairs them by index, so one must not
        // grow without the other.
        r.colors = CharModel::swatches(layer);
        for (const std::string& c : r.colors) {
            const auto rgba = eng::parse_html_color(c);
            auto* s = static_cast<Swatch*>(row->add_child(std::make_unique<Swatch>(color_of(rgba.value_or(eng::Rgba{})), c)));
            s->tooltip_text = c;
            s->hold(s->pressed.connect([this, id, c] { pick_color(id, c); }));
            r.swatches.push_back(s);
        }
        _layers.push_back(std::move(r));
    }
}

// The Swatch type is local to this source, so callers ask here; null or another kind of button
// answers false.
bool CharacterScreen::swatch_on(const eng::Button* b) {
    auto* s = dynamic_cast<const Swatch*>(b);
    return s && s->selected;
}

// --- opening and closing -------------------------------------------------------------------------

void CharacterScreen::open() {
    if (!_env.state) return;
    GameState& gs = *_env.state;
    const Json& cfg = gs.data().character;
    // With no character table the screen stays hidden and the game unpaused; the player only gets
    // the message.
    if (!cfg.is_object() || cfg.empty()) {
        gs.say(NO_DATA);
        return;
    }
    // A state without a look gets the default one first, so the rows and buttons start from it.
    if (!gs.look.is_object() || gs.look.empty()) gs.set_look(CharLook::default_look(cfg));
    _name->set_text(gs.player_name);
    set_visible(true);
    refresh();
    if (eng::SceneTree* t = tree()) t->set_paused(true);
    _random->grab_focus();
}

void CharacterScreen::close() {
    set_visible(false);
    if (eng::SceneTree* t = tree()) t->set_paused(false);
}

bool CharacterScreen::input(const eng::InputEvent& e) {
    if (!visible() || !e.is_action_pressed("ui_cancel")) return false;
    close();
    return true;
}

// --- changes -------------------------------------------------------------------------------------

void CharacterScreen::_apply(const Json& look) {
    // Layer, none, colour and random changes all end here. The look is stored first, because
    // refresh() reads it back from the state.
    if (!_env.state) return;
    _env.state->set_look(look);
    refresh();
}

void CharacterScreen::step_layer(const std::string& layer, int d) {
    if (_env.state) _apply(CharModel::stepped(_env.state->look, _env.state->data().character, layer, d));
}

void CharacterScreen::set_none(const std::string& layer, bool on) {
    if (_env.state) _apply(_none_memory.toggled(_env.state->look, layer, on));
}

void CharacterScreen::pick_color(const std::string& layer, const std::string& color) {
    if (_env.state) _apply(CharModel::colored(_env.state->look, layer, color));
}

void CharacterScreen::step_hero(int d) {
    if (!_env.state) return;
    GameState& gs = *_env.state;
    gs.set_hero(CharModel::stepped_hero(gs.hero, gs.data().heroes, d));
    refresh();
}

void CharacterScreen::step_title(int) {
    if (!_env.state) return;
    GameState& gs = *_env.state;
    // The earned titles are worked out at each press, so one gained since the last press joins the
    // cycle.
    gs.set_title(CharModel::next_title(gs.title, Achievements::titles(gs.data().achievements, gs.achievements)));
    refresh();
}

void CharacterScreen::flip_outfit() {
    if (!_env.state) return;
    _env.state->set_single_sprite(!_env.state->single_sprite);
    refresh();
}

void CharacterScreen::randomize() {
    if (!_env.state) return;
    // A reseed function that sets a fixed seed makes the random look repeatable.
    if (_env.reseed) _env.reseed(rng);
    else rng.seed_from_clock();
    _apply(CharLook::randomize_look(_env.state->data().character, rng));
}

void CharacterScreen::reset_sprite() {
    if (!_env.state) return;
    GameState& gs = *_env.state;
    Data& d = gs.data();
    const Json ov = Overrides::clear(d.overrides, "player", "");
    // The write comes before the reload, so when it fails the sprite mode and the world's looks
    // are left as they were.
    if (!Overrides::save_file(d.overrides_path(), ov)) {
        gs.say(NO_WRITE);
        return;
    }
    const std::vector<std::string> errors = d.reload_with_overrides(ov);
    // The field is set directly and look_changed is emitted by hand below, once the world has
    // reloaded its looks, so listeners hear of the finished change.
    if (!gs.single_sprite) gs.single_sprite = true;
    if (_env.world) _env.world->reload_look();
    gs.look_changed.emit();
    refresh();
    // The file stays written; a table the reload refused is named instead.
    gs.say(errors.empty() ? BACK_TO_HERO : errors.front());
}

void CharacterScreen::pick_sprite() {
    if (!_env.state) return;
    GameState& gs = *_env.state;
    EditorPort* editor = _env.world ? _env.world->editor() : nullptr;
    if (!editor) {
        gs.say(NOT_HERE);
        return;
    }
    if (!gs.single_sprite) gs.set_single_sprite(true);
    // close() lifts the pause, so it comes before the editor opens; called afterwards it would
    // undo a pause set while opening. If the editor refuses, the screen stays closed and the
    // message tells why.
    close();
    if (!editor->open_retile("player", "", {-1, -1})) gs.say(BUSY);
}

std::string CharacterScreen::armor_line() const {
    if (!_env.state) return "";
    const GameState& gs = *_env.state;
    return CharModel::armor_line(gs.armor, gs.data().items, gs.armor_percent());
}

// --- showing -------------------------------------------------------------------------------------

void CharacterScreen::refresh() {
    if (!_env.state) return;
    const GameState& gs = *_env.state;
    const Data& d = gs.data();
    for (LayerRow& r : _layers) {
        r.label->set_text(CharModel::layer_label(gs.look, CharLook::layer_def(d.character, r.id)));
        const Json* v = eng::jget(gs.look, r.id);
        // The silent setter matters: a toggled signal here would run set_none(), which applies a
        // look and calls refresh() again. It would also overwrite the remembered option with 0, as
        // the layer already stands at -1.
        if (r.none) r.none->set_pressed_no_signal(v && eng::is_number(*v) && eng::as_int(*v) == -1);
        for (size_t i = 0; i < r.swatches.size(); ++i)
            static_cast<Swatch*>(r.swatches[i])->selected = CharModel::swatch_selected(gs.look, r.id, r.colors[i]);
    }
    _hero->set_text(CharModel::hero_label(gs.hero));
    _outfit->set_text(CharModel::outfit_text(gs.single_sprite));
    _pick->set_visible(gs.single_sprite);
    _reset->set_visible(gs.single_sprite);
    _armor->set_text(armor_line());
    _title->set_text(CharModel::title_text(gs.title));
    // With no title earned next_title() can only return "", so the button has nothing to step
    // through.
    _title->set_disabled(Achievements::titles(d.achievements, gs.achievements).empty());
    _refresh_preview();
}

void CharacterScreen::_refresh_preview() {
    // The state is used unchecked, so this is to be reached through refresh(), which tests it.
    const GameState& gs = *_env.state;
    const Data& d = gs.data();
    Art* art = _env.art;
    _preview->bg = color_of(eng::parse_html_color(CharModel::preview_bg(d.tilesets)).value_or(eng::Rgba{}));
    _preview->pictures.clear();
    Art::Picture hero;
    // A hero counts as shown only when the art gives a texture for it; otherwise the plan falls
    // back to the sprite or the layers.
    if (art && !gs.hero.empty()) hero = art->hero_preview(gs.hero, gs.armor);
    _plan = CharModel::preview(gs.look, d.character, CharLook::armor_overrides(gs.armor, d.items, d.character),
                               gs.single_sprite, hero.texture != nullptr);
    // The plan is stored before this return, so preview_plan() is up to date even without art,
    // when only the background is drawn.
    if (!art) return;
    if (_plan.hero) _preview->pictures.push_back({hero, eng::Color::white()});
    if (_plan.sprite) {
        const Art::PlayerTile t = art->player_texture({0, 1});
        _preview->pictures.push_back({t.texture, eng::Color::white(), t.flip_h});
    }
    // Plan order is kept, because CharPreview::draw() paints the list from the front and later
    // pieces cover earlier ones.
    for (const CharModel::Piece& p : _plan.layers) _preview->pictures.push_back({art->people_tile(p.ref), color_of(p.tint)});
}
