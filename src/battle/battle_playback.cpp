/*
 * Runs a turn-based battle as a menu plus a timed replay of events. A chosen row leads to
 * take_action, which has BattleState resolve the turn at once and queues the resulting events;
 * advance then shows them one at a time and finally reopens the menu or ends the battle. The busy
 * flag separates the two phases and the ended flag closes the battle for good, so actions are
 * refused under either. Call setup first and go on to begin only if it returned true, then call
 * advance regularly with the elapsed time.
 */
#include "battle/battle_playback.hpp"

#include <algorithm>

#include "core/game_state.hpp"
#include "core/sound_sink.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

BattlePlayback::BattlePlayback(Env env) : _env(std::move(env)) {}

// A negative index means that no party member can take the field; setup and _end both rely on
// this.
int BattlePlayback::pick_active(const MonsterList& party) { return GameState::lead_index(party); }

// Out-of-range speeds are clamped before indexing: 0 becomes 1 and gives 0.9 seconds, 2 gives 0.6,
// and 9 becomes 3 and gives 0.3.
double BattlePlayback::event_time(int text_speed) {
    static constexpr double TIMES[3] = {0.9, 0.6, 0.3};
    return TIMES[std::clamp(text_speed, 1, 3) - 1];
}

BattleTables BattlePlayback::_tables() const {
    return BattleTables{_table(_env.types), _table(_env.moves), _table(_env.items), _table(_env.combat),
                        MonTables{_table(_env.monsters), _table(_env.traits), _table(_env.variants)}};
}

// Every refusal comes before the first change, so a false result leaves an earlier battle's fields
// as they were.
bool BattlePlayback::setup(MonsterPtr enemy) {
    if (!_env.state || !enemy) return false;
    const int idx = pick_active(_env.state->party);
    if (idx < 0) return false;
    // A given seed makes the sequence of random numbers repeatable. Seeding happens here and not
    // in _new_state, which also runs in the middle of an encounter.
    if (_env.seed) _rng.set_seed(*_env.seed);
    else _rng.seed_from_clock();
    _enemy = std::move(enemy);
    _new_state(idx);
    return true;
}

// Replaces the rules object for one party member against the current enemy. The index must be
// valid, as it is not checked here.
void BattlePlayback::_new_state(int idx) {
    _active_idx = idx;
    _state = std::make_unique<BattleState>(_env.state->party[size_t(idx)], _enemy, _env.state->weapon_tier(), _rng,
                                           _tables());
}

// The message is set before the menu opens, so a menu listener already finds the opening line.
void BattlePlayback::begin() {
    if (_enemy) _message = eng::strf("A wild %s (Lv %d) appears!", _enemy->name.c_str(), _enemy->level);
    open_actions();
}

// --- menus ---

void BattlePlayback::_menu_changed() {
    if (on_menu) on_menu();
}

// The row actions capture this object by pointer, so it must not move or die while the rows can be
// used. The empty title sets the root menu apart from the sub-lists.
void BattlePlayback::open_actions() {
    _title.clear();
    _rows = {{"Fight", true, [this] { open_fight(); }},
             {"Trap", true, [this] { open_traps(); }},
             {"Food", true, [this] { open_food(); }},
             {"Run", true, [this] { take_action(Json{{"kind", "run"}}); }}};
    _menu_changed();
}

// Back is appended to whatever rows come in, so a list without usable entries still has a way out.
void BattlePlayback::_sub_list(std::string title, std::vector<Row> rows) {
    _title = std::move(title);
    rows.push_back({"Back", true, [this] { open_actions(); }});
    _rows = std::move(rows);
    _menu_changed();
}

void BattlePlayback::open_fight() {
    std::vector<Row> rows;
    if (MonsterPtr m = active())
        for (const std::string& id : m->moves) {
            const Json& mv = eng::jobj(_table(_env.moves), id);
            // The id is copied into the action, which runs long after this loop. A move called
            // Gust of type air and power 30 reads "Gust  (air 30)".
            rows.push_back({eng::strf("%s  (%s %d)", eng::jstr(mv, "name", id).c_str(), eng::jstr(mv, "type").c_str(),
                                      eng::jint(mv, "power", 0)),
                            true, [this, id] { take_action(Json{{"kind", "move"}, {"move", id}}); }});
        }
    _sub_list("Move:", std::move(rows));
}

// Lists the inventory entries of one item kind; the tail callback adds the figure that matters for
// that kind. Three Nets of tier 2 read "Net x3  (T2)".
void BattlePlayback::_item_list(const char* kind, std::string title, const char* none,
                                const std::function<std::string(const Json&)>& tail) {
    std::vector<Row> rows;
    if (_env.state && _env.state->inventory.is_object())
        for (const auto& [id, count] : _env.state->inventory.items()) {
            // A count that is not an integer is treated as zero, which drops the entry below.
            const int64_t n = count.is_number_integer() ? count.get<int64_t>() : 0;
            const Json& it = eng::jobj(_table(_env.items), id);
            if (n <= 0 || eng::jstr(it, "kind") != kind) continue;
            rows.push_back({eng::strf("%s x%lld  ", eng::jstr(it, "name", id).c_str(), static_cast<long long>(n)) +
                                tail(it),
                            true, [this, id = id] { use_item(id); }});
        }
    // The placeholder is disabled and has no action, so pick refuses it.
    if (rows.empty()) rows.push_back({none, false, {}});
    _sub_list(std::move(title), std::move(rows));
}

