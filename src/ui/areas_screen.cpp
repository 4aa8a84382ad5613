/*
 * Shows encounter zones as a scrolling list, in two halves: static functions that turn game data
 * into plain Line records, and a screen that turns those records into widgets. The constructor
 * builds the fixed frame once, and afterwards only the heading text and the rows change. refresh
 * joins the halves and rebuilds only when the fingerprint differs from the last one. open and warm
 * both go through it, so warming beforehand leaves open little to do. open also pauses the scene
 * tree, and close lets it run again.
 */
#include "ui/areas_screen.hpp"

#include "core/areas.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/secrets.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/rng.hpp"
#include "engine/util/strings.hpp"
#include "ui/backdrop.hpp"
#include "ui/ui_theme.hpp"

using eng::Json;

namespace {

constexpr int INDENT = 12, GAP = 4, ICON = 16;

// The separator goes in front of a part once there is text before it, so "a" and "b" give "a, b"
// and a single part stands alone.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

}  // namespace

// --- the plain model ---------------------------------------------------------------------------

int AreasScreen::lead_level(const GameState& gs) {
    // A null first slot is treated like an empty party.
    return gs.party.empty() || !gs.party.front() ? 1 : gs.party.front()->level;
}

std::string AreasScreen::heading(int lead) {
    return eng::strf("AREAS   (fixed levels, nothing scales to you; your lead is Lv %d)", lead);
}

// Hashing keeps the stored text short however long the visited and secrets records grow. Anything
// new that changes the list while playing must be added here, or refresh will keep the old rows.
std::string AreasScreen::fingerprint(const GameState& gs) {
    const Json print{lead_level(gs), eng::hash_text(gs.visited.dump()), eng::hash_text(gs.secrets.dump())};
    return print.dump();
}

std::vector<AreasScreen::Line> AreasScreen::lines(const Data& d, int lead, const Json& visited) {
    std::vector<Line> out;
    for (Areas::Row& r : Areas::rows(d.encounters, d.legend, d.maps, lead)) {
        // This test must stay ahead of the moves below, which empty parts of the row. The maps and
        // monsters are not moved, because they are still read further down.
        if (Secrets::hides_zone(d.secrets, r.maps, visited)) continue;
        Line l;
        l.zone = std::move(r.zone);
        l.name = std::move(r.name);
        l.levels = std::move(r.level_text);
        l.danger = std::move(r.danger);
        l.color = r.color;
        l.on = "on: " + (r.maps.empty() ? std::string("no map yet") : joined(r.maps));
        // A species without a name in the monster table is listed by its id.
        for (const std::string& m : r.monsters) l.monsters.push_back({m, eng::jstr(eng::jobj(d.monsters, m), "name", m)});
        out.push_back(std::move(l));
    }
    return out;
}

// --- the screen ----------------------------------------------------------------------------------

AreasScreen::AreasScreen(Env env) : eng::CanvasLayer(LAYER, "AreasScreen"), _env(std::move(env)) {
    set_visible(false);
    // The screen must keep processing while the tree is paused by open, or its own Back button and
    // ui_cancel could not end the pause.
    set_process_mode(eng::ProcessMode::always);
    _build();
}

eng::Control* AreasScreen::book_trim() { return _trim; }

void AreasScreen::_build() {
    _root = Backdrop::shaded_root(this, SHADE);
    _trim = _root->add<eng::Margin>("book_trim");
    _trim->set_full_rect();
    _trim->set_margins(UiTheme::CARD_PAD, UiTheme::CARD_PAD, UiTheme::CARD_PAD, UiTheme::CARD_PAD);
    auto* col = _trim->add<eng::VBox>("Content");
    // Level 1 is a placeholder until the first refresh sets the real lead.
    _heading = static_cast<eng::Label*>(col->add_child(UiTheme::title(heading(1))));
    _heading->set_autowrap(true);
    _scroll = col->add<eng::Scroll>("List");
    _scroll->horizontal = eng::ScrollMode::disabled;
    // The list takes the spare height and scrolls within it, so a long list does not push the Back
    // button off the page.
    _scroll->set_size_flags_v(eng::SIZE_EXPAND_FILL);
    _rows = _scroll->add<eng::VBox>("Rows");
    _rows->set_size_flags_h(eng::SIZE_EXPAND_FILL);
    // Silent on purpose: the book bar plays the page sounds.
    _back = col->add<eng::Button>("Back");
    _back->hold(_back->pressed.connect([this] { close(); }));
}

