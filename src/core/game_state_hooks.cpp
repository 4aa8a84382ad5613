// The game state's hooks into services that come later. Each one stands here, in one place,
// doing what the game does while that service is not yet there.
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "engine/util/strings.hpp"
#include "engine/util/utf8.hpp"

using eng::Json;

namespace {
constexpr size_t NAME_LETTERS = 12;
constexpr const char* NAME_DEFAULT = "Pickwen";
}  // namespace

// Awards: none are granted yet.
std::vector<std::string> GameState::check_achievements() { return {}; }

// Secrets and the task board: no secret or board reacts yet.
void GameState::secret_event(std::string_view, const Json&) {}
void GameState::task_event(const Json&) {}

// The account file: a scratch game never touches it; the rest waits for the account service.
void GameState::account_merge(std::string_view) {
    if (!autosave) return;
}
void GameState::account_absorb(std::string_view) {
    if (!autosave) return;
}

// The lead monster's trait multiplier: 1 until the monster hooks are in.
double GameState::lead_mult(std::string_view) const { return 1.0; }

// Character ids: none minted yet, and no active character is recorded.
std::string GameState::_mint_id() const { return ""; }
void GameState::_set_active_id(const std::string&) {}

// Looks and names as with no character table: no layered look, names trimmed and cut.
Json GameState::_default_look() const { return Json::object(); }
Json GameState::_sanitize_look(const Json&) const { return Json::object(); }

std::string GameState::_clean_name(std::string_view raw) const {
    std::string name = eng::trim(eng::utf8::truncate(eng::trim(raw), NAME_LETTERS));
    return name.empty() ? std::string(NAME_DEFAULT) : name;
}

std::string GameState::_default_name() const { return _clean_name(NAME_DEFAULT); }
