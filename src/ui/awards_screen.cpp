/*
 * Turns the character's and account's records into a paused, scrolling overlay, in two stages.
 * _inputs() gathers pointers and fresh copies, AwardsRows::build makes plain rows of them, and
 * _widgets() replaces the list's children with widgets for those rows. refresh() drives both
 * stages and skips them while the fingerprint equals the one stored in _print. open() and warm()
 * both go through refresh(), so a warm-up beforehand leaves open() with little more than showing
 * the layer, pausing the tree and placing the focus.
 */
#include "ui/awards_screen.hpp"

#include <filesystem>

#include "core/art.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "engine/input/event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/color.hpp"
#include "engine/util/rng.hpp"
#include "engine/util/strings.hpp"
#include "core/account.hpp"
#include "ui/backdrop.hpp"
#include "ui/ui_theme.hpp"

using eng::Json;

namespace {

// Three tones are fixed colours here and are matched before the theme is asked, so a theme key
// named "red", "green" or "dark" would not be reached through this function.
eng::Color tone_color(const std::string& tone) {
    if (tone == "red") return eng::Color(1.0f, 0.55f, 0.5f, 1);
    if (tone == "green") return eng::Color(0.45f, 0.85f, 0.45f, 1);
    if (tone == "dark") return eng::Color(0.25f, 0.25f, 0.25f, 1);
    return UiTheme::color(tone);
}

// Text that does not parse as a colour gives opaque white, so a bad table entry still draws
// something visible.
eng::Color hex_color(const std::string& hex) {
    const auto c = eng::parse_html_color(hex);
    return c ? eng::Color(c->r, c->g, c->b, c->a) : eng::Color(1, 1, 1, 1);
}

// Zero stands for an empty path, a missing file and a failed read alike. The error_code overloads
// keep a file that vanishes between the two calls from throwing. The count is only compared for
// equality, so its unit and epoch do not matter.
int64_t mtime_of(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return 0;
    const auto t = std::filesystem::last_write_time(path, ec);
    return ec ? 0 : int64_t(t.time_since_epoch().count());
}

}  // namespace

AwardsScreen::AwardsScreen(Env env) : eng::CanvasLayer(LAYER, "AwardsScreen"), _env(std::move(env)) {
    set_visible(false);
    // open() pauses the tree, so the layer has to go on processing in order to take the input that
    // closes it again.
    set_process_mode(eng::ProcessMode::always);
    _root = Backdrop::shaded_root(this, SHADE);
    _content = UiTheme::card(_root);
    _heading = static_cast<eng::Label*>(_content->add_child(UiTheme::title("AWARDS")));
    _scroll = _content->add<eng::Scroll>("List");
    _scroll->set_size_flags_v(eng::SIZE_EXPAND_FILL);
    _scroll->set_custom_minimum_size({460, 220});
    _scroll->drag_with_mouse = true;
    _list = _scroll->add<eng::VBox>("Rows");
    _list->set_size_flags_h(eng::SIZE_EXPAND_FILL);
    auto* back = _content->add<eng::Button>("Back", "Back");
    back->hold(back->pressed.connect([this] { close(); }));
    // Attached after shaded_root() has put the shade under the root, because attach() looks for
    // colour boxes only at the time of the call.
    Backdrop::attach(_root, UiTheme::card_of(_content), [this] { close(); });
    // Runs last, when the Back button is already under the root for the hook to find.
    if (_env.hook_buttons) _env.hook_buttons(*_root);
}

eng::Control* AwardsScreen::book_trim() { return _content; }

// Most fields point straight into the GameState, its Data and the Env, so the result is meant for
// immediate use and must not outlive them. The title, snapshot, account, friends and secrets are
// values held by the result. Without a state the pointers to game data stay null, and the row
// builder gets an otherwise default record.
AwardsInputs AwardsScreen::_inputs() const {
    AwardsInputs in;
    if (!_env.state) return in;
    GameState& gs = *_env.state;
    const Data& d = gs.data();
    in.earned = &gs.achievements;
    in.title = gs.title;
    in.snapshot = gs.achievement_snapshot();
    in.caught_ids = &gs.caught_ids;
    in.caught_variants = &gs.caught_variants;
    in.found_items = &gs.found_items;
    in.traits_found = &gs.traits_found;
    in.party = &gs.party;
    in.box = &gs.box;
    in.awards = &d.achievements;
    in.monsters = &d.monsters;
    in.items = &d.items;
    in.variants = _env.variants;
    in.traits = _env.traits;
    in.prestige = &d.prestige;
    if (!_env.account_path.empty()) in.account = Account::load_file(_env.account_path, 0);
    if (_env.friends) in.friends = _env.friends(gs);
    if (_env.secrets) in.secrets = _env.secrets(gs);
    return in;
}

// Five values in a fixed order: hashes of the achievements and the bot memory, the title, the day
// count and the account file's time. Hashing the two dumps keeps the stored string short however
// large they grow. With no state the result is "[]", which still differs from the initially empty
// _print, so the first refresh() builds once even then.
std::string AwardsScreen::fingerprint() const {
    if (!_env.state) return "[]";
    const GameState& gs = *_env.state;
    return Json::array({eng::hash_text(gs.achievements.dump()), gs.title, eng::hash_text(gs.bot_memory.dump()),
                        gs.day_count, mtime_of(_env.account_path)})
        .dump();
}

void AwardsScreen::refresh() {
    // Compared before anything is gathered, so an unchanged fingerprint costs no account load, no
    // friends or secrets call and no new widgets.
    std::string print = fingerprint();
    if (print == _print) return;
    _print = std::move(print);
    _rows = AwardsRows::build(_inputs());
    ++_builds;
    _widgets();
}

