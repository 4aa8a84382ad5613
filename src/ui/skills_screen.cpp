/*
 * Builds a row of widgets for each entry of GameState::SKILLS once, in the constructor, then
 * rewrites texts and button visibility from the game state on each refresh. The static functions
 * turn state into strings without touching a widget, and refresh() puts their results into the
 * labels. `_armed` names the skill whose prestige button has been pressed once; it is empty
 * otherwise, and opening or closing the page clears it. Opening pauses the scene tree and closing
 * resumes it.
 */
#include "ui/skills_screen.hpp"

#include <algorithm>
#include <cmath>

#include "core/combat.hpp"
#include "core/effect_sources.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/perks.hpp"
#include "core/prestige.hpp"
#include "core/unlocks.hpp"
#include "core/xp_curve.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/strings.hpp"
#include "ui/backdrop.hpp"
#include "ui/ui_theme.hpp"

using eng::Json;

namespace {

constexpr eng::Color WARM = eng::Color::rgba8(255, 168, 84);

// The width behind int64_t differs between platforms, so values are cast to the exact type that
// %lld expects.
long long ll(int64_t v) { return static_cast<long long>(v); }

}  // namespace

// --- pure pieces -------------------------------------------------------------------------------

std::string SkillsScreen::row_label(std::string_view skill, int64_t xp, int stars, const Json& prestige) {
    const int level = XpCurve::level_for_xp(xp);
    const std::string name = skill_title(skill);
    std::string star;
    if (stars > 0) {
        star = " ";
        star += Prestige::star_text(prestige, stars);
    }
    // From level 99 on no next threshold is looked up, so the skill's own experience stands on
    // both sides of the slash: 14000000 at level 99 reads "14000000 / 14000000 xp".
    const int64_t next = level >= 99 ? xp : XpCurve::xp_for_level(level + 1);
    // Names shorter than twelve characters are padded so the level columns line up in a
    // fixed-width font; longer names are not cut.
    return eng::strf("%-12s%s  Lv %2d    %lld / %lld xp", name.c_str(), star.c_str(), level, ll(xp), ll(next));
}

// Joins the unlock line and the perk line with a line break only when both exist. The result is
// empty when there is no unlock text, no chosen perk and none waiting, and refresh() hides the
// note label on that.
std::string SkillsScreen::skill_note(const GameState& gs, std::string_view skill, int level) {
    const Data& d = gs.data();
    std::string out = Unlocks::skill_line(d.unlocks, skill, level);
    std::string picked;
    for (int m : Perks::milestones(d.perks)) {
        const std::string id = Perks::chosen_id(gs.perks, skill, m);
        if (id.empty()) continue;
        // A chosen perk without a name in the table is listed by its id.
        const std::string name = eng::jstr(Perks::find(d.perks, id), "name", id);
        picked += (picked.empty() ? "" : ", ") + name;
    }
    const size_t pending = gs.pending_perks(skill).size();
    if (!picked.empty() || pending > 0) {
        // With nothing chosen and one perk waiting, the line reads "Perks: none yet  (1 to pick)".
        const std::string to_pick = pending > 0 ? eng::strf("  (%zu to pick)", pending) : "";
        if (!out.empty()) out += "\n";
        out += eng::strf("Perks: %s%s", picked.empty() ? "none yet" : picked.c_str(), to_pick.c_str());
    }
    return out;
}

std::string SkillsScreen::stats_text(const GameState& gs) {
    const Json& combat = gs.data().combat;
    int total = 0;
    for (std::string_view s : GameState::SKILLS) total += gs.skill_level(s);
    const int attack = gs.skill_level("attack"), tier = gs.weapon_tier();
    const int hit = Combat::max_hit(attack, tier, combat);
    const double acc = Combat::accuracy(attack, tier, 0, combat);
    // Converting a NaN or an infinity to int is undefined, so a non-finite accuracy shows as 0.
    // Otherwise 0.876 becomes 88 percent.
    const int chance = std::isfinite(acc) ? int(std::round(acc * 100)) : 0;
    auto stat = [&gs](const char* key) { return ll(eng::jint64(gs.stats, key, 0)); };
    // Non-finite or negative play time counts as zero, and the upper bound keeps the conversion to
    // int64_t below in range.
    const double secs = std::isfinite(gs.play_seconds) ? std::clamp(gs.play_seconds, 0.0, 9e15) : 0.0;
    // Whole minutes are split again when printed: 7500 seconds give 125 minutes, shown as "2h
    // 05m".
    const int64_t mins = int64_t(secs / 60);
    return eng::strf(
        "Total level %d   Max hit %d   Hit chance %d%%\nBeaten %lld   Caught %lld   Gathered %lld   Crafted %lld\n"
        "Coins earned %lld   Played %lldh %02lldm   Day %d",
        total, hit, chance, stat("kills"), stat("caught"), stat("gathered"), stat("crafted"), stat("coins_earned"),
        ll(mins / 60), ll(mins % 60), gs.day_count);
}

