#pragma once
// What a player earns once counts for every character of the device: awards, the collection
// log, prestige stars and the Hall of Fame of ended hardcore runs, in one account file.
// Stateless: every operation takes the record (an ordered JSON map) it works on.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/util/json.hpp"

class GameState;

namespace Account {

inline constexpr std::string_view DEFAULT_PATH = "account.json";  // in the user folder
// The four sets of keys whose values are always true, in file order.
inline constexpr std::array<std::string_view, 4> FLAG_SETS = {"caught_ids", "caught_variants", "found_items",
                                                              "traits_found"};

std::string path_in(std::string_view user_dir);

eng::Json blank();
eng::Json sanitize(const eng::Json& raw);
// The run id, or for entries without one the text of all their fields.
std::string hall_key(const eng::Json& h);
// Both copies cleaned, then everything of either kept; a's copy of a run wins.
eng::Json merge(const eng::Json& a, const eng::Json& b);

// "" and a missing file give the blank record. A file that is no JSON object is moved aside
// (its name with ".bad-<now>.json") and, as for a missing one, its ".bak" is read instead.
eng::Json load_file(const std::string& path, int64_t now);
bool save_file(const eng::Json& acc, const std::string& path);
bool write_atomic(const std::string& path, std::string_view text, bool json = false);

// The file moved within its folder to "<name without .json>.bad-<now>.json"; "" when it failed.
std::string move_aside(const std::string& path, int64_t now);

// A character's progress into the account, and the account's into a character.
void absorb(eng::Json& acc, const GameState& state, const eng::Json& traits);
void apply_to(const eng::Json& acc, GameState& state, const eng::Json& traits);

bool is_dead_run(const eng::Json& acc, std::string_view run_id);
// The new hall entry, or an empty map when that run is already over.
eng::Json add_death(eng::Json& acc, std::string_view name, int level, int seconds, std::string_view killer,
                    std::string_view run_id);
// An entry from elsewhere, numbered as this account's next run; false when its run is over here.
bool add_entry(eng::Json& acc, const eng::Json& e);
// Newest run first.
eng::Json hall_rows(const eng::Json& acc);

}  // namespace Account
