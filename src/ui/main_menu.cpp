/*
 * Puts up the start menu once and steers each way from it into the world. With broken data the
 * card holds the errors and Quit; otherwise the buttons go up first and the shared save is fetched
 * behind them. Two flags carry the state between handlers: _syncing while a fetch is out, and
 * _leaving once a game has begun to load. Loading an existing character runs through _continue and
 * starting a new one through _new_game; both prepare the game state before _go_world changes the
 * scene, and a refused load hands the menu back.
 */
#include "ui/main_menu.hpp"

#include <cstdio>

#include "app/scenes.hpp"
#include "core/characters.hpp"
#include "core/cloud_save.hpp"
#include "core/save_load.hpp"
#include "core/services.hpp"
#include "engine/util/files.hpp"
#include "engine/util/strings.hpp"
#include "ui/characters_screen.hpp"
#include "ui/pause_menu.hpp"
#include "ui/title_backdrop.hpp"
#include "ui/ui_theme.hpp"

#ifndef QUARROW_VERSION
// A build that sets no version still compiles, and its corner label reads "v0".
#define QUARROW_VERSION "0"
#endif

using eng::Json;

namespace {

constexpr eng::Color NOTICE{1, 0.6f, 0.4f};
constexpr eng::Color STATUS{0.85f, 0.9f, 1.0f, 0.8f};
constexpr eng::Color WARNING{1, 0.9f, 0.3f};
constexpr eng::Color ERROR_HEAD{1, 0.5f, 0.4f};
constexpr eng::Color HARDCORE{1, 0.45f, 0.4f};
constexpr int CARD_MIN_W = 190;
constexpr int CARD_MARGIN = 40;

const char* const HARDCORE_TIP =
    "One real life. Die once and this character is deleted for good. Your awards, titles, capes and "
    "collection log stay, and the run goes in the Hall of Fame.";

// The newline goes in only once something has been written, so there is none at the end, and an
// empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

// The flush matters when stdout is a pipe: the line would otherwise sit in the buffer, and a
// program waiting for it would not see it.
void print_line(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Both vertical anchors sit on the bottom edge, so callers give negative offsets: -18 and -2 make
// a strip 16 high that ends 2 above the edge. It lets the mouse through because it spans the whole
// width and may lie over other things.
eng::Label* bottom_label(eng::Control* parent, std::string name, eng::HAlign align, eng::Color color) {
    auto* l = parent->add<eng::Label>("", std::move(name));
    l->set_anchors(0, 1, 1, 1);
    l->h_align = align;
    l->color = color;
    l->mouse_filter = eng::MouseFilter::ignore;
    return l;
}

}  // namespace

// Builds no children yet; that waits for enter_tree. The services are kept by reference and must
// outlive the menu.
MainMenu::MainMenu(Services& services, Hooks hooks)
    : eng::Control("MainMenu"), _s(services), _hooks(std::move(hooks)) {
    set_full_rect();
    mouse_filter = eng::MouseFilter::ignore;
}

void MainMenu::enter_tree() {
    eng::Control::enter_tree();
    // The flag is set before _build runs, so entering the tree again keeps the existing children
    // instead of adding a second set.
    if (!std::exchange(_built, true)) _build();
}

bool MainMenu::has_data_errors() const { return _s.data && !_s.data->errors.empty(); }

std::string MainMenu::error_text() const {
    return _s.data ? joined(_s.data->errors) : std::string();
}

// Goes by the option alone. _pull reads it to skip the menu and go straight on with the active
// character.
bool MainMenu::just_updated() const { return _s.args.has("--resume"); }

// The character that Continue stands for; an empty row means there is none. Without a characters
// service the id is empty, but the cloud service must be there even when syncing is off, as it
// also supplies the list of rows.
Json MainMenu::active_row() const {
    CloudSave& cloud = *_s.cloud_save;
    const std::string cid = _s.characters ? _s.characters->current_id("", "", cloud.dead_runs()) : std::string();
    return MenuRules::active_row(cloud.merged_chars(), cid, cloud.on());
}

// Looked up afresh on each call, because _build_buttons throws the old buttons away and a stored
// pointer would dangle.
eng::Button* MainMenu::button(std::string_view name) const {
    return _card ? _card->find<eng::Button>(name) : nullptr;
}

// The order counts. The move of an older save comes first so that active_row can already find that
// character when the buttons are made, and the children are added from back to front.
void MainMenu::_build() {
    // 1. An older single save moves into the characters folder (never in a scratch game).
    if (_s.game_state && _s.game_state->autosave && _s.characters) _s.characters->migrate();
    // 2. The backdrop, lowest of all.
    // The walking monsters' order comes from the clock: a different one on every start.
    const uint64_t order = _s.clock ? uint64_t(_s.clock->ticks_us()) ^ uint64_t(_s.clock->unix_time() * 1e6) : 0;
    if (_s.art && _s.data) add<TitleBackdrop>(*_s.data, *_s.art, order);
    // 3. Title and tag line.
    auto* title = add<eng::Label>("QUARROW", "Title");
    title->set_anchors(0, 0, 1, 0);
    title->set_offsets(0, 2, 0, 2 + TITLE_PX + 4);
    title->set_font_size(TITLE_PX);
    title->color = UiTheme::color("accent");
    title->outline_size = 4;
    title->outline_color = eng::Color(0.05f, 0.05f, 0.1f);
    title->shadow_color = eng::Color(0, 0, 0, 0.6f);
    title->shadow_offset = {3, 3};
    title->h_align = eng::HAlign::center;
    title->mouse_filter = eng::MouseFilter::ignore;
    auto* tag = add<eng::Label>("gather  -  catch  -  explore", "TagLine");
    tag->set_anchors(0, 0, 1, 0);
    // With TITLE_PX at 48 the title's box runs from 2 to 54, and this line follows from 56 to 72.
    tag->set_offsets(0, TITLE_PX + 8, 0, TITLE_PX + 24);
    tag->h_align = eng::HAlign::center;
    tag->mouse_filter = eng::MouseFilter::ignore;
    // 4. The card between the bands.
    auto* area = add<eng::Control>("CardArea");
    area->set_full_rect();
    area->set_offsets(0, CARD_MARGIN, 0, -CARD_MARGIN);
    area->mouse_filter = eng::MouseFilter::ignore;
    _card = UiTheme::card(area);
    _card->add_theme_constant_override("separation", 6);
    _card->set_custom_minimum_size({float(CARD_MIN_W), 0});
    // 5. Errors, or the buttons and the pull.
    if (has_data_errors()) {
        _build_errors();
    } else {
        if (_s.cloud_save->on()) {
            _status = bottom_label(this, "StatusLine", eng::HAlign::left, STATUS);
            _status->set_offsets(6, -18, -6, -2);
        }
        _build_buttons();
        // The notice label is made only after this call, so code that an immediate answer could
        // reach, such as _continue, checks _notice for null.
        _pull();
    }
    // 6. Notice, version, warnings.
    _notice = bottom_label(this, "Notice", eng::HAlign::center, NOTICE);
    _notice->set_offsets(8, -36, -8, -20);
    auto* version = bottom_label(this, "Version", eng::HAlign::right, UiTheme::color("muted"));
    version->set_text(std::string("v") + QUARROW_VERSION);
    version->set_offsets(6, -18, -6, -2);
    if (_s.data && !_s.data->warnings.empty()) {
        auto* warn = bottom_label(this, "Warnings", eng::HAlign::right, WARNING);
        warn->set_text(joined(_s.data->warnings));
        const float h = float(16 * _s.data->warnings.size());
        // The box grows upward from the version line, 16 for each warning: three warnings give h =
        // 48 and a box from -66 to -18.
        warn->set_offsets(6, -18 - h, -6, -18);
    }
    // 7. The options, each at the end of this frame.
    for (const MenuRules::MenuArg& a : MenuRules::menu_args(_s.args.list()))
        call_deferred([this, a] { _run_arg(a); });
    // 8. Sounds on the buttons there are now, the title music, and the ready line.
    if (_s.sfx) _s.sfx->hook_buttons(*this);
    if (_s.music) _s.music->play_for("title");
    // Comes last, so whoever waits for this line finds the menu built. The options above have not
    // run yet, and a fetch may still be out.
    print_line(READY_LINE);
}

// Runs after _build has returned. The pause menu and the dev hook are both optional, and an option
// that needs a missing one does nothing.
void MainMenu::_run_arg(const MenuRules::MenuArg& a) {
    using K = MenuRules::MenuArg;
    PauseMenu* pause = _s.scenes ? _s.scenes->pause_menu : nullptr;
    switch (a.kind) {
        case K::shot:
        case K::demo_human:
            if (_hooks.dev) _hooks.dev(*this, a);
            break;
        case K::characters: open_characters(); break;
        case K::pause:
            if (pause) pause->toggle();
            break;
        case K::panel:
            if (pause) pause->open_panel(a.value);
            break;
    }
}

void MainMenu::_build_errors() {
    auto* head = _card->add<eng::Label>("A data file is broken. Fix it and restart:", "ErrorHead");
    head->color = ERROR_HEAD;
    auto* scroll = _card->add<eng::Scroll>("Errors");
    scroll->set_custom_minimum_size({560, 180});
    auto* text = scroll->add<eng::Label>(error_text(), "ErrorText");
    text->set_autowrap(true);
    text->set_custom_minimum_size({540, 0});
    auto* quit = _card->add<eng::Button>("Quit", "Quit");
    UiTheme::touch_min(quit);
    listen(quit->pressed, [this] {
        if (_hooks.quit) _hooks.quit();
    });
    // Quit is the only button in this state, so the keyboard can leave at once.
    quit->grab_focus();
}

// Also called after a fetch and after the character list closes. It empties the card and starts
// again, so _line and the buttons are new objects each time.
void MainMenu::_build_buttons() {
    // With data errors the card holds the error text, which a rebuild would wipe out.
    if (!_card || has_data_errors()) return;
    while (_card->child_count() > 0) UiTheme::discard(_card->child(0));
    const Json row = active_row();
    // 1. The character line.
    _line = _card->add<eng::Label>("", "CharacterLine");
    _line->color = UiTheme::color("accent");
    _line->h_align = eng::HAlign::center;
    if (!row.empty()) {
        // A row without "local" counts as being on this device. Only such a row has a file to read
        // here; for the rest the line is worded from the row and an empty save.
        const Json save = eng::jbool(row, "local", true)
                              ? _s.cloud_save->local_save(_s.characters->path_for(eng::jstr(row, "id")))
                              : Json();
        _line->set_text(MenuRules::character_line(row, save));
    }
    // The label is made even without a character and merely hidden, so character_line() has
    // something to return.
    _line->set_visible(!row.empty());
    auto add_button = [this](eng::Control* parent, std::string text, std::string name, auto fn) {
        auto* b = parent->add<eng::Button>(std::move(text), std::move(name));
        UiTheme::touch_min(b);
        listen(b->pressed, fn);
        return b;
    };
    // 2. Continue.
    eng::Button* cont = nullptr;
    // The id is fixed when the button is made, so a press loads the same character that the line
    // above it names.
    if (!row.empty())
        cont = add_button(_card, "Continue", "Continue", [this, id = eng::jstr(row, "id")] { _continue(id); });
    // 3. A grid of three on touch devices.
    eng::Control* rest = _card;
    if (UiTheme::is_touch()) {
        auto* grid = _card->add<eng::Grid>(3, "Grid");
        grid->add_theme_constant_override("h_separation", 4);
        grid->add_theme_constant_override("v_separation", 4);
        rest = grid;
    }
    PauseMenu* pause = _s.scenes ? _s.scenes->pause_menu : nullptr;
    // Returns a handler that holds its own copies of the pointer and the panel name, since it is
    // called long after this function has ended.
    auto panel = [pause](std::string which) {
        return [pause, which] {
            if (pause) pause->open_panel(which);
        };
    };
    add_button(rest, "Characters", "Characters", [this] { open_characters(); });
    eng::Button* adv = add_button(rest, "New Adventurer", "NewAdventurer", [this] { _new_game(false); });
    eng::Button* hc = add_button(rest, "New Hardcore", "NewHardcore", [this] { _new_game(true); });
    hc->add_theme_color_override("font_color", HARDCORE);
    hc->tooltip_text = HARDCORE_TIP;
    add_button(rest, "Controls", "Controls", panel("controls"));
    add_button(rest, "Play together", "PlayTogether", panel("coop"));
    add_button(rest, "Settings", "Settings", panel("settings"));
    add_button(rest, "Quit", "Quit", [this] {
        if (_hooks.quit) _hooks.quit();
    });
    // New buttons start out enabled. Closing the character list during a fetch rebuilds the card,
    // and without this line play would be open again too early.
    _enable_play(!_syncing);
    // Focus goes to Continue, or to New Adventurer when there is no character to continue.
    if (inside_tree()) (cont ? cont : adv)->grab_focus();
}

// Names without a button are passed over, as Continue is when there is no character. The other
// buttons keep working during a fetch.
void MainMenu::_enable_play(bool on) {
    for (const char* name : {"Continue", "NewAdventurer", "NewHardcore"})
        if (eng::Button* b = button(name)) b->set_disabled(!on);
}

void MainMenu::_pull() {
    CloudSave& cloud = *_s.cloud_save;
    if (!cloud.on()) return;
    if (_status) _status->set_text(std::string(MenuRules::CHECKING));
    // Set before the call, so that even an answer given inside pull() finds the flag up and clears
    // it; set afterwards, it would stay up for good.
    _syncing = true;
    _enable_play(false);
    // A late answer finds the menu gone and does nothing.
    cloud.pull([this, alive = life()](bool changed) {
        // The life check has to come first: once it has expired, this points at a destroyed menu
        // and inside_tree() must not be called on it.
        if (alive.expired() || !inside_tree()) return;
        _syncing = false;
        if (_status) _status->set_text(_s.cloud_save->status);
        _enable_play(true);
        // After a --resume start the game goes on without a button press. The empty id makes
        // _continue use load_game instead of naming a character.
        if (just_updated() && !active_row().empty()) {
            _continue("");
            return;
        }
        // The fetch can bring other characters, so the line and the id behind Continue are worked
        // out again.
        if (changed || _s.cloud_save->chars_loaded) _build_buttons();
    });
}

// True means the caller must stop. Disabled buttons are not enough, because the character list
// sends its play and new requests here by signal.
bool MainMenu::_refuse_while_syncing() {
    if (!_syncing) return false;
    // The pull may replace the characters: nothing starts until it has answered.
    if (_notice) _notice->set_text(std::string(MenuRules::CHECKING));
    return true;
}

void MainMenu::open_characters() {
    if (_chars || has_data_errors()) return;
    _chars = add<CharactersScreen>(_s);
    listen(_chars->closed, [this] { close_characters(); });
    listen(_chars->play_requested, [this](const std::string& id) { play_character(id); });
    listen(_chars->new_requested, [this](bool hardcore) { _new_game(hardcore); });
    _chars->focus_first();
}

void MainMenu::close_characters() {
    if (!_chars) return;
    // The pointer is cleared before the screen is discarded, so open_characters can make a new
    // one. The rebuild follows because a deletion in the list can change which character Continue
    // stands for.
    UiTheme::discard(std::exchange(_chars, nullptr));
    _build_buttons();
}

// Fetches this one character's save before loading it. The guards run before the list is
// discarded, so a refused request leaves it open.
void MainMenu::play_character(const std::string& id) {
    if (has_data_errors() || _leaving || _refuse_while_syncing()) return;
    if (_chars) UiTheme::discard(std::exchange(_chars, nullptr));
    CloudSave& cloud = *_s.cloud_save;
    if (!cloud.on()) {
        _continue(id);
        return;
    }
    if (_notice) _notice->set_text(std::string(MenuRules::CHECKING));
    _syncing = true;
    _enable_play(false);
    // The answer's result is ignored: whether or not the fetch worked, _continue loads what there
    // is and deals with a failure itself.
    cloud.pull_save(
        [this, id, alive = life()](bool) {
            if (alive.expired() || !inside_tree()) return;
            _syncing = false;
            _enable_play(true);
            _continue(id);
        },
        id);
}

void MainMenu::_new_game(bool hardcore) {
    if (has_data_errors() || _leaving || _refuse_while_syncing()) return;
    Characters& ch = *_s.characters;
    // Checked before _leaving is set or the state is touched, so a full list leaves the menu as it
    // was.
    if (!ch.can_add()) {
        _notice->set_text(eng::strf("Full: %d characters. Delete one in Characters first.", ch.max_chars()));
        return;
    }
    _leaving = true;
    GameState& gs = *_s.game_state;
    gs.autosave = true;  // a scratch world before may have switched it off
    gs.new_game();
    gs.mode = hardcore ? "hardcore" : "adventurer";
    _s.cloud_save->force_next = true;
    _go_world();
}

// An empty id loads through load_game, any other through load_char. _leaving goes up first, so a
// second press during the load or the wait after it does nothing.
void MainMenu::_continue(const std::string& id) {
    if (has_data_errors() || _leaving) return;
    _leaving = true;
    _s.game_state->autosave = true;  // before the load: a loaded character saves again
    // Asked before the load, which sets a damaged file aside.
    const std::string path = id.empty() ? std::string() : _s.characters->path_for(id);
    // Lets continue_outcome tell a file that was here and failed to load from one that was not on
    // this device.
    const bool here = !path.empty() && eng::file_exists(path);
    const Json res = id.empty() ? SaveLoad::load_game(_s) : SaveLoad::load_char(_s, id);
    const MenuRules::ContinueOutcome o = MenuRules::continue_outcome(res, !id.empty(), here);
    using K = MenuRules::ContinueOutcome;
    if (_notice && !o.notice.empty()) _notice->set_text(o.notice);
    switch (o.kind) {
        case K::refuse:
            // Only a refusal takes the flag back; in the other outcomes the menu is on its way out
            // and must not start a second game.
            _leaving = false;
            if (o.rebuild) _build_buttons();
            return;
        case K::fresh_after_wait:
            _s.game_state->new_game();
            _start_after(MenuRules::WAIT_S);
            return;
        case K::start_after_wait: _start_after(MenuRules::WAIT_S); return;
        case K::start: _go_world(); return;
    }
}

// The delay keeps the notice on screen for a moment before the scene changes.
void MainMenu::_start_after(double seconds) {
    after(seconds, [this] { _go_world(); });
}

void MainMenu::_go_world() {
    if (_s.scenes) _s.scenes->go("world");
}