std::string SkillsScreen::title_text(const GameState& gs, bool touch) {
    return eng::strf("SKILLS \u2014 %s%s", gs.display_name().c_str(), touch ? "" : "   (Esc: close)");
}

// --- the screen ----------------------------------------------------------------------------------

SkillsScreen::SkillsScreen(Env env) : eng::CanvasLayer(LAYER, "SkillsScreen"), _env(std::move(env)) {
    set_visible(false);
    // open() pauses the tree, so the page itself has to keep running during a pause to take the
    // input that closes it.
    set_process_mode(eng::ProcessMode::always);
    _build();
}

eng::Control* SkillsScreen::card() const { return UiTheme::card_of(_content); }

eng::Control* SkillsScreen::book_trim() { return _content; }

bool SkillsScreen::_touch() const { return _env.is_touch && _env.is_touch(); }

void SkillsScreen::_build() {
    _root = Backdrop::shaded_root(this, SHADE);
    _content = UiTheme::card(_root);
    _title = static_cast<eng::Label*>(_content->add_child(UiTheme::title("SKILLS")));
    _scroll = _content->add<eng::Scroll>("List");
    _scroll->set_size_flags_v(eng::SIZE_EXPAND_FILL);
    auto* col = _scroll->add<eng::VBox>("Rows");
    col->set_size_flags_h(eng::SIZE_EXPAND_FILL);
    for (std::string_view s : GameState::SKILLS) {
        Row r;
        r.skill = std::string(s);
        auto* box = col->add<eng::VBox>(r.skill);
        box->add_theme_constant_override("separation", 0);
        auto* line = box->add<eng::HBox>();
        auto* pic = line->add<eng::TextureRect>();
        pic->stretch = eng::StretchMode::keep_centered;
        pic->set_custom_minimum_size({16, 16});
        if (_env.icon) pic->set_texture(_env.icon(r.skill));
        r.label = line->add<eng::Label>();
        r.label->set_size_flags_h(eng::SIZE_EXPAND_FILL);
        if (_env.mono) r.label->add_theme_font_override("font", _env.mono);
        r.perk = line->add<eng::Button>(PERK);
        r.prestige = line->add<eng::Button>(PRESTIGE);
        // The handlers outlive this loop pass, so they capture their own copy of the id instead of
        // a reference to the local row.
        const std::string skill = r.skill;
        r.perk->hold(r.perk->pressed.connect([this, skill] { open_perks(skill); }));
        r.prestige->hold(r.prestige->pressed.connect([this, skill] { press_prestige(skill); }));
        r.note = box->add<eng::Label>();
        r.note->color = UiTheme::color("muted");
        _rows.push_back(r);
    }
    _confirm = _content->add<eng::Label>("", "Confirm");
    _confirm->color = WARM;
    _confirm->set_autowrap(true);
    _confirm->set_custom_minimum_size({420, 0});
    _stats = _content->add<eng::Label>("", "Stats");
    Backdrop::attach(_root, card(), [this] { close(); });
    // Runs after the rows are built, so the root handed to the hook already holds their buttons.
    if (_env.hook_buttons) _env.hook_buttons(*_root);
}

void SkillsScreen::enter_tree() {
    // `_links` is not emptied on leaving the tree, so entering it again adds no second connection.
    if (!_env.state || !_links.empty()) return;
    _links.push_back(_env.state->perks_changed.connect([this] {
        // A hidden page can skip the change because open() refreshes before showing.
        if (visible()) refresh();
    }));
}

