#pragma once
// One save file per character and back: written safely, every older version read, every value
// cleaned against the content of today, the time away run down on regrowth timers, a damaged
// file replaced by its backup and set aside, an ended hardcore run refused.
// Stateless over the services' game state and data; the time comes from the services' clock.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/util/json.hpp"

struct Services;
class GameState;

namespace SaveLoad {

// The path value that means the current character's file.
inline constexpr std::string_view ACTIVE = ":active:";
inline constexpr double MAX_AWAY_S = 3e9;

// The save record: 53 keys in the format's order, "saved_at" being `now`.
eng::Json to_dict(const GameState& gs, int64_t now);
eng::Json to_dict(const Services& s);

// Restores the state; {"ok", "error"} and, for a file of a newer game, "newer". A refusal
// (version or shape) leaves the state untouched.
eng::Json apply(Services& s, const eng::Json& d);

// False while autosave is off or the run has ended, and when the write failed.
bool save_game(Services& s, std::string_view path = ACTIVE);

// {"ok", "error"} and where they apply "newer", "dead", "warning". `account` "" is the account
// file of the user folder.
eng::Json load_game(Services& s, std::string_view path = ACTIVE, std::string_view account = "");
eng::Json load_char(Services& s, std::string_view id, std::string_view account = "");

// The save and its side files; true when the save existed and is gone.
bool delete_save(Services& s, std::string_view path = ACTIVE);

// Seconds since saved_at; 0 for anything but a positive past moment.
double away_seconds(const eng::Json& saved_at, int64_t now);

// Whole Unix seconds of the services' clock.
int64_t now_of(const Services& s);

// The account file's path in the services' user folder.
std::string account_path(const Services& s);

}  // namespace SaveLoad