// Builds one zone as a head line with an indented line of monsters below. The trailing spaces in
// the label texts are the gaps between neighbours.
void AreasScreen::_add_line(const Line& l) {
    const eng::Color muted = UiTheme::color("muted");
    auto* box = _rows->add<eng::VBox>(l.zone);
    box->add_theme_constant_override("separation", 0);
    auto* head = box->add<eng::Flow>("Head");
    head->set_size_flags_h(eng::SIZE_EXPAND_FILL);
    auto* name = head->add<eng::Label>(l.name + "  ", "Name");
    name->color = UiTheme::color("accent");
    head->add<eng::Label>(l.levels + "  ", "Levels");
    auto* danger = head->add<eng::Label>(l.danger + "  ", "Danger");
    danger->color = l.color;
    auto* on = head->add<eng::Label>(l.on, "On");
    on->color = muted;
    auto* mons = box->add<eng::Margin>("Monsters");
    mons->set_margins(INDENT, 0, 0, 0);
    auto* flow = mons->add<eng::Flow>();
    for (const Monster& m : l.monsters) {
        auto* pic = flow->add<eng::TextureRect>(m.species);
        pic->stretch = eng::StretchMode::keep_centered;
        // The fixed minimum size keeps the names aligned the same way when no icon function is
        // set. Calling an empty std::function would throw, hence the test below.
        pic->set_custom_minimum_size({ICON, ICON});
        if (_env.icon) pic->set_texture(_env.icon(m.species));
        flow->add<eng::Label>(m.name + "   ");
    }
    _rows->add<eng::Control>("Gap")->set_custom_minimum_size({0, GAP});
}

// Does nothing without a state or when the fingerprint is unchanged. Old rows are dropped from the
// back until none are left, so discard has to detach the child at once for that loop to end.
void AreasScreen::refresh() {
    if (!_env.state) return;
    const GameState& gs = *_env.state;
    std::string print = fingerprint(gs);
    if (print == _print) return;
    _print = std::move(print);
    while (_rows->child_count() > 0) UiTheme::discard(_rows->children().back().get());
    const int lead = lead_level(gs);
    _heading->set_text(heading(lead));
    // The records are kept as well as the widgets, because row_count and rows answer from them.
    _lines = lines(gs.data(), lead, gs.visited);
    for (const Line& l : _lines) _add_line(l);
}

// All the work happens inside this call, so finished runs before it returns. An empty callback is
// allowed.
void AreasScreen::warm(std::function<void()> finished) {
    refresh();
    if (finished) finished();
}

// The rows are brought up to date before the screen shows, and focus is set once it is visible.
// Outside a scene tree there is nothing to pause, so that step is skipped.
void AreasScreen::open() {
    refresh();
    set_visible(true);
    UiTheme::focus_first(_root);
    if (eng::SceneTree* t = tree()) t->set_paused(true);
}

void AreasScreen::close() {
    set_visible(false);
    if (eng::SceneTree* t = tree()) t->set_paused(false);
}

// True tells the caller that the event was used up. A hidden screen lets everything through, so
// ui_cancel stays free for others.
bool AreasScreen::input(const eng::InputEvent& e) {
    if (!visible()) return false;
    if (e.is_action_pressed("ui_cancel")) {
        close();
        return true;
    }
    return false;
}
