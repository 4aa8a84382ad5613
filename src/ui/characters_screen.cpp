/*
 * Lists the merged local and server characters and turns button presses into signals or a
 * deletion. The first entry into the tree builds the widgets and then fills them. After that,
 * refresh() throws the row widgets away and builds new ones from a new merged list, kept in _rows,
 * where play() and press_delete() look up their id. Play and new-character requests leave as
 * signals, while a delete is carried out here after DeleteConfirm has seen two presses, with
 * process() running its clock.
 */
#include "ui/characters_screen.hpp"

#include "core/characters.hpp"
#include "core/cloud_save.hpp"
#include "core/save_load.hpp"
#include "core/services.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/strings.hpp"
#include "ui/ui_theme.hpp"

using eng::Json;

namespace {

constexpr eng::Color NOTICE{1, 0.6f, 0.4f};
constexpr eng::Color GREY{0.5f, 0.5f, 0.5f};
constexpr eng::Color HARDCORE_ROW{1, 0.55f, 0.5f};
constexpr eng::Color RED{1, 0.45f, 0.4f};
constexpr eng::Color SHADE{0.05f, 0.05f, 0.08f, 0.92f};

const char* const HARDCORE_TIP =
    "One real life. Die once and this character is gone for good. Your awards and collection log stay, "
    "and the run goes in the Hall of Fame.";

// Each row is its own box, so the columns line up through these fixed minimum widths. Clipping
// stops a long name from pushing the later cells to the right.
eng::Label* cell(eng::Control* line, const std::string& text, float width, eng::Color color) {
    auto* l = line->add<eng::Label>(text);
    l->set_custom_minimum_size({width, 0});
    l->set_clip_text(true);
    l->color = color;
    l->mouse_filter = eng::MouseFilter::ignore;
    return l;
}

}  // namespace

DeleteConfirm::Press DeleteConfirm::press(std::string_view row) {
    // The second press must name the same row while time is left. With "a" waiting, a press on "b"
    // asks about "b" with a full 5 seconds, and "a" has to be asked again.
    if (!id.empty() && id == row && left > 0) {
        // Cleared before confirming, so one question gives at most one confirm and a further press
        // asks anew.
        id.clear();
        left = 0;
        return Press::confirm;
    }
    id = std::string(row);
    left = SECONDS;
    return Press::ask;
}

bool DeleteConfirm::tick(double dt) {
    if (id.empty()) return false;
    left -= dt;
    // Zero left counts as run out, in line with press(), which needs more than zero to confirm.
    if (left > 0) return false;
    id.clear();
    left = 0;
    return true;
}

CharactersScreen::CharactersScreen(Services& services) : eng::Control("CharactersScreen"), _s(services) {
    set_full_rect();
    // Set here so that it can be replaced before the first delete. Without a characters service it
    // returns false, which press_delete() reports as a failed delete.
    delete_local = [this](const std::string& id) { return _s.characters && _s.characters->delete_char(id); };
}

void CharactersScreen::enter_tree() {
    eng::Control::enter_tree();
    // std::exchange sets the flag and returns its old value, so a second entry into the tree stops
    // here instead of adding a second card.
    if (std::exchange(_built, true)) return;
    _build();
    refresh();
    // Sounds on what exists now, the first rows included.
    if (_s.sfx) _s.sfx->hook_buttons(*this);
}

