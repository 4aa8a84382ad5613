/*
 * Carries monster records to JSON and back without losing keys it does not know. Known keys fill
 * typed fields, with defaults for what is missing, while the rest wait in extra and are written
 * out again. Optional fields stay absent when they were absent, so a round trip does not invent
 * them. Of the numbers only the level is brought into range.
 */
#include "core/monster_record.hpp"

#include <algorithm>
#include <array>
#include <string_view>

using eng::Json;

namespace {

// Has to name every key that from_json reads into a field. A new field needs its key here as well
// as in both conversions, or it would also be copied into extra.
constexpr std::array<std::string_view, 21> KNOWN = {
    "id",      "name",      "type",    "level",        "xp",          "max_hp",       "atk",
    "def",     "spd",       "hp",      "moves",        "genes",       "seen",         "breeds",
    "variant", "rank",      "catch_fails", "warned",   "warned_ms",   "just_evolved", "just_revealed"};

// From ["a", 5] the moves become just "a", while the genes become "a" and "".
std::vector<std::string> text_list(const Json& j, std::string_view key, bool keep_junk) {
    std::vector<std::string> out;
    for (const auto& e : eng::jarr(j, key)) {
        // A gene that is not text can never be a trait id; it stays as "" so the gene check
        // still sees a broken list.
        if (e.is_string()) out.push_back(e.get<std::string>());
        else if (keep_junk) out.push_back("");
    }
    return out;
}

// A value of another type counts as absent; an empty text counts as present.
std::optional<std::string> opt_text(const Json& j, std::string_view key) {
    const Json* v = eng::jget(j, key);
    if (v && v->is_string()) return v->get<std::string>();
    return std::nullopt;
}

std::optional<bool> opt_bool(const Json& j, std::string_view key) {
    const Json* v = eng::jget(j, key);
    if (v && v->is_boolean()) return v->get<bool>();
    return std::nullopt;
}

}  // namespace

Json MonsterRecord::to_json() const {
    Json j = Json::object();
    j["id"] = id;
    j["name"] = name;
    j["type"] = type;
    j["level"] = level;
    j["xp"] = xp;
    j["max_hp"] = max_hp;
    j["atk"] = atk;
    j["def"] = def;
    j["spd"] = spd;
    j["hp"] = hp;
    j["moves"] = moves;
    j["genes"] = genes;
    j["seen"] = seen;
    j["breeds"] = breeds;
    // Written only when set, so that reading the result back gives an empty optional again.
    if (variant) j["variant"] = *variant;
    if (rank) j["rank"] = *rank;
    if (catch_fails) j["catch_fails"] = *catch_fails;
    if (warned) j["warned"] = *warned;
    if (warned_ms) j["warned_ms"] = *warned_ms;
    if (just_evolved) j["just_evolved"] = *just_evolved;
    if (just_revealed) j["just_revealed"] = *just_revealed;
    // Typed fields are already in place and win over a key of the same name in extra.
    if (extra.is_object())
        for (const auto& [k, v] : extra.items())
            if (!j.contains(k)) j[k] = v;
    return j;
}

MonsterRecord MonsterRecord::from_json(const Json& j) {
    MonsterRecord m;
    m.id = eng::jstr(j, "id");
    m.name = eng::jstr(j, "name");
    m.type = eng::jstr(j, "type");
    // The stats below are taken as written; the level alone is held to 1..99.
    m.level = std::clamp(eng::jint(j, "level", 1), 1, 99);
    m.xp = eng::jint64(j, "xp", 1);
    m.max_hp = eng::jint(j, "max_hp", 1);
    m.atk = eng::jint(j, "atk", 1);
    m.def = eng::jint(j, "def", 1);
    m.spd = eng::jint(j, "spd", 1);
    m.hp = eng::jint(j, "hp", 1);
    m.moves = text_list(j, "moves", false);
    m.genes = text_list(j, "genes", true);
    m.seen = eng::jbool(j, "seen", false);
    m.breeds = eng::jint(j, "breeds", 0);
    m.variant = opt_text(j, "variant");
    m.rank = opt_text(j, "rank");
    // A value that is no number leaves the field unset rather than 0.
    if (const Json* v = eng::jget(j, "catch_fails"); v && eng::is_number(*v)) m.catch_fails = eng::as_int(*v);
    m.warned = opt_bool(j, "warned");
    if (const Json* v = eng::jget(j, "warned_ms"); v && eng::is_number(*v)) m.warned_ms = eng::as_int64(*v);
    m.just_evolved = opt_text(j, "just_evolved");
    m.just_revealed = opt_bool(j, "just_revealed");
    if (j.is_object())
        for (const auto& [k, v] : j.items())
            if (std::find(KNOWN.begin(), KNOWN.end(), k) == KNOWN.end()) m.extra[k] = v;
    return m;
}

// An entry that is not a map gives no monster, where from_json would build one out of defaults.
MonsterPtr read_monster(const Json& j) {
    if (!j.is_object()) return nullptr;
    return std::make_shared<MonsterRecord>(MonsterRecord::from_json(j));
}

// Empty places are dropped, so later monsters move up: a, none, b is written as two entries.
Json monsters_to_json(const MonsterList& list) {
    Json out = Json::array();
    for (const auto& m : list)
        if (m) out.push_back(m->to_json());
    return out;
}