// Returns nullptr for an unknown skill. The pointer stays usable for the life of the screen, since
// `_rows` grows only in _build().
const SkillsScreen::Row* SkillsScreen::row(std::string_view skill) const {
    for (const Row& r : _rows)
        if (r.skill == skill) return &r;
    return nullptr;
}

void SkillsScreen::open() {
    _armed.clear();
    // Outside a tree there is no canvas to measure, so a height of 360 stands in.
    const float h = tree() ? float(tree()->canvas_size().y) : 360.f;
    _scroll->set_custom_minimum_size({0, UiThemeCore::scroll_height(h)});
    // Rows are brought up to date before the page appears and before focus is placed, because
    // refresh() decides which perk and prestige buttons are visible.
    refresh();
    set_visible(true);
    UiTheme::focus_first(_root);
    if (eng::SceneTree* t = tree()) t->set_paused(true);
}

void SkillsScreen::close() {
    _armed.clear();
    // Hidden by hand, since closing does not run refresh().
    _confirm->set_visible(false);
    set_visible(false);
    if (eng::SceneTree* t = tree()) t->set_paused(false);
}

void SkillsScreen::refresh() {
    if (!_env.state) return;
    const GameState& gs = *_env.state;
    const Json& pt = gs.data().prestige;
    _title->set_text(title_text(gs, _touch()));
    for (Row& r : _rows) {
        const int64_t xp = eng::jint64(gs.skills_xp, r.skill, 0);
        const int level = gs.skill_level(r.skill);
        const int stars = Prestige::stars(pt, gs.prestige, r.skill);
        r.label->set_text(row_label(r.skill, xp, stars, pt));
        r.perk->set_visible(!gs.pending_perks(r.skill).empty());
        // The button shows only while both hold: the level is high enough and the skill has stars
        // left to earn.
        r.prestige->set_visible(level >= Prestige::level_needed(pt) && stars < Prestige::max_stars(pt));
        // Only the armed row asks for the second press; arming another skill turns this one back
        // on the next refresh.
        r.prestige->set_text(_armed == r.skill ? SURE : PRESTIGE);
        const std::string note = skill_note(gs, r.skill, level);
        r.note->set_text(note);
        r.note->set_visible(!note.empty());
    }
    _confirm->set_visible(!_armed.empty());
    if (!_armed.empty())
        _confirm->set_text(Prestige::confirm_text(pt, _armed, Prestige::stars(pt, gs.prestige, _armed)));
    _stats->set_text(stats_text(gs));
}

// False also when the world supplied no perk picker.
bool SkillsScreen::open_perks(const std::string& skill) { return _env.open_perks && _env.open_perks(skill); }

// The first press arms a skill and the second one prestiges it. Returns the reason for a refusal,
// ARMED after the first press, DONE on success, or the text from prestige_skill() when that is not
// empty; without a game state it returns an empty string.
std::string SkillsScreen::press_prestige(const std::string& skill) {
    if (!_env.state) return "";
    GameState& gs = *_env.state;
    const Json& pt = gs.data().prestige;
    // Checked on both presses, so a skill that stopped qualifying after being armed is refused and
    // disarmed.
    const std::string why = Prestige::why_not(pt, gs.skill_level(skill), Prestige::stars(pt, gs.prestige, skill));
    if (!why.empty()) {
        _armed.clear();
        refresh();
        return why;
    }
    // Pressing a different skill's button moves the arming there instead of prestiging either
    // skill.
    if (_armed != skill) {
        _armed = skill;
        refresh();
        return ARMED;
    }
    // Disarmed before the state changes, so a refresh triggered during the call no longer shows
    // the question.
    _armed.clear();
    const std::string r = gs.prestige_skill(skill);
    refresh();
    return r.empty() ? DONE : r;
}

bool SkillsScreen::input(const eng::InputEvent& e) {
    // While hidden, the page leaves "skills" and "ui_cancel" unconsumed for other handlers.
    if (!visible()) return false;
    if (e.is_action_pressed("ui_cancel") || e.is_action_pressed("skills")) {
        close();
        return true;
    }
    return false;
}