void CharactersScreen::_build() {
    auto* shade = add<eng::ColorBox>(SHADE, "Shade");
    shade->set_full_rect();
    eng::VBox* card = UiTheme::card(this);
    _title = static_cast<eng::Label*>(card->add_child(UiTheme::title("CHARACTERS")));
    auto* help = card->add<eng::Label>(
        "Each character has its own bag, skills and island. Awards and the collection log are shared.", "Help");
    help->color = UiTheme::color("muted");
    help->set_autowrap(true);
    help->set_custom_minimum_size({500, 0});
    auto* scroll = card->add<eng::Scroll>("List");
    scroll->set_custom_minimum_size({520, 150});
    scroll->horizontal = eng::ScrollMode::disabled;
    _list = scroll->add<eng::VBox>("Rows");
    _list->add_theme_constant_override("separation", 3);
    _list->set_size_flags_h(eng::SIZE_EXPAND_FILL);
    _notice = card->add<eng::Label>("", "Notice");
    _notice->color = NOTICE;
    _notice->set_autowrap(true);
    _notice->set_custom_minimum_size({500, 0});
    auto* buttons = card->add<eng::HBox>("Buttons");
    // Returns the button so that the two new-character buttons can be kept for refresh() to
    // disable. The type of fn is left open because each lambda has its own.
    auto add_button = [&](std::string text, std::string name, auto fn) {
        auto* b = buttons->add<eng::Button>(std::move(text), std::move(name));
        b->set_custom_minimum_size({70, 30});
        UiTheme::touch_min(b);
        listen(b->pressed, fn);
        return b;
    };
    _new = add_button("New Adventurer", "NewAdventurer", [this] { request_new(false); });
    _hardcore = add_button("New Hardcore", "NewHardcore", [this] { request_new(true); });
    _hardcore->add_theme_color_override("font_color", RED);
    _hardcore->tooltip_text = HARDCORE_TIP;
    add_button("Back", "Back", [this] { closed.emit(); });
}

// Works from its arguments alone, with the current id and the time passed in, so it needs no built
// screen.
CharactersScreen::RowText CharactersScreen::row_text(const Json& row, std::string_view current, int64_t now) {
    RowText t;
    t.fallen = !Characters::playable(row);
    t.hardcore = eng::jstr(row, "mode") == "hardcore";
    t.name = eng::jstr(row, "name");
    // The empty test keeps a row with an empty id from being marked when there is no current
    // character.
    if (!t.fallen && !current.empty() && eng::jstr(row, "id") == current) t.name += " *";
    t.kind = t.fallen ? "Fallen" : Characters::mode_label(eng::jstr(row, "mode"));
    t.level = eng::strf("Lv %d", eng::jint(row, "total_level"));
    t.hours = Characters::hours(eng::jnum(row, "play_seconds", 0.0));
    t.ago = Characters::ago(eng::jint64(row, "last_played_unix"), now);
    // A row without a "local" flag counts as local, so the suffix needs an explicit local false
    // together with remote true.
    if (!eng::jbool(row, "local", true) && eng::jbool(row, "remote")) t.ago += " (PC)";
    return t;
}

void CharactersScreen::refresh() {
    // This is public and can be called before the first entry into the tree, when no widgets exist
    // yet.
    if (!_list) return;
    CloudSave& cloud = *_s.cloud_save;
    Characters& ch = *_s.characters;
    _rows = cloud.merged_chars();
    while (_list->child_count() > 0) UiTheme::discard(_list->child(0));
    _title->set_text(eng::strf("CHARACTERS   %d/%d", int(_rows.size()), ch.max_chars()));
    if (_rows.empty()) {
        auto* empty = _list->add<eng::Label>("No characters yet. Start a New Adventurer.", "Empty");
        empty->color = UiTheme::color("muted");
    }
    const std::string current = ch.current_id("", "", cloud.dead_runs());
    const int64_t now = SaveLoad::now_of(_s);
    const eng::Color accent = UiTheme::color("accent"), muted = UiTheme::color("muted");
    for (const Json& row : _rows) {
        // A copy of its own, because the button handlers below keep it after the next refresh()
        // has replaced _rows.
        const std::string id = eng::jstr(row, "id");
        const RowText t = row_text(row, current, now);
        // Fallen wins over the other colours, so a fallen hardcore row is grey and not
        // HARDCORE_ROW.
        auto grey = [&](eng::Color c) { return t.fallen ? GREY : c; };
        auto* line = _list->add<eng::HBox>("row_" + id);
        cell(line, t.name, 118, grey(accent));
        cell(line, t.kind, 74, grey(t.hardcore ? HARDCORE_ROW : eng::Color::white()));
        cell(line, t.level, 40, grey(eng::Color::white()));
        cell(line, t.hours, 38, grey(muted));
        cell(line, t.ago, 82, grey(muted));
        auto* play_b = line->add<eng::Button>(t.fallen ? "Fallen" : "Play", "play");
        play_b->set_disabled(t.fallen);
        UiTheme::touch_min(play_b);
        listen(play_b->pressed, [this, id] { play(id); });
        // The waiting question is kept by id and not by button, so it survives the rebuild and the
        // new button shows "Sure?" again.
        const bool asking = _confirm.id == id;
        auto* del = line->add<eng::Button>(asking ? "Sure?" : "Delete", "delete");
        del->set_custom_minimum_size({56, 0});
        if (asking) del->add_theme_color_override("font_color", RED);
        UiTheme::touch_min(del);
        listen(del->pressed, [this, id] { press_delete(id); });
    }
    const bool room = ch.can_add();
    _new->set_disabled(!room);
    _hardcore->set_disabled(!room);
    if (!room) _full_notice();
}

