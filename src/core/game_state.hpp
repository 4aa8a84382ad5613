#pragma once
// The whole state of the character being played, the operations that change it and the signals
// that announce each change. One lives for the whole run; `new_game` or a loaded save fills it.
//
// Fields are public: world parts and screens read them and, where the game needs it, assign
// them and emit the matching signal themselves. Maps are ordered JSON objects, so insertion
// order holds (an item taken out of the bag and gained again goes to its end).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/breeding.hpp"
#include "core/effect_sources.hpp"
#include "core/map_loader.hpp"
#include "core/monster_record.hpp"
#include "core/sound_sink.hpp"
#include "engine/util/clock.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"
#include "engine/util/signal.hpp"

class Characters;
class Data;
class MonsterRules;
struct ProgressRules;

// A position on the map in pixels.
struct PixelPos {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const PixelPos&) const = default;
};

// The two halves of a cell key "map:x,y".
struct CellKey {
    std::string map;
    Cell cell;
};

class GameState {
public:
    static constexpr const std::array<std::string_view, 9>& SKILLS = ALL_SKILLS;
    static constexpr int SAVE_VERSION = 6;
    static constexpr int PARTY_MAX = 6;

    // `rules` gives the traits and variants the start monster is made with.
    GameState(Data& data, MonsterRules& rules, uint64_t seed);
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // --- where the character is ---
    std::string map_id = "starter";
    PixelPos player_pos;  // (0, 0): the world places the player at the map's spawn point

    // --- bag, skills, monsters, equipment ---
    eng::Json inventory = eng::Json::object();  // item id -> count above 0
    eng::Json skills_xp = eng::Json::object();  // skill id -> experience; empty: no character yet
    MonsterList party;
    MonsterList box;
    std::string weapon;
    eng::Json armor = empty_armor();  // "head", "body", "legs" -> item id or ""

    // --- world records ---
    eng::Json node_timers = eng::Json::object();  // cell key -> seconds until regrowth
    eng::Json quests = eng::Json::object();       // quest id -> {"state", "count"}
    eng::Json plots = eng::Json::object();        // cell key -> plot state
    eng::Json tools = eng::Json::object();        // item id -> uses left
    eng::Json talked = eng::Json::object();       // npc id -> true

    int hp = 10;
    int64_t coins = 0;  // never below 0
    double mp = 12.0;
    std::string hero;
    eng::Json stats = eng::Json::object();  // counter name -> whole number
    double day_time = 0.3;
    int day_count = 1;
    eng::Json tasks = eng::Json::object();  // {"rolls", "list"}
    bool buying = false;                    // bag changes that are no gathering
    double play_seconds = 0.0;
    eng::Json look = eng::Json::object();
    bool single_sprite = true;
    bool kit_given = false;
    std::string player_name = "Pickwen";
    std::string mode = "adventurer";  // or "hardcore"
    std::string run_id;
    bool run_ended = false;

    // --- awards and collections ---
    eng::Json achievements = eng::Json::object();  // id -> whole play seconds when earned
    std::string title;
    eng::Json visited = eng::Json::object();
    eng::Json caught_ids = eng::Json::object();
    eng::Json beaten_bosses = eng::Json::object();
    eng::Json caught_variants = eng::Json::object();  // "species:variant" -> true
    eng::Json found_items = eng::Json::object();
    eng::Json veins = eng::Json::object();
    eng::Json perks = eng::Json::object();     // skill -> {"25": perk id}
    eng::Json upgrades = eng::Json::object();  // upgrade id -> level bought
    eng::Json prestige = eng::Json::object();  // skill -> stars
    eng::Json stars = eng::Json::object();     // item id -> reforge stars
    eng::Json walls_open = eng::Json::object();
    eng::Json chests_open = eng::Json::object();
    eng::Json secrets = eng::Json::object();
    eng::Json eggs = eng::Json::array();
    eng::Json bot_memory = eng::Json::object();
    int64_t bot_camp_mark = 0;
    eng::Json traits_found = eng::Json::object();

