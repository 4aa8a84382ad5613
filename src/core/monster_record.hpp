#pragma once
// One monster wherever it is: party, box, wild, battle, pet or fresh from an egg. Several owners
// change the same record in place, so it is always held through a shared pointer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/json.hpp"

struct MonsterRecord {
    std::string id;    // species id
    std::string name;  // display name
    std::string type;
    int level = 1;     // 1..99
    int64_t xp = 0;
    int max_hp = 1;
    int atk = 0;
    int def = 0;
    int spd = 0;
    int hp = 1;        // 0 = fainted
    std::vector<std::string> moves;
    std::vector<std::string> genes;
    bool seen = false;  // genes revealed
    int breeds = 0;

    // Absent unless set.
    std::optional<std::string> variant;
    std::optional<std::string> rank;  // "champion" or "boss"
    std::optional<int> catch_fails;
    std::optional<bool> warned;
    std::optional<int64_t> warned_ms;
    std::optional<std::string> just_evolved;
    std::optional<bool> just_revealed;

    // Keys this game does not know, kept so a round trip loses nothing.
    eng::Json extra = eng::Json::object();

    std::string variant_id() const { return variant.value_or(""); }
    std::string rank_id() const { return rank.value_or(""); }

    // The fixed keys in their order, then the optional keys that are set, then the unknown ones.
    eng::Json to_json() const;
    // Tolerant: a value of the wrong kind reads as its default (1 for the numbers), the level is
    // clamped to 1..99, an optional key of the wrong kind is left absent.
    static MonsterRecord from_json(const eng::Json& j);
};

using MonsterPtr = std::shared_ptr<MonsterRecord>;
using MonsterList = std::vector<MonsterPtr>;

// A new shared record from JSON; none when j is not an object.
MonsterPtr read_monster(const eng::Json& j);
eng::Json monsters_to_json(const MonsterList& list);
