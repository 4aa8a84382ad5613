/*
 * Lists the board's tasks, one row per entry of gs.tasks["list"] in the same order, and pays out
 * finished ones. A double press on a row or the Claim button ends in claim(), which checks the
 * row, marks the task, pays, refills the board and redraws it. refresh() only draws; the task list
 * itself is changed by open(), through refresh_tasks(), and by claim(). The message line is
 * separate from the list, so redrawing keeps the last answer on screen.
 */
#include "ui/board_screen.hpp"

#include <algorithm>

#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/sound_sink.hpp"
#include "core/tasks.hpp"
#include "engine/input/event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"
#include "ui/backdrop.hpp"
#include "ui/drag_scroll.hpp"
#include "ui/ui_theme.hpp"

using eng::Json;

namespace {

// Raises a first letter from a to z only, so "mining" becomes "Mining"; empty text and any other
// first character come back unchanged.
std::string cap(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = char(s[0] - 'a' + 'A');
    return s;
}

// Guards add_xp(), since the skill name comes from stored task data and need not be in the current
// table.
bool known_skill(const std::string& skill) {
    return std::find(GameState::SKILLS.begin(), GameState::SKILLS.end(), skill) != GameState::SKILLS.end();
}

}  // namespace

BoardScreen::BoardScreen(Env env) : eng::CanvasLayer(LAYER, "BoardScreen"), _env(std::move(env)) {
    set_visible(false);
    // The tree is paused while the board is open, and its list and buttons must still respond.
    set_process_mode(eng::ProcessMode::always);
    eng::Control* root = Backdrop::shaded_root(this, 0.55f);
    eng::VBox* card = UiTheme::card(root);
    card->add_child(UiTheme::title("QUEST BOARD"));
    _list = card->add<eng::ItemList>("Tasks");
    _list->set_custom_minimum_size({360, 120});
    _list->set_auto_height(true);
    DragScroll::attach(_list);
    UiTheme::touch_scroll(_list);
    _list->hold(_list->item_activated.connect([this](int i) { claim(i); }));
    _msg = card->add<eng::Label>("", "Message");
    _msg->color = UiTheme::color("muted");
    _msg->set_autowrap(true);
    auto* buttons = card->add<eng::HBox>("Buttons");
    auto* claim_btn = buttons->add<eng::Button>("Claim", "Claim");
    // The selection is read at the moment of the press. When no row is selected, claim() turns the
    // index down with a message.
    claim_btn->hold(claim_btn->pressed.connect([this] { claim(_list->selected()); }));
    auto* done = buttons->add<eng::Button>("Done", "Done");
    done->hold(done->pressed.connect([this] { close(); }));
    Backdrop::attach(root, card, [this] { close(); });
    if (_env.hook_buttons) _env.hook_buttons(*root);
}

const std::string& BoardScreen::message() const { return _msg->text(); }

void BoardScreen::open() {
    // The tasks are refreshed before the rows are drawn, so the list shows their new state.
    if (_env.state) _env.state->refresh_tasks();
    _msg->set_text("No timers. Do them anywhere, claim them here, a new one takes its place.");
    refresh();
    set_visible(true);
    if (eng::SceneTree* t = tree()) t->set_paused(true);
    // Overrides the selection refresh() may have kept: each opening starts at the first task.
    if (_list->item_count() > 0) _list->select(0);
    _list->grab_focus();
}

void BoardScreen::close() {
    set_visible(false);
    if (eng::SceneTree* t = tree()) t->set_paused(false);
}

bool BoardScreen::input(const eng::InputEvent& e) {
    if (!visible() || !e.is_action_pressed("ui_cancel")) return false;
    close();
    return true;
}

// Without a sound name, or without a sink, the message appears silently.
void BoardScreen::_tell(const std::string& text, const char* sound) {
    _msg->set_text(text);
    if (sound && _env.sound) _env.sound->play(sound);
}

void BoardScreen::refresh() {
    // Read before clear() drops the rows, so the selection can be put back at the end. After a
    // claim it therefore stays on the same position, if the list still reaches that far.
    const int keep = _list->selected();
    _list->clear();
    if (!_env.state) return;
    const GameState& gs = *_env.state;
    const Data& d = gs.data();
    const eng::Color muted = UiTheme::color("muted");
    const eng::Color green = UiTheme::color_or("good", eng::Color(0.45f, 0.85f, 0.45f, 1));
    const Json& list = eng::jarr(gs.tasks, "list");
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& t = list[i];
        const bool claimed = eng::jbool(t, "claimed");
        std::string text = Tasks::text(t, d.items, d.monsters);
        if (claimed)
            text += "   claimed";
        else
            text += eng::strf("   %lld c + %lld %s xp", (long long)eng::jint64(t, "coins", 0),
                              (long long)eng::jint64(t, "xp", 0), cap(eng::jstr(t, "skill")).c_str());
        // Added for every task, claimed ones too, because claim() uses the row number directly as
        // an index into the task list.
        _list->add_item(std::move(text));
        if (claimed)
            _list->set_item_color(i, muted);
        else if (Tasks::done(t))
            _list->set_item_color(i, green);
    }
    if (keep >= 0 && size_t(keep) < list.size()) _list->select(keep);
}

// Returns true only when a reward was paid. The refusals come first and change nothing but the
// message and, for an unfinished task, play the error sound.
bool BoardScreen::claim(int row) {
    if (!_env.state) return false;
    GameState& gs = *_env.state;
    const Json& list = eng::jarr(gs.tasks, "list");
    if (row < 0 || size_t(row) >= list.size()) {
        _tell("Pick a task.");
        return false;
    }
    // Taken by reference so that the claimed mark lands in the game state, and only after the
    // range check has passed.
    Json& t = gs.tasks["list"][size_t(row)];
    if (eng::jbool(t, "claimed")) {
        _tell("Already claimed.");
        return false;
    }
    if (!Tasks::done(t)) {
        _tell(eng::strf("Not done yet: %lld/%lld.", (long long)eng::jint64(t, "count", 0), (long long)eng::jint64(t, "n", 1)),
              "error");
        return false;
    }
    // Marked before anything is paid, so the check above refuses this entry from here on.
    t["claimed"] = true;
    // A negative amount counts as zero, so a claim cannot take coins or experience away: -5 pays
    // 0. The amounts and the skill are copied out because t points into the list that
    // refill_tasks() works on.
    const int64_t coins = std::max<int64_t>(0, eng::jint64(t, "coins", 0));
    const int64_t xp = std::max<int64_t>(0, eng::jint64(t, "xp", 0));
    const std::string skill = eng::jstr(t, "skill");
    gs.add_coins(coins);
    // A board from an older table may name a skill that is gone: the coins still count.
    if (known_skill(skill))
        gs.add_xp(skill, xp);
    else
        eng::log_warn("board task for unknown skill " + skill + ": paid coins only");
    // The message names what was really paid: with 40 coins and 25 xp for an unknown skill it says
    // 40 coins and 0 xp.
    _tell(eng::strf("Paid %lld coins and %lld %s xp. A new task takes its place.", (long long)coins,
                    (long long)(known_skill(skill) ? xp : 0), cap(skill).c_str()),
          "quest_done");
    // Refilled before the redraw, so the rows show the board as it stands after the claim.
    gs.refill_tasks();
    refresh();
    return true;
}