    // --- home island and village ---
    std::string home_map;   // "" while the island is the shipped one
    std::string home_code;  // "" until the island is shared
    eng::Json visit = eng::Json::object();
    eng::Json village = eng::Json::object();
    eng::Json village_live = eng::Json::object();

    // --- not saved ---
    std::vector<std::string> secret_news;
    bool arrived_by_door = false;
    std::string reopen_editor;
    eng::Json boost = eng::Json::object();  // {"hit", "acc", "until"}
    bool autosave = true;                   // off for a scratch game: nothing is written
    bool _save_warned = false;              // "Could not write..." said; again only after a good save
    double _egg_carry = 0.0;
    bool _ach_busy = false;

    // --- signals ---
    eng::Signal<std::string> message;
    eng::Signal<> inventory_changed;
    eng::Signal<std::string, int64_t> item_gained;
    eng::Signal<std::string, int, bool> skill_changed;  // skill, level, leveled up
    eng::Signal<std::string, int64_t> xp_gained;        // after prestige scaling
    eng::Signal<> coins_changed;
    eng::Signal<> party_changed;
    eng::Signal<> hp_changed;  // hit points or mana
    eng::Signal<> look_changed;
    eng::Signal<> armor_changed;
    eng::Signal<std::string, std::string> achievement_earned;  // id, name
    eng::Signal<std::string> perk_pending;
    eng::Signal<> perks_changed;
    eng::Signal<std::string, std::string> secret_found;  // id, name
    eng::Signal<> village_changed;

    // --- cell keys ---
    static std::string timer_key(std::string_view map, Cell cell);
    // Exactly the keys timer_key makes: one ":", whole numbers in their plain form.
    static std::optional<CellKey> split_cell_key(std::string_view key);

    // --- the character ---
    void new_game();
    void say(std::string_view text);
    void add_monster(MonsterPtr m);
    void set_look(const eng::Json& l);
    void set_single_sprite(bool on);
    void set_player_name(std::string_view n);
    // The player is now on that map (every map change): visits, island counters, secrets.
    void enter_map(std::string_view id);

    // --- skills and experience ---
    int skill_level(std::string_view skill) const;  // no allocation: called every frame
    void add_xp(std::string_view skill, int64_t xp);
    int max_hp() const;
    int heal(int n);
    std::vector<int> pending_perks(std::string_view skill) const;
    std::string choose_perk(std::string_view skill, std::string_view perk_id);
    std::string prestige_skill(std::string_view skill);
    int combat_level() const;
    int total_level() const;
    eng::Json _levels() const;  // skill -> level for the nine skills, in their order
    void stat_add(std::string_view key, int64_t n = 1);
    int max_mp() const;

    // What the effect sums read; points into this state and the content tables.
    EffectSources effects() const;

    // --- bag, equipment and coins (game_state_bag.cpp) ---
    // Every gain and loss of an item; a gain may put on a better weapon or armour piece, a loss
    // of the last unit takes it off. n = 0 still announces the bag and unequips what is gone.
    void add_item(std::string_view id, int64_t n = 1);
    bool wear(std::string_view id, bool quiet = false);
    std::string take_off(std::string_view slot);  // the item that was worn, "" when none
    int armor_tier() const;                       // worn tiers plus stars x the armour star tier
    int armor_percent() const;
    std::vector<std::string> armor_sets_worn() const;  // the one set of all three slots, or none
    std::string best_weapon() const;                   // highest tier in bag order, "" when none
    int weapon_tier() const;
    double weapon_star_bonus() const;
    double tool_star_bonus(std::string_view tool_id) const;
    int reforge(std::string_view item_id);  // the new star count, -1 when refused
    void add_coins(int64_t n);
    int food_heal(const eng::Json& it) const;
    // The same from the lead monster's food multiplier and the food perk total.
    static int food_heal(const eng::Json& it, double lead_food_mult, double food_bonus);
    void drink(const eng::Json& it);
    int boost_hit() const;
    double boost_acc() const;
    eng::Json open_nest(eng::Rng& rng);  // {"item", "n"} or {}

