#pragma once
// The turn-based battle screen's logic without widgets: the menus as rows, item use, actions, the
// paced playback of the rules' events as plain show commands, and the ending. It is stepped by
// frame time and never ends by itself: a player (or a test) picks rows.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/battle_state.hpp"
#include "core/monster_record.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

class GameState;
class SoundSink;

class BattlePlayback {
public:
    struct Env {
        GameState* state = nullptr;
        const eng::Json* types = nullptr;
        const eng::Json* moves = nullptr;
        const eng::Json* items = nullptr;
        const eng::Json* combat = nullptr;
        const eng::Json* monsters = nullptr;
        const eng::Json* traits = nullptr;
        const eng::Json* variants = nullptr;
        std::function<int()> text_speed;  // the stored setting; none reads as 2
        SoundSink* sound = nullptr;
        std::function<void(const eng::Json&)> quest_event;
        std::optional<uint64_t> seed;  // none: seeded from the clock
    };

    enum class Side { player, enemy };
    enum class Effect {
        none,
        hit,         // `side` was struck by the other side
        faint,       // `side` plays its death and fades out
        pop,         // the player's picture pops
        evolve,      // the player's picture becomes `picture` (a species) and pops
        caught,      // the enemy wobbles and shrinks
        broke_free,  // the enemy wobbles
        throw_trap,  // `picture` (an item) flies from the player to the enemy
        next_up,     // the player's picture becomes `picture` (a species), fully visible
    };
    // One shown event: what the message box reads (empty: unchanged), a sound, a picture effect.
    struct Show {
        std::string text;
        std::string sound;
        Effect effect = Effect::none;
        Side side = Side::player;
        std::string picture;
    };
    struct Row {
        std::string label;
        bool enabled = true;
        std::function<void()> act;
    };
    struct Bar {
        int value = 0, max = 1;
    };

    static constexpr const char* NO_TRAPS = "(no traps: smith one at the anvil)";
    static constexpr const char* NO_FOOD = "(no food: cook fish at the fire)";

    explicit BattlePlayback(Env env);

    // The first party monster able to fight; -1 for none.
    static int pick_active(const MonsterList& party);
    // Event pacing for the stored text speed, clamped to 1..3.
    static double event_time(int text_speed);

    // False when no party monster can fight.
    bool setup(MonsterPtr enemy);
    // The opening line; the action menu is up.
    void begin();

    // --- menus ---
    const std::string& menu_title() const { return _title; }  // "" for the action menu
    const std::vector<Row>& rows() const { return _rows; }
    bool menu_shown() const { return !_busy && !_ended; }
    // Runs an enabled row's action; false for a disabled or missing row, or while busy.
    bool pick(size_t row);
    int row_index(std::string_view label) const;  // -1 for none
    void open_actions();
    void open_fight();
    void open_traps();
    void open_food();

    // Spends one of the item and takes its action; refused (spending nothing) while busy, and
    // for a food while the active monster is at full health.
    bool use_item(const std::string& item_id);
    // False while busy or once ended.
    bool take_action(const eng::Json& action);
    void advance(double dt);

    // --- read-outs ---
    const std::string& message() const { return _message; }
    std::string enemy_label() const;
    std::string player_label() const;
    Bar enemy_bar() const;
    Bar player_bar() const;
    bool busy() const { return _busy; }
    bool ended() const { return _ended; }
    const std::string& result() const { return _result; }
    BattleState* state() const { return _state.get(); }
    MonsterPtr active() const { return _state ? _state->player : nullptr; }
    MonsterPtr enemy() const { return _enemy; }
    int active_idx() const { return _active_idx; }
    const std::string& trap_id() const { return _trap_id; }
    size_t queued() const { return _queue.size(); }
    eng::Rng& rng() { return _rng; }

    // The screen's hooks.
    std::function<void(const Show&)> on_show;
    std::function<void()> on_menu;                      // the rows changed or the menu hid
    std::function<void(const std::string&)> on_closed;  // once, with the result

private:
    void _new_state(int idx);
    void _show(const eng::Json& ev);
    void _emit(Show s);
    void _end();
    void _close(const std::string& result);
    void _sub_list(std::string title, std::vector<Row> rows);
    // The bag's items of one kind in bag order, each labelled with its name, count and tail.
    void _item_list(const char* kind, std::string title, const char* none,
                    const std::function<std::string(const eng::Json&)>& tail);
    void _menu_changed();
    void _quest(const char* kind);
    const eng::Json& _table(const eng::Json* t) const { return t ? *t : eng::empty_object(); }
    BattleTables _tables() const;
    std::string _name(Side s) const;

    Env _env;
    eng::Rng _rng;
    std::unique_ptr<BattleState> _state;
    MonsterPtr _enemy;
    int _active_idx = -1;
    std::deque<eng::Json> _queue;
    double _wait = 0;
    bool _busy = false;
    bool _ended = false;
    std::string _trap_id;
    std::string _result;
    std::string _message;
    std::string _title;
    std::vector<Row> _rows;
};