void BattlePlayback::open_traps() {
    _item_list("trap", "Throw:", NO_TRAPS, [](const Json& it) { return eng::strf("(T%d)", eng::jint(it, "tier", 1)); });
}

void BattlePlayback::open_food() {
    _item_list("food", "Eat:", NO_FOOD, [](const Json& it) { return eng::strf("(+%d)", eng::jint(it, "heal", 0)); });
}

// True means that the row's action was run, not that it succeeded: use_item may still refuse, and
// its result is dropped by the row.
bool BattlePlayback::pick(size_t row) {
    if (!menu_shown() || row >= _rows.size() || !_rows[row].enabled || !_rows[row].act) return false;
    // The action may rebuild the rows it lives in.
    const std::function<void()> act = _rows[row].act;
    act();
    return true;
}

// Matches the whole label exactly and returns the first hit, or -1 if there is none.
int BattlePlayback::row_index(std::string_view label) const {
    for (size_t i = 0; i < _rows.size(); ++i)
        if (_rows[i].label == label) return int(i);
    return -1;
}

// --- actions ---

bool BattlePlayback::use_item(const std::string& item_id) {
    // Refused before anything is spent.
    if (_busy || _ended || !_state || !_env.state) return false;
    const Json& item = eng::jobj(_table(_env.items), item_id);
    const std::string kind = eng::jstr(item, "kind");
    if (eng::jint64(_env.state->inventory, item_id, 0) <= 0 || (kind != "food" && kind != "trap")) return false;
    MonsterPtr m = active();
    // Food at full health costs neither the item nor the turn; the player gets a message and the
    // root menu back.
    if (kind == "food" && m->hp >= m->max_hp) {
        _message = eng::strf("%s is already full.", m->name.c_str());
        open_actions();
        return false;
    }
    // Kept in a field because the action carries only the tier, while take_action needs the id to
    // show the throw.
    if (kind == "trap") _trap_id = item_id;
    // The item is spent before the turn runs. The guards at the top are the same as those in
    // take_action, so the turn is not refused after the payment.
    _env.state->add_item(item_id, -1);
    const Json action = kind == "trap" ? Json{{"kind", "trap"}, {"tier", eng::jint(item, "tier", 1)}}
                                       : Json{{"kind", "food"}, {"item", item_id}};
    return take_action(action);
}

// The whole turn is resolved inside this call; what follows in advance is only its presentation.
// Returns false, with nothing changed, while a turn is playing, after the end or before setup.
bool BattlePlayback::take_action(const Json& action) {
    if (_busy || _ended || !_state) return false;
    const bool trap = eng::jstr(action, "kind") == "trap";
    // Set before the listeners run, so they see the turn as already under way and a nested action
    // is refused.
    _busy = true;
    _menu_changed();
    // The throw is shown immediately, ahead of the queue, so it precedes the catch or break-free
    // event.
    if (trap) _emit({"", "trap_throw", Effect::throw_trap, Side::enemy, _trap_id});
    const Json events = _state->player_turn(action);
    _trap_id.clear();
    _queue.clear();
    if (events.is_array())
        for (const Json& e : events) _queue.push_back(e);
    // With no wait left, the first event appears on the next advance.
    _wait = 0;
    return true;
}

// Shows at most one event per call and does not carry surplus time over. At 0.6 seconds each, two
// events appear at about 0 and 0.6, and the turn finishes at about 1.2, so the last one also gets
// its full time.
void BattlePlayback::advance(double dt) {
    if (!_busy) return;
    _wait -= dt;
    if (_wait > 0) return;
    if (_queue.empty()) {
        // Cleared before the menu reopens, since take_action would otherwise refuse the next
        // choice.
        _busy = false;
        if (_state && _state->over) _end();
        else open_actions();
        return;
    }
    const Json ev = std::move(_queue.front());
    _queue.pop_front();
    _show(ev);
    // The speed is read for each event, so a changed setting applies during a turn; without a
    // callback it is 2.
    _wait = event_time(_env.text_speed ? _env.text_speed() : 2);
}

std::string BattlePlayback::_name(Side s) const {
    const MonsterPtr& m = s == Side::player ? _state->player : _state->enemy;
    return m ? m->name : std::string();
}

// An empty text keeps the previous message on display. The message is updated before on_show, so
// the listener can read it.
void BattlePlayback::_emit(Show s) {
    if (!s.text.empty()) _message = s.text;
    if (!s.sound.empty() && _env.sound) _env.sound->play(s.sound);
    if (on_show) on_show(s);
}

