/*
 * Lists the monsters with their zones and drops, built once and kept until it is stale. refresh()
 * builds it in one go when the screen opens, while warm() starts the same build ahead of time and
 * process() spreads it over frames. Both start with _begin(), whose build number tells a running
 * warm-up that a newer build has taken over the list. Opening pauses the tree and closing resumes
 * it.
 */
#include "ui/drops_screen.hpp"

#include <algorithm>

#include "core/art.hpp"
#include "core/data.hpp"
#include "core/drops.hpp"
#include "core/game_state.hpp"
#include "core/secrets.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/rng.hpp"
#include "engine/util/strings.hpp"
#include "ui/ui_theme.hpp"

using eng::Json;

namespace {

constexpr eng::Color HEADER{1, 0.9f, 0.5f};

// Without art the square stays empty but keeps its size, so the text beside it does not shift.
eng::TextureRect* icon(eng::Control* parent, Art* art, const char* kind, const std::string& id, float px) {
    auto* t = parent->add<eng::TextureRect>("Icon");
    if (art) t->set_texture(art->texture(kind, id));
    t->expand = true;
    t->set_custom_minimum_size({px, px});
    return t;
}

}  // namespace

DropsScreen::DropsScreen(Env env) : eng::CanvasLayer(LAYER, "DropsScreen"), _env(std::move(env)) {
    set_visible(false);
    // The screen has to take input and run process() while the tree is paused, which open() itself
    // brings about.
    set_process_mode(eng::ProcessMode::always);
    auto* root = add<eng::Control>("Root");
    root->set_full_rect();
    root->add<eng::ColorBox>(eng::Color(0, 0, 0, 0.85f), "Backdrop")->set_full_rect();
    eng::VBox* col = UiTheme::card(root);
    _column = col;
    col->add_child(UiTheme::title(TITLE));
    _scroll = col->add<eng::Scroll>("Scroll");
    _scroll->horizontal = eng::ScrollMode::disabled;
    _scroll->set_size_flags_v(eng::SIZE_EXPAND_FILL);
    _scroll->set_custom_minimum_size({420, 200});
    _list = _scroll->add<eng::VBox>("List");
    _list->set_size_flags_h(eng::SIZE_EXPAND_FILL);
    _list->add_theme_constant_override("separation", 2);
    auto* back = col->add<eng::Button>("Back", "Back");
    back->hold(back->pressed.connect([this] { close(); }));
}

// Joins the zones in the order of the encounters object: a monster listed under "cave" and
// "forest" gives "cave, forest".
std::string DropsScreen::zones_of(const std::string& monster, const Json& encounters) {
    std::string out;
    if (encounters.is_object())
        for (const auto& [zone, entry] : encounters.items()) {
            const Json& list = eng::jarr(entry, "monsters");
            if (std::find(list.begin(), list.end(), Json(monster)) == list.end()) continue;
            out += (out.empty() ? "" : ", ") + zone;
        }
    return out.empty() ? "nowhere yet" : out;
}

// Covers only the secrets, the part of the game state that decides which monsters _add leaves out.
uint64_t DropsScreen::_fingerprint() const {
    return eng::hash_text(_env.state ? eng::dump_json(_env.state->secrets, -1) : "");
}

// Sorted by id, not by the name shown. process() fetches this list again each frame and goes on by
// index, so the order must not change between frames.
std::vector<std::string> DropsScreen::_monster_ids() const {
    std::vector<std::string> ids;
    if (!_env.data) return ids;
    for (auto it = _env.data->monsters.begin(); it != _env.data->monsters.end(); ++it) ids.push_back(it.key());
    std::sort(ids.begin(), ids.end());
    return ids;
}

void DropsScreen::open() {
    refresh();
    set_visible(true);
    // Comes after set_visible, so the focus goes to a control that is already on show.
    UiTheme::focus_first(_column);
    if (eng::SceneTree* t = tree()) t->set_paused(true);
}

void DropsScreen::close() {
    set_visible(false);
    if (eng::SceneTree* t = tree()) t->set_paused(false);
}