    // --- progress hooks (game_state_progress.cpp) ---
    void refresh_tasks();
    void refill_tasks();
    void task_event(const eng::Json& ev);
    void secret_event(std::string_view kind, const eng::Json& value);
    eng::Json open_chest(std::string_view map, Cell cell);  // the reward record of the chest
    void open_wall(std::string_view map, Cell cell);
    void beat_boss(std::string_view boss_name);
    // What the awards are judged on; refreshes `traits_found` first.
    eng::Json achievement_snapshot();
    // Grants every award now met, also those the grants themselves bring about.
    std::vector<std::string> check_achievements();
    void set_title(std::string_view t);
    std::string display_name() const;
    void set_hero(std::string_view name);
    // The bot's tier id after the event.
    std::string bot_event(const std::string& bot, const std::string& kind, const eng::Json& extra = eng::empty_object());
    eng::Json give_gift(const std::string& bot, const std::string& item_id);  // {"ok", "kind", "points"}
    eng::Json bot_gather_tick(eng::Rng* rng = nullptr);                       // the camp-gift record
    // Both skip a scratch game; "" is the account file of the user folder.
    void account_merge(std::string_view path = "");
    void account_absorb(std::string_view path = "");
    // Ends a hardcore run: the hall entry, or {} when not hardcore or already ended. No path
    // given: the account file and this character's file (neither in a scratch game).
    eng::Json hardcore_death(const eng::Json& killer = eng::empty_object(),
                             const std::optional<std::string>& save_path = std::nullopt,
                             const std::optional<std::string>& account_path = std::nullopt);

    // --- the party's monsters at work (game_state_monsters.cpp) ---
    MonsterPtr lead_monster() const;  // the first party monster with hp above 0
    static int lead_index(const MonsterList& party);  // its index; -1 for none
    double lead_mult(std::string_view key) const;
    eng::Json _traits_log() const;  // trait id -> true
    std::string use_lens(const MonsterPtr& m);  // "" on success, else the reason
    void reveal_message(const MonsterRecord& m);
    BreedCheck breed(const MonsterPtr& a, const MonsterPtr& b);
    // Without a generator the state's own is used.
    MonsterList egg_progress(int64_t units, eng::Rng* rng = nullptr);
    MonsterList egg_step();
    MonsterList egg_gather();
    BreedTables breed_tables() const;

    // The rule services of the progress hooks; none set: their defaults.
    void set_progress_rules(ProgressRules* rules) { _progress = rules; }
    ProgressRules& progress_rules() const;

    void set_sound(SoundSink* sink) { _sound = sink; }
    SoundSink* sound() const { return _sound; }
    // Where character ids are minted and the active one is kept; none: no ids.
    void set_characters(Characters* c) { _chars = c; }
    void set_clock(const eng::Clock* c) { _clock = c; }
    eng::Rng& rng() { return _rng; }
    Data& data() const { return *_data; }

    static eng::Json empty_armor();

private:
    void _play(std::string_view event);
    int _stars(std::string_view skill) const;
    std::string _mint_id() const;
    void _set_active_id(const std::string& id);
    eng::Json _default_look() const;
    eng::Json _sanitize_look(const eng::Json& raw) const;
    std::string _clean_name(std::string_view raw) const;
    std::string _default_name() const;
    void _start_monster();
    void _start_items();
    void _island_counts(int64_t& placed, bool& trophy_full);
    std::string _account_file() const;
    int64_t _now() const;

    Data* _data;
    MonsterRules* _rules;
    SoundSink* _sound = nullptr;
    ProgressRules* _progress = nullptr;
    Characters* _chars = nullptr;
    const eng::Clock* _clock = nullptr;
    eng::Rng _rng;
    // The island's counts for the award snapshot, kept while its text is the same.
    std::string _island_text;
    int64_t _island_placed = 0;
    int _island_shelves = 0;
    bool _island_known = false;
};
