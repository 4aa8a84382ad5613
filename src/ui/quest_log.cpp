/*
 * Formats the started quests into one block of text and shows it on a card that pauses the scene
 * tree. Each open() rewrites the title and the text from the game state, while body() does the
 * formatting without touching a widget. The pause state found on opening is kept in _was_paused
 * until close() hands it back.
 */
#include "ui/quest_log.hpp"

#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/quests.hpp"
#include "core/ui_theme_core.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/strings.hpp"
#include "ui/backdrop.hpp"
#include "ui/ui_theme.hpp"

using eng::Json;

QuestLog::QuestLog(Env env) : eng::CanvasLayer(LAYER, "QuestLog"), _env(std::move(env)) {
    set_visible(false);
    // open() pauses the tree, so the log has to go on processing during a pause or its own Back
    // button and keys would stop with the rest.
    set_process_mode(eng::ProcessMode::always);
    _root = Backdrop::shaded_root(this, SHADE);
    _content = UiTheme::card(_root);
    _title = static_cast<eng::Label*>(_content->add_child(UiTheme::title("QUESTS")));
    _body = _content->add<eng::Label>("", "Body");
    _back = _content->add<eng::Button>("Back");
    _back->hold(_back->pressed.connect([this] { close(); }));
    Backdrop::attach(_root, card(), [this] { close(); });
    if (_env.hook_buttons) _env.hook_buttons(*_root);
}

eng::Control* QuestLog::card() const { return UiTheme::card_of(_content); }
eng::Control* QuestLog::book_trim() { return _content; }

std::string QuestLog::body(const Json& progress, const Json& quests, const Json& npcs, const Json& bag) {
    std::string active, done;
    // Puts the newline between lines, never first or last, so a section is empty exactly when it
    // got no lines. The checks at the end rely on that.
    auto add = [](std::string& to, const std::string& line) { to += (to.empty() ? "" : "\n") + line; };
    if (progress.is_object())
        for (auto it = progress.begin(); it != progress.end(); ++it) {
            const Json& q = eng::jobj(quests, it.key());
            // Progress whose quest entry comes back empty from the table gives no line.
            if (q.empty()) continue;
            const std::string name = eng::jstr(q, "name", it.key());
            const std::string state = eng::jstr(*it, "state");
            if (state == "active") {
                const std::string giver = eng::jstr(q, "giver");
                add(active, eng::strf("%s  %s   (%s)", name.c_str(), Quests::progress_text(q, *it, bag).c_str(),
                                      eng::jstr(eng::jobj(npcs, giver), "name", giver).c_str()));
            } else if (state == "done") {
                add(done, name + "  done");
            }
        }
    if (active.empty() && done.empty()) return EMPTY;
    // With one section empty the sum is just the other one, without a stray newline.
    if (active.empty() || done.empty()) return active + done;
    return active + "\n" + done;
}

void QuestLog::open() {
    const bool touch = _env.is_touch && _env.is_touch();
    _title->set_text("QUESTS" + UiThemeCore::close_tag(touch));
    if (_env.state) {
        const GameState& gs = *_env.state;
        _body->set_text(body(gs.quests, gs.data().quests, gs.data().npcs, gs.inventory));
    } else {
        _body->set_text(EMPTY);
    }
    eng::SceneTree* t = tree();
    // The book bar opens its open tab again: only a hidden log takes the pause it finds.
    if (!visible()) _was_paused = t && t->paused();
    set_visible(true);
    UiTheme::focus_first(_root);
    if (t) t->set_paused(true);
}

void QuestLog::close() {
    // Closing a hidden log must do nothing, or an old _was_paused would overwrite the tree's
    // present pause state.
    if (!visible()) return;
    set_visible(false);
    if (eng::SceneTree* t = tree()) t->set_paused(_was_paused);
}

bool QuestLog::input(const eng::InputEvent& e) {
    if (!visible()) return false;
    if (e.is_action_pressed("ui_cancel") || e.is_action_pressed("quests")) {
        close();
        return true;
    }
    return false;
}