// The work is done in this call, not spread over frames; finished runs before warm() returns, also
// when the rows were already up to date.
void AwardsScreen::warm(std::function<void()> finished) {
    refresh();
    if (finished) finished();
}

void AwardsScreen::_widgets() {
    // The children are copied to a list of their own first, so that discarding one cannot disturb
    // the walk over _list's children.
    std::vector<eng::Node*> old;
    for (const auto& c : _list->children()) old.push_back(c.get());
    for (eng::Node* n : old) UiTheme::discard(n);
    _heading->set_text(_rows.empty() ? "AWARDS" : _rows.front().text);
    eng::Flow* flow = nullptr;  // capes and species flow in rows; any other row ends the run
    AwardsRow::Kind flow_kind = AwardsRow::LINE;
    // Row 0 has gone into the heading above the list, so widgets start at row 1. With no rows at
    // all the loop does not run.
    for (size_t i = 1; i < _rows.size(); ++i) {
        const AwardsRow& r = _rows[i];
        const bool flowing = r.kind == AwardsRow::CAPE || r.kind == AwardsRow::SPECIES;
        if (!flowing) flow = nullptr;
        // A new flow starts after a break or when the kind changes: CAPE, CAPE, SPECIES gives two
        // flows, and so does CAPE, LINE, CAPE. This also guarantees that flow is set when the CAPE
        // and SPECIES cases below use it.
        if (flowing && (!flow || flow_kind != r.kind)) {
            flow = _list->add<eng::Flow>();
            flow->set_size_flags_h(eng::SIZE_EXPAND_FILL);
            flow_kind = r.kind;
        }
        switch (r.kind) {
        case AwardsRow::HEADING: {
            auto* l = _list->add<eng::Label>(r.text, "Heading");
            l->color = UiTheme::color("accent");
            break;
        }
        case AwardsRow::LINE: {
            auto* l = _list->add<eng::Label>(r.text);
            l->color = tone_color(r.tone);
            l->set_autowrap(true);
            l->set_size_flags_h(eng::SIZE_EXPAND_FILL);
            break;
        }
        case AwardsRow::CAPE: {
            auto* box = flow->add<eng::HBox>();
            auto* sw = box->add<eng::ColorBox>(hex_color(r.color));
            sw->set_custom_minimum_size({10, 10});
            box->add<eng::Label>(r.text);
            break;
        }
        case AwardsRow::AWARD: {
            auto* line = _list->add<eng::HBox>();
            line->add<eng::Label>(r.mark)->color = tone_color(r.mark == "[x]" ? "green" : "muted");
            line->add<eng::Label>(r.text)->color = tone_color(r.tone);
            auto* tail = line->add<eng::Label>(r.tail);
            tail->color = UiTheme::color("muted");
            // The description takes the width left over and is cut off there, so a long one
            // neither widens the list nor pushes the award's title out of the line.
            tail->set_clip_text(true);
            tail->set_size_flags_h(eng::SIZE_EXPAND_FILL);
            if (!r.extra.empty()) line->add<eng::Label>(r.extra)->color = tone_color(r.extra_tone);
            break;
        }
        case AwardsRow::FRIEND: {
            auto* line = _list->add<eng::HBox>();
            line->add<eng::Label>(r.text);
            line->add<eng::Label>(r.extra)->color = tone_color(r.extra_tone);
            // Here the clipped text comes last, so the name and tier keep their full width.
            auto* fact = line->add<eng::Label>(r.tail);
            fact->color = UiTheme::color("muted");
            fact->set_clip_text(true);
            fact->set_size_flags_h(eng::SIZE_EXPAND_FILL);
            break;
        }
        case AwardsRow::SPECIES: {
            auto* cell = flow->add<eng::VBox>();
            auto* pic = cell->add<eng::TextureRect>();
            pic->stretch = eng::StretchMode::keep_centered;
            // The minimum size holds the cell's place even when there is no art to give a texture.
            pic->set_custom_minimum_size({float(ICON), float(ICON)});
            if (_env.art) pic->set_texture(_env.art->texture("monsters", r.id));
            // A species not owned is tinted black at 0.8 opacity, while its label below keeps the
            // row's own tone.
            if (!r.owned) pic->tint = eng::Color(0, 0, 0, 0.8f);
            cell->add<eng::Label>(r.text)->color = tone_color(r.tone);
            if (!r.tags.empty()) {
                auto* tags = cell->add<eng::HBox>();
                for (const auto& [text, color] : r.tags) tags->add<eng::Label>(text)->color = hex_color(color);
            }
            break;
        }
        case AwardsRow::TRAIT: {
            auto* l = _list->add<eng::Label>(r.text);
            l->color = tone_color(r.tone);
            break;
        }
        }
    }
}

void AwardsScreen::open() {
    // The rows are brought up to date before the layer shows, and focus is looked for last, among
    // the widgets that are then in place.
    refresh();
    set_visible(true);
    if (eng::SceneTree* t = tree()) t->set_paused(true);
    if (eng::Control* first = UiTheme::focus_first(_root)) first->grab_focus();
}

void AwardsScreen::close() {
    set_visible(false);
    if (eng::SceneTree* t = tree()) t->set_paused(false);
}

// A hidden screen leaves the cancel action to others; a shown one closes and reports the event as
// handled.
bool AwardsScreen::input(const eng::InputEvent& e) {
    if (!visible() || !e.is_action_pressed("ui_cancel")) return false;
    close();
    return true;
}