bool DropsScreen::input(const eng::InputEvent& e) {
    // While hidden, the cancel press is left for others.
    if (!visible() || !e.is_action_pressed("ui_cancel")) return false;
    close();
    return true;
}

// Raising the build number marks a warm-up in progress as outdated. The list is emptied from its
// last child, and the loop relies on discard taking the child out at once.
void DropsScreen::_begin() {
    ++_builds;
    _shown.clear();
    while (_list->child_count() > 0) UiTheme::discard(_list->child(_list->child_count() - 1));
}

void DropsScreen::refresh() {
    if (!_stale()) return;
    _begin();
    for (const std::string& id : _monster_ids()) _add(id);
    _end();
}

// With a current list the callback runs straight away. Otherwise this only empties the list and
// notes where to start; the rows come in process().
void DropsScreen::warm(std::function<void()> finished) {
    if (!_stale()) {
        if (finished) finished();
        return;
    }
    _begin();
    _warm = Warm{_builds, 0, false, std::move(finished)};
}

void DropsScreen::process(double) {
    if (!_warm) return;
    if (_warm->build != _builds) {
        // A newer build has the list; the warm-up need not wait for this one.
        auto done = std::move(_warm->finished);
        _warm.reset();
        if (done) done();
        return;
    }
    const std::vector<std::string> ids = _monster_ids();
    while (_warm->next < ids.size()) {
        // A frame's pause before the 4th, 8th, 12th ... monster.
        if (_warm->next % (SLICE + 1) == SLICE && !_warm->waited) {
            // Remembers that this index has had its pause; without it the loop would stop at the
            // same monster on every frame. With a SLICE of 3, the first frame adds indexes 0 to 2
            // and the next one 3 to 6.
            _warm->waited = true;
            return;
        }
        _warm->waited = false;
        _add(ids[_warm->next++]);
    }
    _end();
    auto done = std::move(_warm->finished);
    // Cleared before the callback runs, so a callback that starts another warm-up does not have it
    // wiped afterwards.
    _warm.reset();
    if (done) done();
}

// A warm-up cut short by leaving the tree drops its callback without calling it.
void DropsScreen::exit_tree() { _warm.reset(); }

void DropsScreen::_add(const std::string& monster) {
    // Needs data to be set. The ids come from _monster_ids, which is empty without data, so this
    // is not reached then.
    const Data& d = *_env.data;
    // A monster still hidden by the secrets gets no rows and is not counted in _shown.
    if (_env.state && Secrets::hides_monster(d.secrets, monster, _env.state->secrets)) return;
    _shown.push_back(monster);
    auto* head = _list->add<eng::HBox>("Monster");
    icon(head, _env.art, "monsters", monster, 24);
    // A monster without a name is shown by its id.
    const std::string name = eng::jstr(eng::jobj(d.monsters, monster), "name", monster);
    auto* title = head->add<eng::Label>(eng::strf("%s   (%s)", name.c_str(), zones_of(monster, d.encounters).c_str()));
    title->color = HEADER;
    for (const DropRow& r : Drops::sheet_rows(monster, d.drops, d.items)) {
        auto* row = _list->add<eng::HBox>("Drop");
        row->add<eng::Control>("Indent")->set_custom_minimum_size({28, 0});
        // Coins get no picture, so their text starts right after the indent.
        if (r.item != Drops::COINS) icon(row, _env.art, "items", r.item, 18);
        auto* what = row->add<eng::Label>(eng::strf("%s x%s", r.name.c_str(), r.n_text.c_str()));
        // This label takes the spare width and pushes the odds and the rarity to the right.
        what->set_size_flags_h(eng::SIZE_EXPAND_FILL);
        auto* odds = row->add<eng::Label>(r.odds, "Odds");
        odds->h_align = eng::HAlign::right;
        // A shared minimum width with right alignment keeps short odds in line from row to row.
        odds->set_custom_minimum_size({60, 0});
        auto* band = row->add<eng::Label>(r.rarity + (r.from_rare ? "  (rare table)" : ""), "Rarity");
        band->color = Drops::color(r.rarity);
    }
    _list->add<eng::Control>("Gap")->set_custom_minimum_size({0, 6});
}