// Turns one rules event into text, sound and effect. Any "who" other than "enemy" counts as the
// player, and an unknown kind shows nothing.
void BattlePlayback::_show(const Json& ev) {
    const std::string kind = eng::jstr(ev, "kind");
    const Side who = eng::jstr(ev, "who") == "enemy" ? Side::enemy : Side::player;
    const Side other = who == Side::player ? Side::enemy : Side::player;
    const std::string move = eng::jstr(ev, "move");
    Show s;
    if (kind == "move") {
        const double mult = eng::jnum(ev, "mult", 1.0);
        // A multiplier of 2 adds the super effective line, 0.5 the weak one, and exactly 1 adds
        // nothing.
        const char* tail = mult > 1 ? " It's super effective!" : mult < 1 ? " Not very effective." : "";
        // The effect lands on the side that was struck, not on the one that moved; a faint below
        // uses the acting side itself.
        s = {eng::strf("%s used %s! %d damage.%s", _name(who).c_str(), move.c_str(), eng::jint(ev, "dmg", 0), tail),
             "hit", Effect::hit, other, {}};
    } else if (kind == "miss") {
        s.text = eng::strf("%s used %s... and missed.", _name(who).c_str(), move.c_str());
    } else if (kind == "faint") {
        s = {eng::strf("%s fainted!", _name(who).c_str()), "faint", Effect::faint, who, {}};
    } else if (kind == "xp") {
        s.text = eng::strf("%s gains %lld xp.", _name(Side::player).c_str(),
                           static_cast<long long>(eng::jint64(ev, "amount", 0)));
    } else if (kind == "levelup") {
        s = {eng::strf("%s grew to level %d!", eng::jstr(ev, "name").c_str(), eng::jint(ev, "level", 0)), "",
             Effect::pop, Side::player, {}};
    } else if (kind == "evolve") {
        // The turn was resolved before playback began, so this id is the one the monster has after
        // the turn.
        s = {eng::strf("%s evolved into %s!", eng::jstr(ev, "was").c_str(), eng::jstr(ev, "now").c_str()), "rare_drop",
             Effect::evolve, Side::player, active() ? active()->id : std::string()};
    } else if (kind == "catch") {
        s = {eng::strf("Gotcha! %s was caught.", _name(Side::enemy).c_str()), "catch_ok", Effect::caught, Side::enemy, {}};
    } else if (kind == "catch_fail") {
        s = {eng::strf("%s broke free!", _name(Side::enemy).c_str()), "catch_fail", Effect::broke_free, Side::enemy, {}};
    } else if (kind == "item") {
        s.text = eng::jstr(ev, "text");
    } else if (kind == "ran") {
        s.text = "You got away.";
    } else {
        return;
    }
    _emit(std::move(s));
}

// --- the ending ---

void BattlePlayback::_quest(const char* kind) {
    if (_env.quest_event && _enemy) _env.quest_event(Json{{"kind", kind}, {"monster", _enemy->id}});
}

// Reached from advance once the last event has had its time. A loss with another fighter available
// continues the encounter; the other outcomes lead to _close.
void BattlePlayback::_end() {
    // Copied, because _new_state below destroys the object it is read from.
    const std::string result = _state->result;
    if (result == "caught") {
        // A caught monster joins with at least 1 hp: 0 becomes 1, while 7 stays 7.
        _enemy->hp = std::max(1, _enemy->hp);
        _env.state->add_monster(_enemy);
        _quest("catch");
    } else if (result == "win") {
        if (_env.sound) _env.sound->play("battle_win");
        _quest("beat");
    } else if (result == "lose") {
        const int next = pick_active(_env.state->party);
        if (next >= 0) {
            // The same encounter goes on: the enemy keeps its wounds and the generator its place.
            _new_state(next);
            // Must follow _new_state, which switches to the replacement that this line names.
            _emit({eng::strf("Go, %s!", active()->name.c_str()), "", Effect::next_up, Side::player, active()->id});
            open_actions();
            return;
        }
        _env.state->say("You black out...");
    }
    _close(result);
}

// Runs once per battle. The ended flag and the result are stored before either callback, so
// listeners see the final state.
void BattlePlayback::_close(const std::string& result) {
    if (_ended) return;
    _ended = true;
    _result = result;
    _menu_changed();
    if (on_closed) on_closed(result);
}

// --- labels and bars ---

std::string BattlePlayback::enemy_label() const {
    return _enemy ? eng::strf("%s  Lv %d", _enemy->name.c_str(), _enemy->level) : std::string();
}

// Read from the live monster on each call, for example "Pip  Lv 5   12/20"; empty when there is no
// active monster.
std::string BattlePlayback::player_label() const {
    const MonsterPtr m = active();
    return m ? eng::strf("%s  Lv %d   %d/%d", m->name.c_str(), m->level, m->hp, m->max_hp) : std::string();
}

// The maximum is raised to at least 1 so that a fill ratio never divides by zero.
BattlePlayback::Bar BattlePlayback::enemy_bar() const {
    return _enemy ? Bar{_enemy->hp, std::max(1, _enemy->max_hp)} : Bar{};
}

BattlePlayback::Bar BattlePlayback::player_bar() const {
    const MonsterPtr m = active();
    return m ? Bar{m->hp, std::max(1, m->max_hp)} : Bar{};
}