void CharactersScreen::_full_notice() {
    _notice->set_text(eng::strf("Full: %d characters. Delete one to start another.", _s.characters->max_chars()));
}

void CharactersScreen::focus_first() {
    if (_new && inside_tree()) _new->grab_focus();
}

// The pointer leads into _rows and holds only until the next refresh() replaces them.
const Json* CharactersScreen::_row(const std::string& id) const {
    for (const Json& r : _rows)
        if (eng::jstr(r, "id") == id) return &r;
    return nullptr;
}

void CharactersScreen::play(const std::string& id) {
    const Json* r = _row(id);
    // The Play button of a fallen row is disabled, but play() is public, so the row is tested
    // again. An id that is not listed is refused the same way.
    if (!r || !Characters::playable(*r)) {
        _notice->set_text("That character has fallen and cannot be played.");
        return;
    }
    play_requested.emit(id);
}

void CharactersScreen::request_new(bool hardcore) {
    if (!_s.characters->can_add()) {
        _full_notice();
        return;
    }
    new_requested.emit(hardcore);
}

void CharactersScreen::press_delete(const std::string& id) {
    const Json* r = _row(id);
    if (!r) return;
    // Copied so that the rest does not lean on a pointer into _rows, which refresh() replaces.
    const Json row = *r;
    const std::string name = eng::jstr(row, "name");
    if (_confirm.press(id) == DeleteConfirm::Press::ask) {
        std::string text = eng::strf("Press Sure? to delete %s for good. Your awards and collection stay.", name.c_str());
        if (Characters::playable(row) && eng::jstr(row, "mode") == "hardcore") text += " (Not recorded as a death.)";
        _notice->set_text(text);
        refresh();
        return;
    }
    // Done only when the save is gone here, or, for a character kept only on the server, when
    // its deletion there is queued; the server is told either way, on or off.
    const bool here = eng::jbool(row, "local", true);
    // If the local delete fails, done stays false and delete_remote() is not called, so the server
    // copy is not dropped while the local save remains.
    bool done = here ? delete_local(id) : true;
    // The call stands left of the "or" so that it runs for local characters too. For those its
    // result does not matter; for a server-only character it decides.
    if (done) done = _s.cloud_save->delete_remote(id) || here;
    // The pressed button is among the rows discarded here, so what follows uses the copied name
    // and not id.
    refresh();
    // Written after refresh(), which could otherwise put the full notice over it.
    _notice->set_text(eng::strf(done ? "Deleted %s." : "Could not delete %s.", name.c_str()));
}

void CharactersScreen::process(double dt) {
    // tick() is true just on the step where a question runs out, so the rows are not rebuilt on
    // ordinary frames.
    if (!_confirm.tick(dt)) return;
    // Emptied before refresh(), so that the full notice can come back when there is no room.
    _notice->set_text("");
    refresh();
}
